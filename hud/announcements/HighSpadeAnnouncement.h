#pragma once

#include <cstddef>

#include "hud/announcements/RepositionObject.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

// A spade took the lead of the trick: the burst goes to the played card of the seat that played it.
class HighSpadeAnnouncement : public Runtime::Component {
public:
    Runtime::Ref<SetAnnouncementTeam> _announcementTeam;
    Runtime::Ref<RepositionObject> _repositionObject;

    void SetSpadePosition() {
        auto* markers = PositionMarkers::Instance();
        if (!markers || !_announcementTeam || !_repositionObject) return;
        const auto seat = static_cast<std::size_t>(_announcementTeam->currentPlayer);
        if (_announcementTeam->currentPlayer < 0 || seat >= markers->playerCardMarkers.size()) return;
        _repositionObject->RepositionFromMarkerToMarker(nullptr, markers->playerCardMarkers[seat]);
    }
};

}  // namespace Tarnwick::Spades
