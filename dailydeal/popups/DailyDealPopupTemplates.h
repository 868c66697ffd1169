#pragma once

#include <memory>

namespace Runtime {
class GameObject;
class Sprite;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DailyDealFailPopup;
class DailyDealScoreContextualPopup;
class DailyDealTutorialPopup;
class DailyDealVictoryPopup;

// The daily deal's result popups, the stamp explanation and the daily deal's tutorial.
namespace DailyDealPopupTemplates {

inline constexpr const char* VictoryPopupId = "Popup.DailyDealVictoryPopup";
inline constexpr const char* FailPopupId = "Popup.DailyDealFailPopup";
inline constexpr const char* ScoreContextualPopupId = "Popup.DailyDealScoreContextualPopup";
inline constexpr const char* TutorialPopupId = "Popup.DailyDealTutorial";

DailyDealVictoryPopup& BuildVictoryPopup(Runtime::GameObject& root);
DailyDealFailPopup& BuildFailPopup(Runtime::GameObject& root);
DailyDealScoreContextualPopup& BuildScoreContextualPopup(Runtime::GameObject& root);
DailyDealTutorialPopup& BuildTutorialPopup(Runtime::GameObject& root);

// The bronze, silver and gold cups of `month` (1-12) side by side, as the tutorial shows them.
std::shared_ptr<const Runtime::Sprite> ThreeTrophiesPicture(int month);

void Register(Runtime::TemplateRegistry& registry);

}  // namespace DailyDealPopupTemplates

}  // namespace Tarnwick::Spades
