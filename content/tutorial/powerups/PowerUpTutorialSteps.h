#pragma once

#include <memory>
#include <string_view>

namespace Runtime {
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick {
class UIPointerController;
}

namespace Tarnwick::Spades {

class GenericToastPopup;
class IUIPointerManager;

// The steps the power-up tutorials share: pointing at a button, lifting objects above the dim and
// putting them back, and the log line of a step that could not run.
namespace PowerUpTutorialSteps {

inline constexpr int HighlightSortingOrder = 1;
inline constexpr double PointerFadeInSeconds = 0.5;
inline constexpr std::string_view LogCategory = "PowerUpTutorials";

// The registered pointer manager, or null (then nothing is pointed at or lifted).
std::shared_ptr<IUIPointerManager> PointerManager();

// A pointer with the dim, at the centre of `target`'s bottom edge, bobbing up and down, fading in
// over half a second. Null without a pointer manager.
std::unique_ptr<UIPointerController> PointAt(IUIPointerManager& manager, Runtime::RectTransform& target);

// Shows a toast that was given its resting place with `PlaceToast`: it slides up into it and fades in.
void SlideIn(GenericToastPopup& toast);
// Records where the toast's rectangle rests now as its resting place and hides it one height below.
void PlaceToast(GenericToastPopup& toast);

// The end of a tutorial view: its toast, when shown, slides away first and the view goes with the end
// of the slide (a view destroyed meanwhile is left alone); without a shown toast the view goes now.
void DismissToastThenDestroy(GenericToastPopup* toast, Runtime::GameObject& view);

// A step that was skipped or cut short, under the tutorials' category.
void Log(std::string_view text);
void LogWarning(std::string_view text);

}  // namespace PowerUpTutorialSteps

}  // namespace Tarnwick::Spades
