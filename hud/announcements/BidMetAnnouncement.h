#pragma once

#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/RepositionObject.h"

namespace Tarnwick::Spades {

// The player's team made its bid: a spade flies to the team's score board, and the moment it lands
// ("PlayerBidMetSpadeCollision") the table scores the bid. A tap may cut the flight short; the landing
// is then reported as the object goes, so the score board is updated once in every case.
class BidMetAnnouncement : public Runtime::Component {
public:
    static constexpr std::string_view CollisionNotification = "PlayerBidMetSpadeCollision";

    Runtime::Ref<Runtime::GameObject> _spadesImage;
    Runtime::Ref<Runtime::GameObject> _target;
    Runtime::Ref<RepositionObject> objectRepositioner;
    Runtime::Ref<AnnouncementContextSetter> _contextSetter;
    // From the skippable step until the landing is reported.
    bool hasBeenSkipped = false;

    // Steps of the sequence.
    void MoveToScoreWidget();
    void PostSkippableEvent();
    void PostCollisionEvent();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The context as the flight began: the setter goes with the object, before this one's destroy hook.
    ContextPtr _flightContext;
};

}  // namespace Tarnwick::Spades
