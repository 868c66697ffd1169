#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ChangeBidPowerUpTutorial;
class HotHandTutorial;
class SuperSpadesTutorial;

// The power-up tutorials' views. The Change Bid view is the change-bid widget's bubble made into a toast
// that slides in, with the tutorial's behaviour; the Hot Hand view has no look of its own (it uses the
// bidding screen's toast); the Super Spade view is a toast beside the button.
class PowerUpTutorialTemplates {
public:
    // The catalogue's "PowerUps.Tutorial.ChangeBid" points here: the bubble alone stays registered as the
    // widget's own template.
    static constexpr const char* ChangeBidId = "PowerUps.Tutorial.ChangeBid.Guided";
    static constexpr const char* HotHandId = "PowerUps.Tutorial.HotHand";
    static constexpr const char* SuperSpadeId = "PowerUps.Tutorial.SuperSpade";
    static constexpr const char* SuperSpadeTextKey = "superSpadeTutorial_text";

    static constexpr float SuperSpadeToastWidth = 600;
    static constexpr float SuperSpadeToastHeight = 210;

    static void Register(Runtime::TemplateRegistry& registry);

    static ChangeBidPowerUpTutorial& BuildChangeBid(Runtime::GameObject& root);
    static HotHandTutorial& BuildHotHand(Runtime::GameObject& root);
    // `root` is made under the Super Spade button.
    static SuperSpadesTutorial& BuildSuperSpade(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
