#pragma once

namespace Runtime {
class GameObject;
class Scene;
class SceneManager;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PlayerCardLab;
class SpadesVisualizedController;

// The two developer scenes of the older table: the table its driver plays whole games on, and the
// bench for the game's hand fan. Both share the sample scenes' frame with its way back to the game.
struct LegacyScenes {
    // Builds the older table and its driver; returns the driver.
    static SpadesVisualizedController& BuildOlderTable();
    static PlayerCardLab& BuildCardFanLab();

    static void BuildOlderTableScene(Runtime::Scene& scene);
    static void BuildCardFanLabScene(Runtime::Scene& scene);
};

}  // namespace Tarnwick::Spades
