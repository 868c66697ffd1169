#pragma once

#include <string>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"

namespace Runtime {
class GameObject;
class Image;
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

}  // namespace Tarnwick::Spades::TemplateParts
