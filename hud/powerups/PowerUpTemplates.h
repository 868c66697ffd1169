#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class AutoPlayButtonController;
class SuperSpadeButton;

// The looks of the power-up buttons of the table's HUD on the 1080 x 1920 reference canvas. The
// builders set every template field, so the components wake with them.
class PowerUpTemplates {
public:
    static constexpr const char* SuperSpadeButtonId = "PowerUp.SuperSpadeButton";
    static constexpr const char* AutoPlayButtonId = "PowerUp.AutoPlayButton";

    static constexpr float ButtonWidth = 180;
    static constexpr float ButtonHeight = 200;
    static constexpr float BadgeSize = 64;

    static void Register(Runtime::TemplateRegistry& registry);

    // Place `root` (its anchored position) right of the centre before building: the button waits off the
    // right edge, as far past where it stands as its slide out takes it, until it is shown.
    static SuperSpadeButton& BuildSuperSpadeButton(Runtime::GameObject& root);
    static AutoPlayButtonController& BuildAutoPlayButton(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
