#include "ui/templates/TemplateParts.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades::TemplateParts {

Runtime::GameObject& Child(Runtime::GameObject& parent, const std::string& name, Runtime::Vector2 position,
                           Runtime::Vector2 size) {
    auto& child = Runtime::GameObject::Create(name, &parent);
    child.GetTransform().SetAnchoredPosition(position);
    child.GetTransform().SetSizeDelta(size);
    return child;
}

Runtime::Text& Label(Runtime::GameObject& object, float size, bool bold, Runtime::Color color) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetFontStyle(bold ? Runtime::FontStyle::Bold : Runtime::FontStyle::Regular);
    text.SetColor(color);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetRaycastTarget(false);
    return text;
}

Runtime::Image& Rounded(Runtime::GameObject& object, float radius, Runtime::Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(radius));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

}  // namespace Tarnwick::Spades::TemplateParts
