/*
 * Flies the spade to the player's score board marker and reports its landing, either from the
 * sequence's collision step or, when the object is destroyed after the skippable step but before
 * that one, from the destroy hook. The flag hasBeenSkipped carries the choice between them: the
 * skippable step sets it and posting the landing clears it.
 */
#include "hud/announcements/BidMetAnnouncement.h"

#include <string>

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/SpadeLanding.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void BidMetAnnouncement::MoveToScoreWidget() {
    if (auto* markers = PositionMarkers::Instance(); markers && objectRepositioner)
        objectRepositioner->RepositionFromMarkerToMarker(nullptr, markers->playerScoreBoardMarker);
    NotificationManager::AddObserver(std::string(CollisionNotification), *this,
                                     [this](const NotificationPtr&) { ShrinkLandedSpade(_spadesImage); });
}

void BidMetAnnouncement::PostSkippableEvent() {
    if (_contextSetter) _flightContext = _contextSetter->context;
    NotificationManager::Post(this, std::string(AnnouncementManager::SkippableNotification));
    hasBeenSkipped = true;
}

void BidMetAnnouncement::PostCollisionEvent() {
    // Cleared first: a listener that destroys this object must not have the landing posted twice.
    hasBeenSkipped = false;
    ContextPtr context = _contextSetter ? _contextSetter->context : _flightContext;
    NotificationManager::Post(this, std::string(CollisionNotification), context);
}

void BidMetAnnouncement::OnDisable() { NotificationManager::RemoveObserver(this); }

void BidMetAnnouncement::OnDestroy() {
    // Still set when the skippable step ran and the collision step did not, so a landing already
    // reported is not posted again. The finished notification comes after the landing.
    if (hasBeenSkipped) PostCollisionEvent();
    NotificationManager::Post(this, std::string(AnnouncementManager::FinishedNotification));
}

}  // namespace Tarnwick::Spades
