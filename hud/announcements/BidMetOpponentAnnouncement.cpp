/*
 * Runs the same flight towards the opponents' score board marker: the skippable step raises
 * hasBeenSkipped, and the landing is posted by the collision step or, if the object is destroyed
 * first, by the destroy hook.
 */
#include "hud/announcements/BidMetOpponentAnnouncement.h"

#include <string>

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/SpadeLanding.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void BidMetOpponentAnnouncement::MoveToScoreWidget() {
    if (auto* markers = PositionMarkers::Instance(); markers && objectRepositioner)
        objectRepositioner->RepositionFromMarkerToMarker(nullptr, markers->opponentScoreBoardMarker);
    // Registered with this object as the owner, which is what lets OnDisable drop it by passing
    // only this.
    NotificationManager::AddObserver(std::string(CollisionNotification), *this,
                                     [this](const NotificationPtr&) { ShrinkLandedSpade(_spadesImage); });
}

void BidMetOpponentAnnouncement::PostSkippableEvent() {
    NotificationManager::Post(this, std::string(AnnouncementManager::SkippableNotification));
    hasBeenSkipped = true;
}

void BidMetOpponentAnnouncement::PostCollisionEvent() {
    // Lowered before posting, so that if a listener destroys this object during the post,
    // OnDestroy finds the flag down and posts no second landing.
    hasBeenSkipped = false;
    NotificationManager::Post(std::string(CollisionNotification));
}

void BidMetOpponentAnnouncement::OnDisable() { NotificationManager::RemoveObserver(this); }

void BidMetOpponentAnnouncement::OnDestroy() {
    if (hasBeenSkipped) PostCollisionEvent();
    NotificationManager::Post(this, std::string(AnnouncementManager::FinishedNotification));
}

}  // namespace Tarnwick::Spades
