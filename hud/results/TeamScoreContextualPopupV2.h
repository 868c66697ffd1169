#pragma once

#include <string_view>

#include "hud/results/TeamScorePopupBase.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Image;
}

namespace Tarnwick::Spades {

// The second form of the team-score explanation: its content is the template's own; the code only
// colours the background by the tapped team. The table waits while it is open, as with the first form.
class TeamScoreContextualPopupV2 : public TeamScorePopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.TeamScoreContextualPopupV2";

    Runtime::Color playerTeamColor;
    Runtime::Color opponentTeamColor;
    Runtime::Ref<Runtime::Image> widgetBackground;
    bool isPlayer = false;

protected:
    void ShowImpl() override;
};

}  // namespace Tarnwick::Spades
