#pragma once

namespace Tarnwick::Spades {
struct GameTableScene;
class HotHandLifecycleController;
class PointDoublerFtueLifecycleController;
class SuperSpadeLifecycleController;
}  // namespace Tarnwick::Spades

namespace Tarnwick::SceneManagement::Loading {

// The power-up tutorials' controllers at the table: the Hot Hand's on the bidding screen, the Super
// Spade's on the HUD's button, and the Point Doubler's first-use flag on an object of its own (it
// removes its object when it is done). Built on the game scene after the table and its HUD.
struct PowerUpTutorials {
    Spades::HotHandLifecycleController* hotHand = nullptr;
    Spades::SuperSpadeLifecycleController* superSpade = nullptr;
    Spades::PointDoublerFtueLifecycleController* pointDoubler = nullptr;

    static PowerUpTutorials Build(const Spades::GameTableScene& table);
};

}  // namespace Tarnwick::SceneManagement::Loading
