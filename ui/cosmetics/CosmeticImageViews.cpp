/*
 * Keeps an image in step with the chosen avatar, card back or table. Each view's Awake finds its
 * image and its manager, shows the current item and subscribes; after that the manager's callbacks
 * drive the picture until OnDestroy unsubscribes. All pictures pass through ShowSprite, which
 * applies the fallback or hides the image. The callbacks capture a bare `this`, so the
 * subscription must not outlive the view.
 */
#include "ui/cosmetics/AvatarImageController.h"
#include "ui/cosmetics/CardBackImageController.h"
#include "ui/cosmetics/CosmeticImageView.h"
#include "ui/cosmetics/TableImageController.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades::UIHelpers {

std::shared_ptr<const Runtime::Sprite> CosmeticImageView::ShownSprite() const {
    const Runtime::Image* shown = image.Get();
    // An image that other code has disabled counts as hidden too, not just one this view hid.
    if (!shown || !shown->IsEnabled()) return nullptr;
    return shown->GetSprite();
}

// An image set in the template wins over the one on the object. This has to run before the first
// Show, because ShowSprite does nothing without an image.
void CosmeticImageView::ResolveImage() {
    if (!image) image = Runtime::Ref<Runtime::Image>(GetGameObject().GetComponent<Runtime::Image>());
}

// Missing display data and an item without an icon are treated alike: both reach ShowSprite as a
// null sprite.
void CosmeticImageView::Show(const std::shared_ptr<const GenericDisplayData>& displayData) {
    ShowSprite(displayData ? displayData->icon : nullptr);
}

void CosmeticImageView::ShowSprite(std::shared_ptr<const Runtime::Sprite> sprite) {
    Runtime::Image* target = image.Get();
    if (!target) return;
    if (!sprite) sprite = fallbackSprite;
    // Only a picture this view hid is shown again: others (a card turned face up) switch the same image.
    if (!sprite) {
        // Remembered only if the image was on at this moment. With no fallback, a first null
        // sprite sets the flag and disables the image, a second one leaves the flag set, and the
        // next real sprite enables the image and clears it. Had other code already switched the
        // image off, the flag would stay false and the new sprite would be assigned without being
        // shown.
        if (target->IsEnabled()) _hiddenForWantOfPicture = true;
        target->SetEnabled(false);
        return;
    }
    // Assigned before the image is enabled, so it does not come back on with its old picture.
    target->SetSprite(std::move(sprite));
    if (_hiddenForWantOfPicture) target->SetEnabled(true);
    _hiddenForWantOfPicture = false;
}

void CosmeticImageView::LogUnavailable(std::string_view view, const std::exception& error) {
    Runtime::PlatformLog::Error(std::string(view) + ": the cosmetics manager cannot answer yet: " + error.what());
}

void AvatarImageController::Awake() {
    ResolveImage();
    // Without a manager the view settles on its fallback, or hides, and does not subscribe.
    if (!GameSystems::TryGet(_avatarManager)) {
        Show(nullptr);
        return;
    }
    try {
        // Reads before subscribing: if the manager throws std::logic_error here, no subscription
        // is made and the view keeps its fallback. Other kinds of exception are not caught.
        UpdateSprite();
        _subscription = _avatarManager->SubscribeAvatarChanged(
            [this](IAvatarManager::AvatarType type, const IAvatarManager::DisplayDataPtr& data) {
                OnAvatarChanged(type, data);
            });
    } catch (const std::logic_error& error) {
        LogUnavailable("AvatarImageController", error);
        Show(nullptr);
    }
}

void AvatarImageController::OnDestroy() {
    if (_avatarManager) _avatarManager->UnsubscribeAvatarChanged(_subscription);
}

void AvatarImageController::UpdateSprite() {
    if (_avatarManager) Show(_avatarManager->GetAvatar(targetAvatarType));
}

void AvatarImageController::OnAvatarChanged(IAvatarManager::AvatarType avatarType,
                                            const IAvatarManager::DisplayDataPtr& avatarDisplayData) {
    if (avatarType == targetAvatarType) Show(avatarDisplayData);
}

void CardBackImageController::Awake() {
    ResolveImage();
    if (!GameSystems::TryGet(_cardAestheticsManager)) {
        Show(nullptr);
        return;
    }
    try {
        // Subscribes before reading, unlike the avatar and table views: if GetCard throws, the
        // subscription is already held and a later change can still bring the picture.
        _subscription = _cardAestheticsManager->SubscribeCardAestheticsChanged(
            [this](const ICardAestheticsManager::DisplayDataPtr& data) { OnCardChanged(data); });
        Show(_cardAestheticsManager->GetCard());
    } catch (const std::logic_error& error) {
        LogUnavailable("CardBackImageController", error);
        Show(nullptr);
    }
}

void CardBackImageController::OnDestroy() {
    if (_cardAestheticsManager) _cardAestheticsManager->UnsubscribeCardAestheticsChanged(_subscription);
}

void CardBackImageController::OnCardChanged(const ICardAestheticsManager::DisplayDataPtr& cardDisplayData) {
    Show(cardDisplayData);
}

void TableImageController::Awake() {
    ResolveImage();
    if (!GameSystems::TryGet(_tableAestheticsManager)) {
        Show(nullptr);
        return;
    }
    try {
        UpdateSprite();
        _subscription = _tableAestheticsManager->SubscribeTableAestheticsChanged(
            [this](const ITableAestheticsManager::DisplayDataPtr& data) { OnTableChanged(data); });
    } catch (const std::logic_error& error) {
        LogUnavailable("TableImageController", error);
        Show(nullptr);
    }
}

void TableImageController::OnDestroy() {
    if (_tableAestheticsManager) _tableAestheticsManager->UnsubscribeTableAestheticsChanged(_subscription);
}

void TableImageController::UpdateSprite() {
    if (_tableAestheticsManager) Show(_tableAestheticsManager->GetTable());
}

void TableImageController::OnTableChanged(const ITableAestheticsManager::DisplayDataPtr& displayData) {
    Show(displayData);
}

// Goes past the manager, so UpdateSprite can bring the chosen table back. A null sprite shows the
// fallback, or hides the image when there is none.
void TableImageController::ChangeBackgroundTemporarily(std::shared_ptr<const Runtime::Sprite> newSprite) {
    ShowSprite(std::move(newSprite));
}

}  // namespace Tarnwick::Spades::UIHelpers
