#pragma once

#include "hud/announcements/RepositionObject.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

class GameBoardArea;

// A spade took the lead of the trick: the burst goes beside the played card of the seat that played it,
// on the side away from the trick's middle, so that it never hides a card of the trick.
class HighSpadeAnnouncement : public Runtime::Component {
public:
    Runtime::Ref<SetAnnouncementTeam> _announcementTeam;
    Runtime::Ref<RepositionObject> _repositionObject;
    // The trick whose card positions are read when the table has no card markers; null: the table's.
    Runtime::Ref<GameBoardArea> trickArea;
    // From the card's centre to the burst's, left or right and up or down (canvas units).
    Runtime::Vector2 besideDistance{142, 168};

    void SetSpadePosition();
};

}  // namespace Tarnwick::Spades
