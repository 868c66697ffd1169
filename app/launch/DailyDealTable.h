#pragma once

namespace Tarnwick::Spades {
struct GameTableScene;
class DailyDealPopup;
class DailyDealScoreboardManager;
}  // namespace Tarnwick::Spades

namespace Tarnwick::SceneManagement::Loading {

// The daily deal at the table: the deal's bid screen, which the human player bids on while a deal is
// played, and the scoreboard manager, which dresses the table and brings in the deal's scoreboards (it
// stays inert in a scene without a deal). Built on the game scene after the table and its HUD.
struct DailyDealTable {
    Spades::DailyDealScoreboardManager* scoreboards = nullptr;
    Spades::DailyDealPopup* bidScreen = nullptr;

    static DailyDealTable Build(const Spades::GameTableScene& table);
};

}  // namespace Tarnwick::SceneManagement::Loading
