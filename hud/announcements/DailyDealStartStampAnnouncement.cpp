/*
 * Picks the stamp's sprite and destination from the announcement context at start, then flies and
 * shrinks the stamp there. The landing is posted under the player's bid-met collision name, so
 * observers of that notification react to the stamp as well. Start has to fill targetTransform
 * before MoveToScoreWidget runs, because the move does nothing without a target.
 */
#include "hud/announcements/DailyDealStartStampAnnouncement.h"

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/BidMetAnnouncement.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Task<> DailyDealStartStampAnnouncement::Start() {
    const ContextPtr context = contextSetter ? contextSetter->context : nullptr;
    std::int32_t stampType = RegularStamp;
    std::shared_ptr<RectRef> target;
    // Both entries must be present and the target non-null before anything changes, so a context
    // with stampType alone does not switch the sprite.
    if (context && context->TryGetAs("stampType", stampType) && context->TryGetAs("targetTransform", target) &&
        target) {
        targetTransform = *target;
        if (auto* image = stampImage.Get())
            image->SetSprite(stampType != RegularStamp ? jeweledStampImage : regularStampImage);
    }
    return {};
}

void DailyDealStartStampAnnouncement::MoveToScoreWidget() {
    Runtime::Image* image = stampImage.Get();
    Runtime::RectTransform* target = targetTransform.Get();
    if (!image || !target) return;
    // Both tweens run linearly over the same 0.5 seconds, so the stamp reaches its final scale
    // just as it arrives.
    Runtime::Tweens::Move(image->GetTransform(), target->Position(), 0.5).SetEase(Runtime::Ease::Linear);
    Runtime::Tweens::Scale(image->GetTransform(), 0.1611f, 0.5).SetEase(Runtime::Ease::Linear);
}

void DailyDealStartStampAnnouncement::PostCollisionEvent() {
    NotificationManager::Post(std::string(BidMetAnnouncement::CollisionNotification));
}

void DailyDealStartStampAnnouncement::OnDisable() { NotificationManager::RemoveObserver(this); }

}  // namespace Tarnwick::Spades
