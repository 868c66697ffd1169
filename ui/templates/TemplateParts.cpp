/*
 * Supplies the building blocks that screen templates put together in code. The simple helpers
 * create an object or add one graphic to it and return a reference for further settings; the
 * larger ones combine them, as RoundButton does with Disc, Child and Label. Placement and graphics
 * are kept apart: Child and TopChild set position and size, while Label, Rounded and Disc add a
 * component to an object that is already placed. Later calls may override a helper's defaults, so
 * the order of calls matters.
 */
#include "ui/templates/TemplateParts.h"

#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/screen/ScreenFit.h"

namespace Tarnwick::Spades::TemplateParts {

// Leaves the anchors at their default, unlike TopChild. The size delta is the real size only while
// both anchors lie on the same point.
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
    // Lets a tap on a caption reach the graphic beneath it, which the glyph of RoundButton depends
    // on.
    text.SetRaycastTarget(false);
    return text;
}

// Does not set the raycast flag, so a caller that depends on taps being caught or let through
// should set it, as the tutorial panel does.
Runtime::Image& Rounded(Runtime::GameObject& object, float radius, Runtime::Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(radius));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

Runtime::GameObject& TopChild(Runtime::GameObject& parent, const std::string& name, float x, float fromTop,
                              Runtime::Vector2 size) {
    auto& child = Runtime::GameObject::Create(name, &parent);
    // Both anchors sit at the middle of the parent's top edge and y grows upwards, hence the minus
    // sign below. With a centred pivot, fromTop 90 and a height of 100 cover the span from 40 to
    // 140 below the edge.
    child.GetTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    child.GetTransform().SetAnchoredPosition({x, -fromTop});
    child.GetTransform().SetSizeDelta(size);
    return child;
}

// `size` is the upper limit as well as the starting size, so text can shrink but never grows past
// it; `minimum` should not be larger than `size`.
Runtime::Text& FittedLabel(Runtime::GameObject& object, float size, float minimum, bool bold, Runtime::Color color,
                           bool wrap) {
    auto& text = Label(object, size, bold, color);
    text.SetWordWrapping(wrap);
    text.SetAutoSize(true);
    text.SetFontSizeMin(minimum);
    text.SetFontSizeMax(size);
    return text;
}

// The diameter shapes the sprite only. The object's own size is left to the caller and should
// match, as with the 100 by 100 number discs of the tutorial panel.
Runtime::Image& Disc(Runtime::GameObject& object, float diameter, Runtime::Color color, float outline) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(diameter, outline));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Button& RoundButton(Runtime::GameObject& object, float diameter, Runtime::Color color, const char* glyph,
                             Runtime::Color glyphColor) {
    auto& face = Disc(object, diameter, color);
    // Disc has just switched this off; without switching it back on, the face would let taps
    // through and the button would not get them.
    face.SetRaycastTarget(true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    GenericButtonAudio::BindTo(button);
    // The glyph's box is the same square as the face, so centred text lands in its middle. The
    // font is half the diameter: 50 for a button of 100.
    Label(Child(object, "Glyph", {0, 0}, {diameter, diameter}), diameter * 0.5f, true, glyphColor).SetText(glyph);
    return button;
}

Runtime::GameObject& ScrollColumn(Runtime::GameObject& parent, const std::string& contentName, Runtime::Vector2 inset,
                                  float spacing, Runtime::LayoutGroup::Padding padding,
                                  Runtime::ScrollRect::MovementType movement, bool controlChildHeight) {
    auto& viewport = Runtime::GameObject::Create("Viewport", &parent);
    viewport.GetTransform().StretchToParent();
    // Offsets are measured inwards from the stretched corners, so the upper one is negative. An
    // inset of {20, 30} takes 20 off the left and right and 30 off the top and bottom.
    viewport.GetTransform().SetOffsetMin(inset);
    viewport.GetTransform().SetOffsetMax({-inset.x, -inset.y});
    // The mask needs a graphic to clip by; a clear one also lets a drag anywhere in the view scroll it.
    viewport.AddComponent<Runtime::Image>().SetColor(Runtime::Color::Clear());
    viewport.AddComponent<Runtime::RectMask>();
    auto& content = Runtime::GameObject::Create(contentName, &viewport);
    auto& rect = content.GetTransform();
    // The anchors span the viewport's top edge, so a size delta of 0 in x means exactly the
    // viewport's width. With the pivot at the top, added rows push the lower edge down and the
    // first row stays put.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    auto& layout = content.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetPadding(padding);
    layout.SetSpacing(spacing);
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(controlChildHeight);
    // Spare height is not shared out among the rows, so a short list keeps its rows together at
    // the top.
    layout.SetChildForceExpandHeight(false);
    // Replaces the height of 0 set above with what the layout asks for, which gives the ScrollRect
    // its scrolling range. The width is left to the anchors.
    content.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&rect);
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetMovementType(movement);
    return content;
}

Runtime::ParticleSystem& SparkBurst(Runtime::GameObject& parent, const std::string& name, Runtime::Color color,
                                    int count, const SparkMotion& motion) {
    auto& object = Child(parent, name, {0, 0}, {10, 10});
    auto& sparks = object.AddComponent<Runtime::ParticleSystem>();
    sparks.SetPlayOnAwake(false);
    sparks.SetLooping(false);
    sparks.SetDuration(0.5f);
    // Steady emission is off, so the sparks come from the burst alone. With looping off as well,
    // the effect does not repeat by itself.
    sparks.SetRateOverTime(0);
    sparks.AddBurst({0, count, 1, 0.1f});
    sparks.SetStartLifetime(motion.lifetime);
    sparks.SetStartSpeed(motion.speed);
    sparks.SetStartSize(motion.size);
    sparks.SetDamping(2);
    sparks.SetColorOverLifetime(Runtime::ParticleGradient::FadeOut());
    sparks.SetSprite(Runtime::ShapeTextures::Circle(32));
    sparks.SetColor(color);
    return sparks;
}

Runtime::GameObject& WindowFrame(Runtime::GameObject& root, Runtime::Color background) {
    // Covers all of `root`, including the strip that the window leaves free, and is created first
    // so that it comes before the window among the children.
    auto& backdrop = Runtime::GameObject::Create("Background", &root);
    backdrop.GetTransform().StretchToParent();
    auto& image = backdrop.AddComponent<Runtime::Image>();
    image.SetColor(background);
    image.SetRaycastTarget(true);
    auto& window = Runtime::GameObject::Create("Window", &root);
    window.GetTransform().StretchToParent();
    // Raises the lower edge alone, after the stretch has aligned all four sides; the top and the
    // sides still follow `root`.
    window.GetTransform().SetOffsetMin({0, ScreenFit::ActionBarHeight});
    return window;
}

}  // namespace Tarnwick::Spades::TemplateParts
