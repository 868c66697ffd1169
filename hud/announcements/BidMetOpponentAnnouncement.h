#pragma once

#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "hud/announcements/RepositionObject.h"

namespace Tarnwick::Spades {

// The opponents made their bid: as the player's bid-met announcement, towards the opponents' score
// board, landing as "OpponentBidMetSpadeCollision" (no sender, no data).
class BidMetOpponentAnnouncement : public Runtime::Component {
public:
    static constexpr std::string_view CollisionNotification = "OpponentBidMetSpadeCollision";

    Runtime::Ref<Runtime::GameObject> _spadesImage;
    Runtime::Ref<Runtime::GameObject> _target;
    Runtime::Ref<RepositionObject> objectRepositioner;
    bool hasBeenSkipped = false;

    void MoveToScoreWidget();
    void PostSkippableEvent();
    void PostCollisionEvent();

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades
