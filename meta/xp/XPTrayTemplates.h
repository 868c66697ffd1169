#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class XPTrayController;

// The experience tray on the 1080 x 1920 reference canvas: a dark panel with the star, the level, the
// "experience / limit" count and the gold bar with its shine. It hangs from the top edge of the portrait
// column, out of sight above it until experience is earned, and is drawn over the team panels, which
// stand at that edge when experience is paid.
class XPTrayTemplates {
public:
    static constexpr const char* TrayId = "Widget.XPTray";
    static constexpr const char* LevelLabelKey = "xpTray.level";

    static constexpr float TrayWidth = 1024;
    static constexpr float TrayHeight = 196;
    static constexpr float BarWidth = 700;
    static constexpr float BarHeight = 44;

    static void Register(Runtime::TemplateRegistry& registry);
    // The tray itself on `root`, which is anchored to the top middle of its parent and starts hidden.
    static XPTrayController& Build(Runtime::GameObject& root);
    // A layer of its own over `canvasRoot` (the table's HUD canvas), with the portrait column and the tray
    // at the column's top edge.
    static XPTrayController& BuildTray(Runtime::GameObject& canvasRoot);
};

}  // namespace Tarnwick::Spades
