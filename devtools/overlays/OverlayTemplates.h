#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick {
class DebugStatisticDisplay;
class DebugStatisticsDisplayContainer;
}  // namespace Tarnwick

class PerformanceDisplay;

namespace Tarnwick::Spades {

class DebugFPSButtonToggle;
class DebugFPSWidgetController;
class DebugResetButton;

// The developer's overlays and their buttons.
namespace OverlayTemplates {

// A canvas over everything (it takes no touches) with the performance report at the top-left and the
// plain frame-rate readout at the top-right; both hidden until toggled, and only in debug mode.
inline constexpr const char* PerformanceOverlayId = "DebugTools.PerformanceOverlay";
// A standard button "FPS Counter (On/Off)" that toggles both readouts.
inline constexpr const char* FpsToggleButtonId = "DebugTools.FPSToggleButton";
// A standard button "Reset Progress" that resets the player's progress and quits.
inline constexpr const char* ResetButtonId = "DebugTools.ResetButton";
// The live list of every statistic, filling its parent.
inline constexpr const char* StatisticsDisplayId = "DebugTools.StatisticsDisplay";

inline constexpr const char* FpsToggleCaption = "FPS Counter";
inline constexpr const char* ResetCaption = "Reset Progress";

// The overlay's parts, for tests.
struct PerformanceOverlay {
    PerformanceDisplay* display = nullptr;
    DebugFPSWidgetController* controller = nullptr;
};

PerformanceOverlay BuildPerformanceOverlay(Runtime::GameObject& root);
// Each fills `root` with the button (sized by its parent or a layout).
DebugFPSButtonToggle& BuildFpsToggleButton(Runtime::GameObject& root);
DebugResetButton& BuildResetButton(Runtime::GameObject& root);
// A dark panel filling `root`, scrolling the rows of the container.
DebugStatisticsDisplayContainer& BuildStatisticsDisplay(Runtime::GameObject& root);
// One row of the list under `container`.
DebugStatisticDisplay& BuildStatisticRow(Runtime::GameObject& container);

void Register(Runtime::TemplateRegistry& registry);

// The running game's overlay: made once, in debug mode only, and kept across scene loads. Called as
// the game scene is built (debug mode may have come with the remote test-device list by then).
void InstallPerformanceOverlayIfDebug();

}  // namespace OverlayTemplates

}  // namespace Tarnwick::Spades
