/*
 * Runs two independent animations while the widget is enabled: a turning ring and a centre icon
 * that scales in, waits and scales out. The first OnEnable fetches the icons; every OnEnable then
 * starts Spin and Pop. Each finished pop advances currentIndex, shows the next icon and starts a
 * new pop, so the cycle feeds itself until OnDisable kills it. Both tweens are owned by the game
 * object, because the pop's completion uses the widget.
 */
#include "ui/loading/LoadingWidget.h"

#include <array>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "rules/data/IGameData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/math/Vector3.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades {

namespace {

// Popped in and out by x and y only: a zero z would leave the centre's matrix without an inverse.
constexpr Runtime::Vector3 Hidden{0, 0, 1};
constexpr Runtime::Vector3 Full{1, 1, 1};

}  // namespace

std::string_view LoadingWidget::SuitGlyph(Suit suit) {
    switch (suit) {
        case Suit::Spade: return "\u2660";
        case Suit::Diamond: return "\u2666";
        case Suit::Club: return "\u2663";
        case Suit::Heart: return "\u2665";
    }
    return "";
}

LoadingWidget::Suit LoadingWidget::CurrentSuit() const {
    // Before the first lookup the list is empty, so the first suit in display order is reported
    // instead of indexing into nothing.
    if (images.empty()) return Suit::Spade;
    return images[static_cast<std::size_t>(currentIndex)].suit;
}

void LoadingWidget::Awake() {
    // Starts the centre at zero size so that the first pop grows from nothing.
    if (auto* image = centerImage.Get()) image->GetTransform().SetLocalScale(Hidden);
}

void LoadingWidget::LookUpIcons() {
    gameData = GameSystems::TryGet<IGameData>();
    if (!gameData) {
        Runtime::PlatformLog::Error("LoadingWidget on '" + GetGameObject().Name() +
                                    "': no IGameData is registered; the suits are drawn as glyphs");
    }
    // Returns null when the game data, the row or an asset of the right type is missing. The suit
    // still gets its entry and is later drawn as a glyph.
    auto lookUp = [this](std::string_view row) -> std::shared_ptr<const GenericDisplayData> {
        if (!gameData) return nullptr;
        auto data = gameData->GetData<EngineDisplayData>(row);  // a missing row is logged by the game data
        if (!data) return nullptr;
        auto display = data->scriptableObject.As<GenericDisplayData>();
        if (!display) {
            Runtime::PlatformLog::Error("LoadingWidget on '" + GetGameObject().Name() + "': the display row '" +
                                        std::string(row) + "' holds no GenericDisplayData; its suit is a glyph");
        }
        return display;
    };
    auto spade = lookUp(SpadeIconRow);
    auto club = lookUp(ClubIconRow);
    auto diamond = lookUp(DiamondIconRow);
    auto heart = lookUp(HeartIconRow);
    // The push order is the display order, since currentIndex walks this vector. All four entries
    // are added even when their display is null, which keeps the indices 0 to 3 valid.
    images.clear();
    images.push_back({Suit::Spade, std::move(spade)});
    images.push_back({Suit::Diamond, std::move(diamond)});
    images.push_back({Suit::Club, std::move(club)});
    images.push_back({Suit::Heart, std::move(heart)});
}

void LoadingWidget::ShowCurrentIcon() {
    if (images.empty()) return;
    const CenterIcon& icon = images[static_cast<std::size_t>(currentIndex)];
    // Null either because the row's asset is missing or because the asset has no icon; both lead
    // to the glyph.
    std::shared_ptr<const Runtime::Sprite> sprite = icon.display ? icon.display->icon : nullptr;
    if (auto* image = centerImage.Get()) {
        image->SetSprite(sprite);
        // Without a picture the image would draw a plain square: the glyph stands in for it.
        image->SetEnabled(sprite != nullptr);
    }
    if (auto* glyph = centerGlyph.Get()) {
        const bool red = icon.suit == Suit::Diamond || icon.suit == Suit::Heart;
        // The text is emptied and the component disabled when there is a sprite, so picture and
        // glyph never show together.
        glyph->SetText(sprite ? std::string() : std::string(SuitGlyph(icon.suit)));
        glyph->SetColor(red ? UiPalette::SuitRed : UiPalette::SuitBlack);
        glyph->SetEnabled(sprite == nullptr);
    }
}

void LoadingWidget::OnEnable() {
    // Looked up when first shown, not when made: the start-up makes the widget before the game's data
    // is loaded.
    if (!_iconsLookedUp) {
        LookUpIcons();
        _iconsLookedUp = true;
        // Must come after the lookup, as it does nothing while the list is empty. Later enables
        // skip it because the centre still holds the current suit.
        ShowCurrentIcon();
    }
    Spin();
    Pop();
}

void LoadingWidget::OnDisable() {
    // Where they stand, without their completions: a pop killed here must not advance the icon.
    _tweenRotation.Kill();
    _imageSequence.Kill();
    // Dropping the handles after the kill leaves IsSpinning and IsPopping nothing old to report
    // on.
    _tweenRotation = {};
    _imageSequence = {};
}

void LoadingWidget::Spin() {
    auto* ring = rotatingImage.Get();
    if (!ring) return;
    // Written as a negated comparison so that NaN is refused along with zero and negative speeds,
    // before the speed is used as a divisor.
    if (!(rotationSpeed > 0)) {
        Runtime::PlatformLog::Error("LoadingWidget on '" + GetGameObject().Name() +
                                    "': the rotation speed must be positive; the ring stands still");
        return;
    }
    // Positive z angles turn anticlockwise, so the clockwise default needs -360.
    const float turn = rotationDirection == RotationDirection::AntiClockwise ? 360.0f : -360.0f;
    // The duration is that of one full turn: at the default 180 degrees a second, 360 / 180 = 2
    // seconds.
    auto spin = Runtime::Tweens::LocalRotate(ring->GetTransform(), {0, 0, turn}, 360.0 / rotationSpeed);
    // Adds the turn to the ring's present angle, so a spin started after a disable carries on from
    // where the ring stopped.
    spin.SetRelative();
    if (rotatingCurve) {
        spin.SetEase(rotatingCurve);
    } else {
        spin.SetEase(Runtime::Ease::Linear);
    }
    // A count of -1 repeats without end. Incremental loops start each turn from the end of the
    // last one.
    spin.SetLoops(loop ? -1 : numberOfLoops, Runtime::LoopType::Incremental);
    spin.SetOwner(GetGameObject());
    _tweenRotation = spin;
}

void LoadingWidget::Pop() {
    auto* image = centerImage.Get();
    // Also guards the completion below, whose modulo would divide by zero with no images.
    if (!image || images.empty()) return;
    auto& center = image->GetTransform();
    auto sequence = Runtime::Tweens::MakeSequence();
    // Scales from the centre's current size, so a pop cut short by a disable resumes without a
    // jump. With the default durations, one suit takes 1 + 1 + 1 = 3 seconds and a full round of
    // four takes 12.
    sequence.Append(Runtime::Tweens::Scale(center, Full, scaleInDuration).SetEase(scaleInEasing));
    sequence.AppendInterval(waitTime);
    sequence.Append(Runtime::Tweens::Scale(center, Hidden, scaleOutDuration).SetEase(scaleOutEasing));
    sequence.OnComplete([this] {
        // Runs while the centre is at zero size, so the change of icon is not seen. After the
        // heart, (3 + 1) % 4 = 0 returns to the spade.
        currentIndex = (currentIndex + 1) % static_cast<int>(images.size());
        ShowCurrentIcon();
        Pop();
    });
    // The completion reaches into the widget: it dies with it.
    sequence.SetOwner(GetGameObject());
    _imageSequence = sequence;
}

}  // namespace Tarnwick::Spades
