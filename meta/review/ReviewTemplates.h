/*
 * Declares the id, builder and registration call for the review popup, with the types they need
 * only forward-declared.
 */
#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class ReviewMePopup;

namespace ReviewTemplates {

inline constexpr const char* PopupId = "Popup.ReviewMePopup";

ReviewMePopup& BuildReviewMePopup(Runtime::GameObject& root);
void Register(Runtime::TemplateRegistry& registry);

}  // namespace ReviewTemplates

}  // namespace Tarnwick::Spades
