/*
 * Runs one grid cell from setup to tap. SetupButton takes a copy of the item and a reference to
 * its popup, and paints the cell from them; a later tap decides by the same copy, either moving
 * the selection to this cell through the popup or starting the padlock animation. The cell keeps
 * no flag for being selected: the marker object's active state is the record.
 */
#include "meta/cosmetics/picker/CosmeticItemSelectorButton.h"

#include "hud/effects/ButtonAttentionVfx.h"
#include "meta/cosmetics/picker/GameCosmeticsPickerPopup.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

namespace {

// The transform keeps its angles in 0..360; a shake between +8 and -8 degrees must turn the short way,
// so the angle is tweened as a signed number around 0.
Runtime::Tween TurnZ(Runtime::RectTransform& transform, float to, double duration) {
    // Both callbacks look the transform up again at every call, as the padlock may be gone while
    // the tween still runs; reading then gives 0 and writing is skipped.
    RectRef target(&transform);
    auto tween = Runtime::Tweens::ToFloat(
        [target] {
            const Runtime::RectTransform* shown = target.Get();
            const float z = shown ? shown->LocalEulerAngles().z : 0;
            // A stored 352 reads as -8, so going on to 8 is a turn of 16 degrees and not of 344
            // the other way.
            return z > 180 ? z - 360 : z;
        },
        [target](float z) {
            if (Runtime::RectTransform* shown = target.Get()) {
                Runtime::Vector3 euler = shown->LocalEulerAngles();
                euler.z = z;
                shown->SetLocalEulerAngles(euler);
            }
        },
        to, duration);
    tween.SetTarget(transform.GetGameObject());
    return tween;
}

}  // namespace

void CosmeticItemSelectorButton::Awake() {
    if (auto* pressed = button.Get()) pressed->OnClick().Subscribe(*this, [this] { SelectItem(); });
}

void CosmeticItemSelectorButton::SetupButton(const GameCosmeticItem& item,
                                             GameCosmetics::GameCosmeticsPickerPopup& targetGameCosmeticsPickerPopup) {
    _item = item;
    _gameCosmeticsPickerPopup = Runtime::Ref<GameCosmetics::GameCosmeticsPickerPopup>(&targetGameCosmeticsPickerPopup);
    if (Runtime::Image* picture = itemImage.Get()) {
        auto icon = item.DisplayData ? item.DisplayData->icon : nullptr;
        // No picture yet draws nothing rather than a blank box.
        picture->SetEnabled(icon != nullptr);
        if (icon) picture->SetSprite(std::move(icon));
        // The fade starts from whatever tint the picture has, so setting up a dimmed cell again
        // after its unlock brightens it gradually; the locked tint is set at once.
        if (item.IsUnlocked) {
            Runtime::Tweens::ColorTo(*picture, Runtime::Color(1, 1, 1, 1), UnlockFadeSeconds);
        } else {
            picture->SetColor(lockedColor);
        }
    }
    if (Runtime::Image* lock = lockImage.Get()) lock->GetGameObject().SetActive(!item.IsUnlocked);
}

void CosmeticItemSelectorButton::SelectItem() {
    if (!_item.IsUnlocked) {
        PlayLockedItemAttention();
        return;
    }
    // Clearing comes before marking, otherwise the popup's sweep could take away the mark just
    // set.
    GameCosmetics::GameCosmeticsPickerPopup* popup = _gameCosmeticsPickerPopup.Get();
    if (popup) popup->UnselectAllItems();
    if (Runtime::GameObject* marker = itemSelected.Get()) marker->SetActive(true);
    if (popup) popup->SetSelectedItem(_item);
}

void CosmeticItemSelectorButton::UnselectItem() {
    if (Runtime::GameObject* marker = itemSelected.Get()) marker->SetActive(false);
}

bool CosmeticItemSelectorButton::IsMarked() const {
    const Runtime::GameObject* marker = itemSelected.Get();
    return marker && marker->ActiveSelf();
}

void CosmeticItemSelectorButton::PlayLockedItemAttention() {
    if (GameCosmetics::GameCosmeticsPickerPopup* popup = _gameCosmeticsPickerPopup.Get())
        if (ButtonAttentionVfx* pulse = popup->RandomButtonAttentionVfx()) pulse->StartGrowAttentionVfxOneShot();
    // The pulse above does not depend on the padlock, so a cell without one stops only here.
    Runtime::Image* lock = lockImage.Get();
    if (!lock) return;
    Runtime::RectTransform& transform = lock->GetGameObject().GetTransform();
    // With 4 shakes this makes 8 turns of 0.2 s, 1.6 s in all, ending at rightRotation.
    Runtime::Sequence shake = Runtime::Tweens::MakeSequence();
    for (std::int32_t turn = 0; turn < numberOfShakes; ++turn) {
        shake.Append(TurnZ(transform, leftRotation.z, StepSeconds).SetEase(Runtime::Ease::OutSine));
        shake.Append(TurnZ(transform, rightRotation.z, StepSeconds).SetEase(Runtime::Ease::OutSine));
    }
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Insert(0, Runtime::Tweens::Scale(transform, growSize, StepSeconds).SetEase(Runtime::Ease::InSine));
    sequence.Join(shake);
    // The shake leaves the padlock enlarged and tilted, so a last step brings back scale 1 and
    // angle 0 together.
    sequence.Append(Runtime::Tweens::Scale(transform, 1.0f, StepSeconds).SetEase(Runtime::Ease::OutSine));
    sequence.Join(TurnZ(transform, 0, StepSeconds).SetEase(Runtime::Ease::OutSine));
    sequence.SetTarget(lock->GetGameObject());
}

}  // namespace Tarnwick::Spades
