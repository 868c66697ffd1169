#pragma once

#include <string>

#include "runtime/effects/ParticleValues.h"
#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/ScrollRect.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades::TemplateParts {

// The small pieces the screens' templates are drawn from.

// A child at `position` (anchored) of `size`.
Runtime::GameObject& Child(Runtime::GameObject& parent, const std::string& name, Runtime::Vector2 position,
                           Runtime::Vector2 size);
// Centred text that lets touches through.
Runtime::Text& Label(Runtime::GameObject& object, float size, bool bold, Runtime::Color color);
// A rounded rectangle, sliced so its corners keep their radius at any size.
Runtime::Image& Rounded(Runtime::GameObject& object, float radius, Runtime::Color color);
// A child hung from its parent's top edge: `fromTop` is the distance of its centre below that edge.
Runtime::GameObject& TopChild(Runtime::GameObject& parent, const std::string& name, float x, float fromTop,
                              Runtime::Vector2 size);
// Text that shrinks down to `minimum` rather than overflow: the French texts run longer than the English.
// One line unless `wrap`.
Runtime::Text& FittedLabel(Runtime::GameObject& object, float size, float minimum, bool bold, Runtime::Color color,
                           bool wrap = false);
// A disc (a ring of `outline` width when it is above 0) that lets touches through.
Runtime::Image& Disc(Runtime::GameObject& object, float diameter, Runtime::Color color, float outline = 0);
// A round icon button: a disc that takes the tap, with the button sound, and a glyph on it.
Runtime::Button& RoundButton(Runtime::GameObject& object, float diameter, Runtime::Color color, const char* glyph,
                             Runtime::Color glyphColor);

// A full-screen window's backdrop under `root`, in `background`, which takes every tap, and the place
// above the action bar's strip (which the bar keeps drawing over windows) that the window's content
// stands in; returns that place.
Runtime::GameObject& WindowFrame(Runtime::GameObject& root, Runtime::Color background);

// A vertical scroll view over `parent`: a masked "Viewport" child stretched over it less `inset` (on the
// left and right by x, at top and bottom by y), with a content column named `contentName` hung from the
// viewport's top, its rows the full width, `spacing` apart inside `padding`, and the column as tall as
// its rows. `controlChildHeight` sets each row's height from its preferred height; without it the rows
// keep their own. Returns the content, to which the rows are added; its VerticalLayoutGroup and
// ContentSizeFitter are on it, the ScrollRect on the viewport.
Runtime::GameObject& ScrollColumn(Runtime::GameObject& parent, const std::string& contentName, Runtime::Vector2 inset,
                                  float spacing = 0, Runtime::LayoutGroup::Padding padding = {},
                                  Runtime::ScrollRect::MovementType movement = Runtime::ScrollRect::MovementType::Clamped,
                                  bool controlChildHeight = true);

// How the sparks of a burst fly: their lifetime in seconds, start speed and start size.
struct SparkMotion {
    Runtime::ParticleRange lifetime;
    Runtime::ParticleRange speed;
    Runtime::ParticleRange size;
};

// A burst of `count` round sparks in `color` from the centre of a small child of `parent`, fading out
// as they slow down; it waits for a Play().
Runtime::ParticleSystem& SparkBurst(Runtime::GameObject& parent, const std::string& name, Runtime::Color color,
                                    int count, const SparkMotion& motion);

}  // namespace Tarnwick::Spades::TemplateParts
