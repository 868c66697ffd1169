#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {
class FTUEOnboardingPopup;
class FTUEScoreOnboardingPopup;
class FtueOptInPopup;
}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::FtueTemplates {

// The onboarding popups' panels on the 1080 x 1920 reference canvas.
inline constexpr float OptInWidth = 920;
inline constexpr float OptInHeight = 1040;
inline constexpr float BidScreenWidth = 960;
inline constexpr float BidScreenHeight = 860;
// The bid screens sit a little above the middle, clear of the player's hand at the bottom.
inline constexpr float BidScreenY = 120;

// A light panel: the title, a spade badge, the question and the skip and accept buttons side by side.
FtueOptInPopup& BuildOptInPopup(Runtime::GameObject& root);
// A dark panel: the title, the sentence with the team's target, the play button.
FTUEOnboardingPopup& BuildOnboardingPopup(Runtime::GameObject& root);
// A dark panel: the title, the team's target as a big number in a gold badge, the sentence, the play button.
FTUEScoreOnboardingPopup& BuildScoreOnboardingPopup(Runtime::GameObject& root);

// Registers the three popups under their popup names.
void Register(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::FtueTemplates
