#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class GenericToastPopup;

// The toast panel as a template: a rounded dark panel with white body text, hidden at start (content
// inactive, alpha 0). "Widget.Toast" builds one on its own; screens that embed a toast (the bid screens,
// the result popups) build it under a parent of theirs with CreateToast and set its text and target.
namespace ToastTemplates {

inline constexpr const char* ToastId = "Widget.Toast";

// The panel's size on the reference canvas; "popupWidth" and "popupHeight" change it per use.
inline constexpr float DefaultWidth = 900;
inline constexpr float DefaultHeight = 200;

// Fills `root` with the toast and hands back its component, every template field set.
GenericToastPopup& BuildToast(Runtime::GameObject& root);
// The same on a new child "Toast" of `parent`.
GenericToastPopup& CreateToast(Runtime::GameObject& parent);

void RegisterToastTemplates(Runtime::TemplateRegistry& registry);

}  // namespace ToastTemplates

}  // namespace Tarnwick::Spades
