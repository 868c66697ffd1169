#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "hud/results/TeamScorePopupBase.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "runtime/text/TextStyle.h"

namespace Runtime {
class Image;
class Sprite;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Opened by tapping a team widget: a miniature of the widget over a few sentences that explain the team's
// standing this round (TeamScoreExplanation). Its context: "isPlayerWidget" (bool, which team) and
// "currentScore" (the predicted score as the widget showed it). The table waits while it is open.
class TeamScoreContextualPopup : public TeamScorePopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.TeamScoreContextualPopup";
    static constexpr std::string_view IsPlayerWidgetKey = "isPlayerWidget";
    static constexpr std::string_view CurrentScoreKey = "currentScore";

    // --- Template values ---
    Runtime::Ref<Runtime::Text> headerText;
    // The bid-met look's background picture.
    std::shared_ptr<const Runtime::Sprite> greenOverlay;
    Runtime::Color playerTeamColor;
    Runtime::Color opponentTeamColor;
    Runtime::Ref<Runtime::Image> widgetBackground;
    Runtime::Ref<Runtime::Text> bidPenaltyText;
    Runtime::Ref<Runtime::Text> tricksBidText;
    Runtime::Ref<Runtime::Text> helpText;
    std::int32_t bidMetPenaltySize = 72;
    std::int32_t trickBidSize = 44;
    Runtime::FontStyle normalFont = Runtime::FontStyle::Regular;
    Runtime::FontStyle boldFont = Runtime::FontStyle::Bold;

    // --- State ---
    bool isPlayer = false;
    std::string currentScore;
    bool nilBidActive = false;
    bool bustedNilBid = false;

protected:
    void ShowImpl() override;

private:
    void ApplyBidMetLook(const std::string& tricksLine);
    void ApplyBidNotMetLook(const std::string& tricksLine);
};

}  // namespace Tarnwick::Spades
