/*
 * Builds the loading overlay's object tree in code and registers that builder under a template id.
 * BuildLoadingOverlay creates the canvas, the dim and an object for the widget, which
 * BuildLoadingWidget fills in; the manager then receives the canvas object and its group. Creation
 * order matters among siblings, because later ones draw over earlier ones.
 */
#include "ui/loading/LoadingTemplates.h"

#include <memory>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/Text.h"
#include "ui/loading/LoadingWidget.h"
#include "ui/loading/LoadingWidgetManager.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::LoadingTemplates {

namespace {

// Above whatever else draws on the topmost layer.
constexpr int OverlaySortingOrder = 1000;

// Creates a square child with an image that ignores touches, leaving sprite and colour to the
// caller.
Runtime::Image& AddImage(Runtime::GameObject& parent, const char* name, float size) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta({size, size});
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

LoadingWidget& BuildLoadingWidget(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({RingDiameter, RingDiameter});

    auto& ring = AddImage(root, "Ring", RingDiameter);
    ring.SetSprite(Runtime::ShapeTextures::Circle(RingDiameter, RingWidth));
    ring.SetColor(UiPalette::Accent);
    ring.SetType(Runtime::Image::Type::Filled);
    ring.SetFillMethod(Runtime::Image::FillMethod::Radial360);
    ring.SetFillOrigin(Runtime::Image::FillOrigin::Top);
    // At 0.75 the ring covers 270 of 360 degrees, leaving a quarter open.
    ring.SetFillAmount(RingArc);

    // Created after the ring and before the centre, so it lies behind the suit.
    auto& disc = AddImage(root, "Disc", DiscDiameter);
    disc.SetSprite(Runtime::ShapeTextures::Circle(DiscDiameter));
    disc.SetColor(UiPalette::PanelLight);

    auto& center = AddImage(root, "Center", IconSize);
    // Keeps a suit picture that is not square from being stretched to the square centre.
    center.SetPreserveAspect(true);
    auto& glyphObject = Runtime::GameObject::Create("Glyph", &center.GetGameObject());
    // As a child filling the centre, the glyph follows the scale that the widget animates on the
    // centre image.
    glyphObject.GetTransform().StretchToParent();
    auto& glyph = glyphObject.AddComponent<Runtime::Text>();
    glyph.SetFontSize(UiPalette::BigNumberSize);
    glyph.SetFontStyle(Runtime::FontStyle::Bold);
    glyph.SetAlignment(Runtime::TextAlignment::Center);
    glyph.SetRaycastTarget(false);

    auto& widget = root.AddComponent<LoadingWidget>();
    widget.rotatingImage = &ring;
    // A straight line from (0, 0) to (1, 1) gives constant speed, so there is no visible hitch
    // where one turn meets the next.
    widget.rotatingCurve = std::make_shared<const Runtime::AnimationCurve>(Runtime::AnimationCurve::Linear(0, 0, 1, 1));
    widget.rotationSpeed = RotationSpeed;
    widget.centerImage = &center;
    widget.centerGlyph = &glyph;
    return widget;
}

LoadingWidgetManager& BuildLoadingOverlay(Runtime::GameObject& root) {
    auto& canvasObject = Runtime::GameObject::Create("Canvas", &root);
    auto& canvas = canvasObject.AddComponent<Runtime::Canvas>();
    // Takes the last name in the list as the topmost layer; the sorting order then decides among
    // canvases on that same layer.
    canvas.SetSortingLayerName(Runtime::SortingLayers::Names().back());
    canvas.SetSortingOrder(OverlaySortingOrder);
    ScreenFit::AddScaler(canvasObject);
    auto& group = canvasObject.AddComponent<Runtime::CanvasGroup>();
    group.SetAlpha(0);

    // Comes before the widget under the same canvas, so the dim covers the game but not the
    // spinning ring.
    auto& dimObject = Runtime::GameObject::Create("Dim", &canvasObject);
    dimObject.GetTransform().StretchToParent();
    auto& dim = dimObject.AddComponent<Runtime::Image>();
    dim.SetColor(UiPalette::Overlay);
    // The dim takes every touch: nothing below reacts while the game waits.
    dim.SetRaycastTarget(true);

    BuildLoadingWidget(Runtime::GameObject::Create("LoadingWidget", &canvasObject));
    // Only the canvas object is switched off. The manager goes on the root above it and so stays
    // active, able to switch the canvas on through the reference it is given below.
    canvasObject.SetActive(false);

    auto& manager = root.AddComponent<LoadingWidgetManager>();
    // The group and the object are passed separately: one controls the overlay's opacity, the
    // other whether it is active at all.
    manager.SetMainCanvasGroup(&group);
    manager.SetCanvas(&canvasObject);
    return manager;
}

void RegisterLoadingTemplates(Runtime::TemplateRegistry& registry) {
    // Stores a builder, not a finished overlay, so nothing is created at registration. The lambda
    // captures nothing and drops the returned manager reference.
    registry.Register(LoadingWidgetId, [](Runtime::GameObject& root) { BuildLoadingOverlay(root); });
}

}  // namespace Tarnwick::Spades::LoadingTemplates
