#pragma once

namespace Tarnwick::Spades {
struct GameTableScene;
class DebugButton;
class DebugConsoleTouchSummoner;
}  // namespace Tarnwick::Spades

namespace Tarnwick::SceneManagement::Loading {

// The ways into the debug console at the table: the long-press summoner (which also answers F12) and a
// small button in the table's top-left corner. Outside debug mode neither is made.
struct DebugConsoleSetup {
    Spades::DebugConsoleTouchSummoner* summoner = nullptr;
    Spades::DebugButton* button = nullptr;

    static DebugConsoleSetup Build(const Spades::GameTableScene& table);
};

}  // namespace Tarnwick::SceneManagement::Loading
