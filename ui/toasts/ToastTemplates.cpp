/*
 * Builds the toast's object tree in code: a root with the canvas group and the toast component, a
 * content child with the panel image, and the body text inside it. CreateToast and the registered
 * template both go through BuildToast, so embedded and standalone toasts are identical.
 */
#include "ui/toasts/ToastTemplates.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades::ToastTemplates {

namespace {

// Room between the panel's edge and its text.
constexpr float HorizontalPadding = 48;
constexpr float VerticalPadding = 24;

}  // namespace

// Meant for a fresh root: the canvas group is reused if present, but a second call would add
// another content child and toast component.
GenericToastPopup& BuildToast(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({DefaultWidth, DefaultHeight});
    auto& group = root.GetOrAddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(0);
    // A hint: it never takes a touch meant for the screen below it.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);

    // Hiding switches off this child and not the root, because disabling the toast itself would
    // end its language subscription.
    auto& content = Runtime::GameObject::Create("Content", &root);
    content.GetTransform().StretchToParent();
    auto& panel = content.AddComponent<Runtime::Image>();
    panel.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius));
    // Slicing keeps the rounded corners undistorted when a context changes the panel's size.
    panel.SetType(Runtime::Image::Type::Sliced);
    panel.SetColor(UiPalette::PanelDark);
    panel.SetRaycastTarget(false);

    auto& bodyObject = Runtime::GameObject::Create("BodyText", &content);
    bodyObject.GetTransform().StretchToParent();
    bodyObject.GetTransform().SetOffsetMin({HorizontalPadding, VerticalPadding});
    // Negative because the maximum offset counts from the upper right corner. At 900 by 200 the
    // text gets 804 by 152.
    bodyObject.GetTransform().SetOffsetMax({-HorizontalPadding, -VerticalPadding});
    auto& body = bodyObject.AddComponent<Runtime::Text>();
    body.SetFontSize(UiPalette::BodySize);
    body.SetColor(UiPalette::TextLight);
    body.SetAlignment(Runtime::TextAlignment::Center);
    body.SetWordWrapping(true);
    body.SetRaycastTarget(false);
    content.SetActive(false);

    // No target marker is set here; until the caller provides one or passes a height, the toast
    // fades in without sliding.
    auto& toast = root.AddComponent<GenericToastPopup>();
    toast.SetCanvasGroup(&group);
    toast.SetPopupContent(&content);
    toast.SetRectObject(&root);
    toast.SetBodyTextElement(&body);
    return toast;
}

GenericToastPopup& CreateToast(Runtime::GameObject& parent) {
    return BuildToast(Runtime::GameObject::Create("Toast", &parent));
}

void RegisterToastTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(ToastId, [](Runtime::GameObject& root) { BuildToast(root); });
}

}  // namespace Tarnwick::Spades::ToastTemplates
