#pragma once

#include <string>

namespace Tarnwick::SceneManagement::Loading {

// What the window shows when the start-up cannot reach the game: a plain screen that says the game
// could not start, why, and where the log is, instead of a loading bar that never ends.
class StartupErrorScreen {
public:
    static constexpr int SortingOrder = 32000;
    // Builds it in the active scene.
    static void Show(const std::string& reason);
};

}  // namespace Tarnwick::SceneManagement::Loading
