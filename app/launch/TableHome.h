#pragma once

namespace Tarnwick::Spades {
struct GameTableScene;
class ActionBarButtonsController;
class XPTrayController;
}  // namespace Tarnwick::Spades

namespace Tarnwick::SceneManagement::Loading {

// What makes the table the game's home screen: the action bar along its bottom edge, from which every
// meta feature is reached, and the experience tray that slides down from its top edge. Built on the
// game scene after the table and its HUD.
struct TableHome {
    Spades::ActionBarButtonsController* actionBar = nullptr;
    Spades::XPTrayController* experienceTray = nullptr;

    static TableHome Build(const Spades::GameTableScene& table);
};

}  // namespace Tarnwick::SceneManagement::Loading
