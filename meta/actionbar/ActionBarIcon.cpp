/*
 * Drives the look and caption of one action-bar button. Start waits for the localization manager,
 * writes the caption and subscribes to language changes and taps; ToggleConditionalState goes
 * through UnlockIcon or LockIcon to ApplyState, which changes sprite, colour and clickability
 * together.
 */
#include "meta/actionbar/ActionBarIcon.h"

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

Runtime::Task<> ActionBarIcon::Start() {
    // The bar can be built before the texts are loaded; the caption is written once they are.
    while (LocalizationManager::Instance() == nullptr) {
        co_await Runtime::NextFrame();
    }
    SetupActionBarButton();
    // A language chosen while the table is up rewrites the caption.
    LocalizationManager::Instance()->OnLanguageChanged().Subscribe(*this, [this] { SetupActionBarButton(); });
    if (auto* button = actionBarIconButton.Get()) {
        button->OnClick().Subscribe(*this, [] { NotificationManager::Post(DraggingEndNotification); });
        _listening = true;
    }
}

void ActionBarIcon::OnDestroy() {
    // Start may still be waiting for the texts, or have found no button, and then nothing was
    // subscribed.
    if (!_listening) return;
    if (auto* button = actionBarIconButton.Get()) button->OnClick().Clear();
}

void ActionBarIcon::SetupActionBarButton() {
    auto* text = actionBarIconText.Get();
    auto* texts = LocalizationManager::Instance();
    if (text == nullptr || actionBarIconName.IsEmpty()) return;
    // Start gets here only with a manager; a direct call may come earlier and then writes the
    // string's own text.
    if (texts != nullptr)
        texts->UpdateTextWithLocalizedString(*text, actionBarIconName, actionBarIconName.Arguments);
    else
        text->SetText(actionBarIconName.GetLocalizedString());
}

void ActionBarIcon::ToggleConditionalState(bool conditionResult) {
    if (conditionResult)
        UnlockIcon();
    else
        LockIcon();
}

void ActionBarIcon::UnlockIcon() {
    // The state is applied before the event is raised, so listeners already see the new isUnlocked
    // and look.
    ApplyState(true);
    onUnlockIcon.Invoke();
}

void ActionBarIcon::LockIcon() {
    ApplyState(false);
    onLockIcon.Invoke();
}

// Each part is optional: a missing image, text or button is passed over and isUnlocked still
// changes.
void ActionBarIcon::ApplyState(bool unlocked) {
    isUnlocked = unlocked;
    if (auto* image = actionBarIconImage.Get()) image->SetSprite(unlocked ? unlockedStateIcon : lockedStateIcon);
    if (auto* text = actionBarIconText.Get()) text->SetColor(unlocked ? unlockedStateColour : lockedStateColour);
    if (auto* button = actionBarIconButton.Get()) button->SetInteractable(unlocked);
}

}  // namespace Tarnwick::Spades
