#pragma once

#include <string_view>

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {
class RulesPopup;
class TutorialPopup;
}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::TutorialPagesTemplates {

inline constexpr std::string_view HowToPlayTutorialId = "Popup.HowToPlayTutorial";
inline constexpr std::string_view HowToBidTutorialId = "Popup.HowToBidTutorial";
inline constexpr std::string_view ScoringTutorialId = "Popup.ScoringTutorial";
inline constexpr std::string_view TerminologyTutorialId = "Popup.TerminologyTutorial";
inline constexpr std::string_view RulesTutorialId = "Popup.RulesTutorial";

// The paged panel on the reference canvas, its pages made in the page area by "TutorialPage." + name.
inline constexpr float PanelWidth = 960;
inline constexpr float PanelHeight = 1560;
inline constexpr float PageWidth = 880;
inline constexpr float PageHeight = 1020;

// Registers the five popups under their popup names and every page under "TutorialPage." + its name.
void Register(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::TutorialPagesTemplates
