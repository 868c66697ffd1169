#pragma once

#include <string>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"

namespace Runtime {
class CanvasScaler;
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

// How every screen of the game meets the window. Screens are laid out on a portrait reference canvas
// that always fits whole inside the window; on a taller window the canvas grows in height and what is
// pinned to the top or bottom follows that edge, on a wider one (a landscape window among them) it
// grows in width and the portrait layout stays in the middle with the background filling the sides.
// Whatever fills the canvas (backgrounds, dims) stretches over the whole window.
namespace ScreenFit {

inline constexpr Runtime::Vector2 ReferenceResolution{1080, 1920};
// The strip along the bottom edge of the game screen that the action bar keeps; what sits at the
// bottom of the table stands on top of it.
inline constexpr float ActionBarHeight = 170;

enum class Edge { Top, Bottom };

// Sets a root canvas's scaler to the game's rule.
void Configure(Runtime::CanvasScaler& scaler);
// Adds the scaler to a root canvas's object, set to the game's rule.
Runtime::CanvasScaler& AddScaler(Runtime::GameObject& canvasRoot);

// An object placed on the reference canvas (anchored at the middle of a parent that fills the canvas)
// keeps its distance from that edge instead of from the middle. Call it before the object wakes, so
// that what remembers its place at wake-up remembers the pinned one.
void PinToEdge(Runtime::RectTransform& transform, Edge edge);

// Plain bars of that colour over what lies left and right of the reference width, drawn on that
// sorting layer and order: on a window wider than the portrait layout the screen shows the portrait
// column only, and what waits off its sides stays out of sight. They take no touches.
Runtime::GameObject& BuildSideBars(Runtime::GameObject& canvasRoot, Runtime::Color colour,
                                   const std::string& sortingLayer, int sortingOrder);

}  // namespace ScreenFit

}  // namespace Tarnwick::Spades
