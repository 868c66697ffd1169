/*
 * Shows a speech bubble that scales in its avatar and then its text, and goes away at the first
 * bid or played card it is told of. InitializeToolTip fills and places it and starts the first
 * tween, whose completion starts the second. OnEnable and OnDisable pair the subscriptions;
 * Dismiss ends them early and destroys the object, so a bubble is not reused after it.
 */
#include "ui/tooltips/ToolTipStyle_FTUESpeechBubble.h"

#include <utility>

#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void ToolTipStyle_FTUESpeechBubble::OnEnable() {
    NotificationManager::AddObserver(BidMadeNotification, *this, [this](const NotificationPtr&) { Dismiss(); });
    NotificationManager::AddObserver(CardPlayedNotification, *this, [this](const NotificationPtr&) { Dismiss(); });
}

void ToolTipStyle_FTUESpeechBubble::OnDisable() {
    NotificationManager::RemoveObserver(this, BidMadeNotification);
    NotificationManager::RemoveObserver(this, CardPlayedNotification);
}

void ToolTipStyle_FTUESpeechBubble::InitializeToolTip(const std::string& toolTipString,
                                                      std::shared_ptr<const Runtime::Sprite> targetAvatar,
                                                      float yOffset, const std::string& sortingLayer,
                                                      int sortingOrder) {
    if (textBox) textBox->SetText(toolTipString);
    // Added to the current position, so a second call would move the bubble again; a local y of 50
    // with an offset of 30 becomes 80. An offset of 0 leaves z alone too.
    if (yOffset != 0) {
        const Runtime::Vector3 position = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({position.x, position.y + yOffset, 0});
    }
    // Order 0 keeps the canvas as it is, whatever layer is named.
    if (sortingOrder != 0) ApplySorting(sortingLayer, sortingOrder);
    if (avatarImage) avatarImage->SetSprite(targetAvatar ? std::move(targetAvatar) : defaultAvatar);
    Runtime::RectTransform* avatar = avatarImageRT.Get();
    if (!avatar) {
        Runtime::PlatformLog::Error("ToolTipStyle_FTUESpeechBubble on '" + GetGameObject().Name() +
                                    "': no avatar rectangle, the bubble does not animate");
        return;
    }
    _avatarScale = Runtime::Tweens::Scale(*avatar, 1.0f, avatarScaleDuration)
                       .SetEase(Runtime::Ease::OutBack)
                       .OnComplete([this] {
                           Runtime::RectTransform* speech = textContainerRT.Get();
                           if (!speech) return;
                           // With the pivot in the upper right corner the bubble grows down and to
                           // the left, so it is set before the scaling starts.
                           speech->SetPivot({1, 1});
                           _speechScale = Runtime::Tweens::Scale(*speech, 1.0f, speechScaleDuration);
                           if (animationCurve) _speechScale.SetEase(animationCurve);
                       });
}

void ToolTipStyle_FTUESpeechBubble::ApplySorting(const std::string& sortingLayer, int sortingOrder) {
    Runtime::Canvas* canvas = tooltipCanvas.Get();
    if (!canvas) {
        Runtime::PlatformLog::Error("ToolTipStyle_FTUESpeechBubble on '" + GetGameObject().Name() +
                                    "': no canvas of its own to sort on layer '" + sortingLayer + "'");
        return;
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(sortingLayer);
    canvas->SetSortingOrder(sortingOrder);
}

void ToolTipStyle_FTUESpeechBubble::Dismiss() {
    if (_dismissing) return;
    _dismissing = true;
    // The object lives on until the fade ends, so it stops listening now; the flag covers a call
    // that still arrives.
    NotificationManager::RemoveObserver(this, BidMadeNotification);
    NotificationManager::RemoveObserver(this, CardPlayedNotification);
    Runtime::CanvasGroup* group = canvasGroup.Get();
    // Without a group there is nothing to fade, so the bubble goes at once.
    if (!group) {
        Runtime::Destroy(GetGameObject());
        return;
    }
    Runtime::Tweens::Fade(*group, 0, dismissFadeOutDuration).OnComplete([this] { Runtime::Destroy(GetGameObject()); });
}

}  // namespace Tarnwick::Spades
