#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {
class GenericButtonsPopup;
class GenericDialogPopup;
}  // namespace Tarnwick::Spades

namespace Tarnwick::Spades::DialogTemplates {

inline constexpr const char* GenericDialogPopupId = "Popup.GenericDialogPopup";
inline constexpr const char* GenericButtonsPopupId = "Popup.GenericButtonsExamplePopup";

// The dialog's panel on the 1080 x 1920 reference canvas.
inline constexpr float DialogWidth = 920;
inline constexpr float DialogHeight = 1080;
inline constexpr float MiddleSpacerWidth = 40;

// A centred light panel: the title, then the content (the icon over the description, with the spacers
// that centre the description when there is no icon), then the button row.
GenericDialogPopup& BuildGenericDialogPopup(Runtime::GameObject& root);
// A centred light panel: the description over a column of buttons.
GenericButtonsPopup& BuildGenericButtonsPopup(Runtime::GameObject& root);

void RegisterDialogTemplates(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::DialogTemplates
