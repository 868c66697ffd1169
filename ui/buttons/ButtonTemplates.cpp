/*
 * Builds the game's standard buttons in code. One shared builder adds size, background, press
 * colours and label to the given root, then a ButtonWrapper that points at the parts. The neutral
 * and confirm variants differ only in outline width and background colour. Registration makes both
 * available by id, while the Build functions can also be called directly for the wrapper they
 * return.
 */
#include "ui/buttons/ButtonTemplates.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ColorBlock.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::ButtonTemplates {

namespace {

constexpr float OutlineWidth = 4;
constexpr float LabelPadding = 24;

// The returned wrapper is a component of root, so the reference is good only while root lives. An
// outline of 0 is passed for the filled look.
CommonUtilities::ButtonWrapper& BuildButton(Runtime::GameObject& root, float outline, Runtime::Color background) {
    root.GetTransform().SetSizeDelta({Width, Height});
    auto& layout = root.AddComponent<Runtime::LayoutElement>();
    // The layout element repeats the size set on the transform, so that a parent layout group asks
    // for the same dimensions.
    layout.SetPreferredSize(Width, Height);
    // A row of three still fits a dialog: narrower buttons shrink their labels.
    layout.SetMinWidth(MinWidth);
    layout.SetMinHeight(Height);

    auto& image = root.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius, outline));
    // Sliced drawing keeps the rounded corners in shape when the button is stretched or narrowed.
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(background);

    auto& button = root.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&image);
    Runtime::ColorBlock colors;
    // Turns the darkening amount into a brightness factor: an amount of 0.2 would give 0.8 in all
    // three channels, which darkens the button without shifting its hue.
    const float pressed = 1.0f - UiPalette::PressedDarken;
    colors.normalColor = Runtime::Color::White();
    // Touch screens have no hover: a highlighted button looks like a resting one.
    colors.highlightedColor = Runtime::Color::White();
    colors.selectedColor = Runtime::Color::White();
    colors.pressedColor = Runtime::Color(pressed, pressed, pressed, 1);
    // Disabled differs from resting in alpha alone, so the button fades and keeps its colour.
    colors.disabledColor = Runtime::Color(1, 1, 1, UiPalette::DisabledAlpha);
    button.SetColors(colors);

    auto& labelObject = Runtime::GameObject::Create("Title", &root);
    labelObject.GetTransform().StretchToParent();
    // The label first fills the button, then is inset on the left and right, which leaves it 48
    // units narrower in total. A button 300 wide would have 252 for its text.
    labelObject.GetTransform().SetOffsetMin({LabelPadding, 0});
    labelObject.GetTransform().SetOffsetMax({-LabelPadding, 0});
    auto& label = labelObject.AddComponent<Runtime::Text>();
    label.SetFontSize(UiPalette::ButtonSize);
    label.SetFontStyle(Runtime::FontStyle::Bold);
    label.SetColor(UiPalette::TextDark);
    label.SetAlignment(Runtime::TextAlignment::Center);
    // Long translations shrink on one line rather than wrap or spill out of the button.
    label.SetWordWrapping(false);
    label.SetAutoSize(true);
    // The floor comes from LabelSize, not ButtonSize, so changing the button's font size moves
    // only the upper limit.
    label.SetFontSizeMin(UiPalette::LabelSize * 0.75f);
    label.SetFontSizeMax(UiPalette::ButtonSize);
    // The label lies over the image; ignoring raycasts leaves presses to the button's own graphic.
    label.SetRaycastTarget(false);

    auto& wrapper = root.AddComponent<CommonUtilities::ButtonWrapper>();
    // The wrapper is added last because it refers to the button and label made above.
    wrapper.Button = Runtime::Ref<Runtime::Button>(&button);
    wrapper.Title = Runtime::Ref<Runtime::Text>(&label);
    return wrapper;
}

}  // namespace

CommonUtilities::ButtonWrapper& BuildNeutralButton(Runtime::GameObject& root) {
    return BuildButton(root, OutlineWidth, UiPalette::TextMuted);
}

CommonUtilities::ButtonWrapper& BuildConfirmButton(Runtime::GameObject& root) {
    return BuildButton(root, 0, UiPalette::Accent);
}

void RegisterButtonTemplates(Runtime::TemplateRegistry& registry) {
    // The lambdas drop the returned wrapper, which a registered builder has no use for.
    registry.Register(NeutralButtonId, [](Runtime::GameObject& root) { BuildNeutralButton(root); });
    registry.Register(ConfirmButtonId, [](Runtime::GameObject& root) { BuildConfirmButton(root); });
}

}  // namespace Tarnwick::Spades::ButtonTemplates
