#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades::CommonUtilities {
class ButtonWrapper;
}

namespace Tarnwick::Spades::ButtonTemplates {

// The standard dialog buttons, one template per StandardButtonStyle (the button styles' provider maps
// the styles to these ids).
inline constexpr const char* NeutralButtonId = "Widget.StandardButton.Neutral";
inline constexpr const char* ConfirmButtonId = "Widget.StandardButton.Confirm";

// The size a standard button asks of the row it sits in.
inline constexpr float Width = 380;
inline constexpr float Height = 132;
inline constexpr float MinWidth = 240;

// The secondary look: an outlined rounded rectangle with a dark label.
CommonUtilities::ButtonWrapper& BuildNeutralButton(Runtime::GameObject& root);
// The primary look: a rounded rectangle filled with the accent, with a dark label.
CommonUtilities::ButtonWrapper& BuildConfirmButton(Runtime::GameObject& root);

void RegisterButtonTemplates(Runtime::TemplateRegistry& registry);

}  // namespace Tarnwick::Spades::ButtonTemplates
