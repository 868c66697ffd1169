#pragma once

#include "hud/announcements/RepositionObject.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A nil bid made: the stamp appears on the seat's avatar, flashes white and goes to the team's board.
class NilBidWin : public Runtime::Component {
public:
    Runtime::Ref<SetAnnouncementTeam> announcementMarkers;
    Runtime::Ref<RepositionObject> objectRepositioner;
    RectRef nilBidImageRT;
    Runtime::Ref<Runtime::Image> nilBidImageWhiteOverlay;
    float playerIconOffset = 20;
    float partnerIconOffset = 35;
    float crossFadeDuration = 0.4f;

    void FlashWhite();
    void RepositionToCenter();
    void RepositionToScoreBoard();

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
