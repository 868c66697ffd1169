#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class SettingsButton;
class SettingsPopup;

// The settings popup and the table's round gear button that opens it.
namespace SettingsTemplates {

inline constexpr const char* PopupId = "Popup.SettingsPopup";
inline constexpr float PanelWidth = 1000;
inline constexpr float PanelHeight = 1750;
inline constexpr float ButtonDiameter = 104;

SettingsPopup& BuildSettingsPopup(Runtime::GameObject& root);
// The gear button on `root`, sized ButtonDiameter; the caller places it.
SettingsButton& BuildSettingsButton(Runtime::GameObject& root);

void Register(Runtime::TemplateRegistry& registry);

}  // namespace SettingsTemplates

}  // namespace Tarnwick::Spades
