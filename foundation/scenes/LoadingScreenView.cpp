/*
 * Assembles the loading screen from code, in one pass from the root down. The root carries the
 * canvas, its scaler and the LoadingScreenObject, while everything visible hangs under one content
 * object that this component fades and switches on and off. Build creates the objects, adds their
 * components, connects them through setters and collects plain, non-owning pointers in Parts;
 * Child and AddText cover the repeated placement and text settings.
 */
#include "foundation/scenes/LoadingScreenView.h"

#include <utility>

#include "foundation/scenes/LaunchTipTextManager.h"
#include "foundation/scenes/LoadingScreenLoadingBar.h"
#include "foundation/scenes/LoadingScreenObject.h"
#include "foundation/scenes/TipTextManager.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::SceneManagement {

namespace {

constexpr Runtime::Color kBackdrop = Runtime::Color::FromRgba8(0x12, 0x3b, 0x2a);
constexpr Runtime::Color kTrack = Runtime::Color::FromRgba8(0x0a, 0x22, 0x18);
constexpr Runtime::Color kFill = Runtime::Color::FromRgba8(0xf2, 0xc1, 0x4e);

// Both anchors are the same point, so the object keeps the fixed size given instead of stretching
// with its parent. The anchor is a fraction of the parent: {0.5, 0.2} in a content area 1920 units
// high is centred across and 384 units from the bottom.
Runtime::GameObject& Child(Runtime::GameObject& parent, const char* name, Runtime::Vector2 anchor,
                           Runtime::Vector2 position, Runtime::Vector2 size) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors(anchor, anchor);
    transform.SetAnchoredPosition(position);
    transform.SetSizeDelta(size);
    return object;
}

// Text is only drawn here, so it is taken out of raycasts and does not catch pointer input.
Runtime::Text& AddText(Runtime::GameObject& object, float size, const Runtime::Color& color) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetWordWrapping(true);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

LoadingScreenView::Parts LoadingScreenView::Build(std::vector<std::string> tips, std::vector<std::string> launchTips) {
    Parts parts;
    // Fields are set before the components wake up, as a scene's author would have set them.
    Runtime::SceneManager::AwakeDeferral deferral;

    auto& root = Runtime::GameObject::Create("LoadingScreen");
    parts.root = &root;
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<Runtime::CanvasScaler>();
    scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // Like every screen of the game: the whole portrait reference inside the window, whatever its shape.
    scaler.SetScreenMatchMode(Runtime::CanvasScaler::ScreenMatchMode::Expand);
    parts.screen = &root.AddComponent<LoadingScreenObject>();

    // The content is separate from the root because hiding deactivates it; LoadingScreenObject on
    // the root stays active and can show it again.
    auto& content = Runtime::GameObject::Create("Content", &root);
    content.GetTransform().StretchToParent();
    parts.content = &content;
    parts.canvasGroup = &content.AddComponent<Runtime::CanvasGroup>();
    parts.screen->SetLoadingScreenObjects({&content});
    parts.screen->SetCanvasGroup(parts.canvasGroup);

    auto& backdrop = Runtime::GameObject::Create("Backdrop", &content);
    backdrop.GetTransform().StretchToParent();
    backdrop.AddComponent<Runtime::Image>().SetColor(kBackdrop);

    AddText(Child(content, "Title", {0.5f, 0.62f}, {0, 0}, {1000, 220}), 150, Runtime::Color::White())
        .SetText("Spades");

    // The bar: a track, a fill that the slider stretches to the value, and the percentage above.
    auto& bar = Child(content, "LoadingBar", {0.5f, 0.2f}, {0, 0}, {760, 36});
    bar.AddComponent<Runtime::Image>().SetColor(kTrack);
    auto& fillArea = Runtime::GameObject::Create("FillArea", &bar);
    fillArea.GetTransform().StretchToParent();
    auto& fill = Runtime::GameObject::Create("Fill", &fillArea);
    fill.GetTransform().StretchToParent();
    fill.AddComponent<Runtime::Image>().SetColor(kFill);
    auto& slider = bar.AddComponent<Runtime::Slider>();
    // The slider is display only: LoadingScreenLoadingBar sets its value, and the player cannot
    // drag it.
    slider.SetInteractable(false);
    slider.SetFillRect(&fill.GetTransform());
    parts.slider = &slider;
    // Anchored to the middle of the bar's top edge and raised by 50 units; as a child of the bar
    // it disappears when the bar is hidden.
    auto& percent = AddText(Child(bar, "Percent", {0.5f, 1.0f}, {0, 50}, {400, 60}), 44, Runtime::Color::White());
    parts.percentText = &percent;
    parts.loadingBar = &bar.AddComponent<Dovrekant::LoadingScreenLoadingBar>();
    parts.loadingBar->SetLoadingBarSlider(&slider);
    parts.loadingBar->SetLoadingText(&percent);

    auto& tipText =
        AddText(Child(content, "Tip", {0.5f, 0.12f}, {0, 0}, {900, 140}), 40, Runtime::Color(1, 1, 1, 0.8f));
    parts.tips = &tipText.GetGameObject().AddComponent<Dovrekant::TipTextManager>();
    parts.tips->SetTipText(&tipText);
    parts.tips->SetTipList(std::move(tips));

    auto& launchTipObject = Child(content, "LaunchTip", {0.5f, 0.4f}, {0, 0}, {900, 200});
    auto& launchTipText = AddText(launchTipObject, 48, Runtime::Color::White());
    parts.launchTip = &launchTipObject.AddComponent<Spades::LaunchTipTextManager>();
    parts.launchTip->SetTipText(&launchTipText);
    // A canvas group of its own lets the launch tip fade without touching the alpha of the
    // content's group.
    parts.launchTip->SetCanvasGroup(&launchTipObject.AddComponent<Runtime::CanvasGroup>());
    parts.launchTip->SetLaunchTips(std::move(launchTips));
    return parts;
}

}  // namespace Tarnwick::SceneManagement
