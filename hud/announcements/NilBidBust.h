#pragma once

#include <memory>

#include "hud/announcements/RepositionObject.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A nil bid broken: the nil stamp appears on the seat's avatar, darkens into the bust stamp and goes to
// the team's score board (by the screen's centre for the player's team).
class NilBidBust : public Runtime::Component {
public:
    Runtime::Ref<SetAnnouncementTeam> announcementMarkers;
    Runtime::Ref<RepositionObject> objectRepositioner;
    RectRef nilBidImageRT;
    RectRef sparkburstRT;
    Runtime::Ref<Runtime::Image> nilBidImage;
    std::shared_ptr<const Runtime::Sprite> nilBidWin;
    std::shared_ptr<const Runtime::Sprite> nilBidBust;
    float crossFadeDuration = 0.4f;
    Runtime::Color originalColor = Runtime::Color(1, 1, 1, 1);
    Runtime::Color targetColor = Runtime::Color(0, 0, 0, 1);
    float playerIconOffset = 20;
    float partnerIconOffset = 35;

    void TransitionColorAndChangeImage();
    void RepositionToCenter();
    void RepositionToScoreBoard();

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
