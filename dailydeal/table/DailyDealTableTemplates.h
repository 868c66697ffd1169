#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DailyDealPopup;
class DailyDealScoreBoardWidget;
class DailyDealScoreboardManager;

// The daily deal at the table, on the 1080 x 1920 reference canvas: its two scoreboards (registered
// under their catalogue ids), the manager that brings them in and the deal's bid screen.
namespace DailyDealTableTemplates {

inline constexpr float BoardWidth = 400;
inline constexpr float BoardHeight = 130;

void Register(Runtime::TemplateRegistry& registry);

// The player team's board (caption, stamp and "tricks / bid") or the opponents' (their caption).
DailyDealScoreBoardWidget& BuildScoreBoard(Runtime::GameObject& root, bool isPlayerTeam);
// The manager on `column` (the table's portrait column over the whole height), with the boards'
// places on screen, where the team panels stand (a deal keeps those out of sight), and off either
// side, and the deal's felt and logo.
DailyDealScoreboardManager& BuildScoreboardManager(Runtime::GameObject& column);
// A panel over the middle of the table, above the hand. Built inactive: the screen shows itself.
DailyDealPopup& BuildDailyDealPopup(Runtime::GameObject& root);

}  // namespace DailyDealTableTemplates

}  // namespace Tarnwick::Spades
