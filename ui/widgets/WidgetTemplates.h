#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ActionBarButtonGlowVFX;
class ButtonGlowVFX;
class SwitchTextToggle;
class SwitchToggle;

// The small widgets' looks, on the reference canvas: a paged panel's marker dot, the button glows and
// the two sliding switches. The builders set every template field, so the components wake with them.
namespace WidgetTemplates {

inline constexpr const char* MarkerTemplateId = "Widget.MarkerTemplate";
// The action bar's leagues button makes one of these for each play.
inline constexpr const char* LeagueGlowId = "OfflineLeagueGlowVFX";

inline constexpr float MarkerDiameter = 24;
inline constexpr float GlowDiameter = 220;
inline constexpr float SwitchWidth = 160;
inline constexpr float SwitchHeight = 80;
inline constexpr float TextSwitchOptionWidth = 220;
inline constexpr float TextSwitchHeight = 80;

void BuildMarker(Runtime::GameObject& root);
ButtonGlowVFX& BuildButtonGlow(Runtime::GameObject& root);
ActionBarButtonGlowVFX& BuildActionBarButtonGlow(Runtime::GameObject& root);
SwitchToggle& BuildSwitchToggle(Runtime::GameObject& root);
SwitchTextToggle& BuildSwitchTextToggle(Runtime::GameObject& root);

// Registers the marker and the league glow under their asset ids.
void RegisterWidgetTemplates(Runtime::TemplateRegistry& registry);

}  // namespace WidgetTemplates

}  // namespace Tarnwick::Spades
