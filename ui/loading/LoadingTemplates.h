#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class LoadingWidget;
class LoadingWidgetManager;

// The loading overlay as a template: the manager on the root, and under it a full-screen canvas above
// every other layer (off and transparent at start) holding a dim over the game and the loading widget, a
// spinning accent ring around a light disc where the suits pop.
namespace LoadingTemplates {

inline constexpr const char* LoadingWidgetId = "Widget.LoadingWidget";

// The ring, the disc behind the suits and the suit itself, on the reference canvas.
inline constexpr float RingDiameter = 240;
inline constexpr float RingWidth = 18;
inline constexpr float DiscDiameter = 180;
inline constexpr float IconSize = 120;
// The share of the ring drawn: the gap is what shows it turning.
inline constexpr float RingArc = 0.75f;
// Degrees a second: a turn every second and a half.
inline constexpr float RotationSpeed = 240;

LoadingWidgetManager& BuildLoadingOverlay(Runtime::GameObject& root);
// The widget alone on `root` (a child of some canvas), every template field set; for template builds,
// which wake the widget only once its fields are set.
LoadingWidget& BuildLoadingWidget(Runtime::GameObject& root);

void RegisterLoadingTemplates(Runtime::TemplateRegistry& registry);

}  // namespace LoadingTemplates

}  // namespace Tarnwick::Spades
