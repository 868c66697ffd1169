/*
 * Plays the change of a card on the table into the Super Spade as a chain of tweens on one target
 * object. StartSuperSpade runs the chain as a coroutine: it lifts, tilts and grows the card,
 * leaves the bolt and the start of the reveal to a delayed call, and awaits the landing before the
 * shake and the lasting effects. The tweens' handles are stored, so that ResetAnim can stop them
 * before it puts the object back to rest. The reveal has a handle of its own, because MorphCard
 * replaces it without touching the rest.
 */
#include "table/choreography/SuperSpadeAnimation.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "table/cards/CardController.h"
#include "table/cards/CardFactory.h"
#include "table/cards/PlayingCardFace.h"
#include "table/choreography/TableShaker.h"

namespace Tarnwick::Spades {

namespace {

// Far enough above the card that the bolt reads as coming down onto it.
constexpr float BallStrikeHeight = 420;
constexpr float SheenAlpha = 0.6f;

// Hands back the tween it was given, so SetDelay can follow; as it takes a reference, callers name
// the tween first. A null curve leaves the ease the tween already has.
template <class T>
T& Eased(T& tween, const std::shared_ptr<const Runtime::AnimationCurve>& curve) {
    if (curve) tween.SetEase(curve);
    return tween;
}

}  // namespace

void SuperSpadeAnimation::OnEnable() {
    // Every showing starts from a hidden face, whatever the last one left behind.
    if (targetImage) {
        targetImage->SetEffect(Runtime::DrawEffect::Reveal);
        targetImage->SetEffectParameter(RevealAmount, 0);
    }
    if (revealedFace) revealedFace->SetAlpha(0);
}

void SuperSpadeAnimation::SetReveal(float amount) {
    slideSliderValue = amount;
    if (targetImage) {
        targetImage->SetEffectParameter(RevealAmount, amount);
        // The sheen sweeps across while the face changes and is gone once it has, leaving the face clear.
        targetImage->SetAlpha(SheenAlpha * 4 * amount * (1 - amount));
    }
    if (revealedFace) revealedFace->SetAlpha(amount);
}

void SuperSpadeAnimation::SetEffectsEnabled(bool enabled) {
    for (const auto& particles : {dustParticles1, dustParticles2, spadeParticles}) {
        if (!particles) continue;
        // The object goes active first, so that Play finds it switched on.
        particles->GetGameObject().SetActive(enabled);
        if (enabled) particles->Play();
    }
    if (lightningBorder) {
        lightningBorder->GetGameObject().SetActive(enabled);
        if (enabled) lightningBorder->Strike();
    }
}

void SuperSpadeAnimation::Keep(const Runtime::Detail::TweenHandle& tween) { _morphTweens.push_back(tween); }

void SuperSpadeAnimation::KillMorphTweens() {
    // Only the morph's own tweens: the card's moves between places are not the morph's to stop.
    _reveal.Kill();
    for (auto& tween : _morphTweens) tween.Kill();
    _morphTweens.clear();
}

// Looked up afresh at each use, as the card or its shadow can be gone after a wait. On null the
// shadow's tween is left out.
Runtime::RectTransform* SuperSpadeAnimation::ShadowTransform() const {
    CardController* card = cardController.Get();
    return card && card->shadow ? &card->shadow->GetTransform() : nullptr;
}

// Ends an earlier reveal first, or two tweens would write the same value. The new one starts from
// slideSliderValue as it stands and heads for 1.
void SuperSpadeAnimation::MorphCard() {
    _reveal.Kill();
    auto tween = Runtime::Tweens::ToFloat([this] { return slideSliderValue; }, [this](float v) { SetReveal(v); }, 1.0f,
                                          animationDuration);
    tween.SetEase(animationEase).SetOwner(GetGameObject());
    _reveal = tween;
}

void SuperSpadeAnimation::EnsureRevealedFace() {
    // A face already under the group, even an inactive one, means the work is done.
    if (!revealedFace || revealedFace->GetGameObject().GetComponentInChildren<PlayingCardFace>(true)) return;
    CardLibrary::PlayingCard superSpade(Card::SuperSpadeRank, Suit::Spade);
    superSpade.SetCurrentState(CardLibrary::CardState::FaceUp);
    PlayingCardFace* face = CardFactory::FaceForCard(superSpade);
    if (!face) return;
    auto& faceTransform = face->GetTransform();
    faceTransform.SetParent(&revealedFace->GetTransform(), false);
    faceTransform.SetLocalPosition({0, 0, 0});
    const float faceWidth = faceTransform.GetRect().width;
    const float width = revealedFace->GetTransform().GetRect().width;
    // Fits the face to the group's width: a face 150 wide under a group of 120 gets 0.8. If either
    // width is 0 there is no usable ratio, and the factor stays 1.
    const float factor = faceWidth > 0 && width > 0 ? width / faceWidth : 1.0f;
    faceTransform.SetLocalScale({factor, factor, factor});
    face->GetGameObject().SetActive(true);
}

// With the default animationDuration the bolt and the reveal start at 0.6 s, the card is full size
// at 0.05 + 1 = 1.05 s, lands at 1.05 + 0.15 = 1.2 s, and the reveal ends at 0.6 + 0.7 = 1.3 s.
Runtime::Task<> SuperSpadeAnimation::StartSuperSpade(Runtime::Vector3 newPosition) {
    GetGameObject().SetActive(true);
    GetTransform().SetAsLastSibling();
    EnsureRevealedFace();
    Runtime::Ref<Runtime::GameObject> target = targetParent;
    if (!target) {
        Runtime::PlatformLog::Error("SuperSpadeAnimation on '" + GetGameObject().Name() + "' has no target to move");
        co_return;
    }
    auto& moved = target->GetTransform();
    // Tweens left from an earlier run would fight the new ones over the same position, rotation
    // and scale.
    KillMorphTweens();
    Keep(Runtime::Tweens::LocalMove(moved, {newPosition.x, newPosition.y - 50, newPosition.z}, 0.2));
    auto tilt = Runtime::Tweens::LocalRotate(moved, {0, 0, 18}, 1);
    Keep(Eased(tilt, scaleUpCurve).SetDelay(0.05));
    if (auto* shadow = ShadowTransform()) {
        auto lift = Runtime::Tweens::AnchorPos(*shadow, CardController::CalculateShadowOffset(180), 1);
        Keep(Eased(lift, scaleUpCurve).SetDelay(0.05));
    }
    Keep(Runtime::Tweens::DelayedCall(
        0.6,
        [this] {
            if (lightningBall) {
                lightningBall->GetGameObject().SetActive(true);
                lightningBall->SetEndpoints({0, BallStrikeHeight}, {0, 0});
                lightningBall->Strike();
            }
            MorphCard();
        },
        GetGameObject()));
    auto grow = Runtime::Tweens::Scale(moved, 2.0f, 1);
    Keep(Eased(grow, scaleUpCurve).SetDelay(0.05));
    // Growth, tilt and shadow share one delay and one length, so waiting for the growth covers all
    // three.
    auto grown = grow.Wait();
    co_await grown;
    // `moved` refers into the target and must not be used once the target is gone.
    if (!target) co_return;

    Keep(Runtime::Tweens::LocalRotate(moved, {0, 0, 0}, 0.15));
    Keep(Runtime::Tweens::LocalMove(moved, newPosition, 0.2));
    if (auto* shadow = ShadowTransform()) {
        auto drop = Runtime::Tweens::AnchorPos(*shadow, CardController::CalculateShadowOffset(0), 0.15);
        Keep(Eased(drop, streak3ScaleDown));
    }
    auto shrink = Runtime::Tweens::Scale(moved, 1.0f, 0.15);
    Keep(Eased(shrink, streak3ScaleDown));
    auto landed = shrink.Wait();
    co_await landed;
    if (auto* shaker = TableShaker::Instance()) shaker->ShakeTable();
    SetEffectsEnabled(true);
}

// Stops the tweens before it writes the resting values, or a running one would overwrite them at
// its next step. The position is left as it is.
void SuperSpadeAnimation::ResetAnim() {
    KillMorphTweens();
    if (auto* target = targetParent.Get()) {
        target->GetTransform().SetLocalScale({1, 1, 1});
        target->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
    if (targetImage) targetImage->SetEffectParameter(RevealAmount, 0);
    if (revealedFace) revealedFace->SetAlpha(0);
    SetEffectsEnabled(false);
    if (lightningBall) lightningBall->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

}  // namespace Tarnwick::Spades
