/*
 * Holds the shared rules for fitting screens to the window: the scaler settings, moving an
 * object's anchors to the top or bottom edge, and the bars beside the portrait column. All three
 * work in units of `ReferenceResolution`, so pinning and bars rely on a canvas scaled by
 * `Configure`.
 */
#include "ui/screen/ScreenFit.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades::ScreenFit {

void Configure(Runtime::CanvasScaler& scaler) {
    scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(ReferenceResolution);
    scaler.SetScreenMatchMode(Runtime::CanvasScaler::ScreenMatchMode::Expand);
}

Runtime::CanvasScaler& AddScaler(Runtime::GameObject& canvasRoot) {
    auto& scaler = canvasRoot.GetOrAddComponent<Runtime::CanvasScaler>();
    Configure(scaler);
    return scaler;
}

void PinToEdge(Runtime::RectTransform& transform, Edge edge) {
    const float anchorY = edge == Edge::Top ? 1.0f : 0.0f;
    // The distance from the present anchor to the edge on the reference canvas. Pinning to the top
    // from an anchor of 0.5 gives 0.5 * 1920 = 960, so an object at y 800 moves to -160 and looks
    // unchanged at the reference height.
    const float fromMiddle = (anchorY - transform.AnchorMin().y) * ReferenceResolution.y;
    const Runtime::Vector2 at = transform.AnchoredPosition();
    transform.SetAnchors({transform.AnchorMin().x, anchorY}, {transform.AnchorMax().x, anchorY});
    transform.SetAnchoredPosition({at.x, at.y - fromMiddle});
}

Runtime::GameObject& BuildSideBars(Runtime::GameObject& canvasRoot, Runtime::Color colour,
                                   const std::string& sortingLayer, int sortingOrder) {
    auto& bars = Runtime::GameObject::Create("SideBars", &canvasRoot);
    bars.GetTransform().StretchToParent();
    auto& canvas = bars.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(sortingLayer);
    canvas.SetSortingOrder(sortingOrder);
    const float half = ReferenceResolution.x / 2;
    for (const bool left : {true, false}) {
        auto& bar = Runtime::GameObject::Create(left ? "LeftBar" : "RightBar", &bars);
        auto& t = bar.GetTransform();
        // From the window's edge to the column's: no width at all on a window as narrow as the layout.
        t.SetAnchors({left ? 0.0f : 0.5f, 0}, {left ? 0.5f : 1.0f, 1});
        t.SetPivot({0.5f, 0.5f});
        // Each bar spans half the canvas less 540, half the reference width. On a canvas 1920 wide
        // the left bar covers 0 to 420 and the right one 1500 to 1920.
        t.SetOffsetMin({left ? 0 : half, 0});
        t.SetOffsetMax({left ? -half : 0, 0});
        auto& image = bar.AddComponent<Runtime::Image>();
        image.SetColor(colour);
        image.SetRaycastTarget(false);
    }
    return bars;
}

}  // namespace Tarnwick::Spades::ScreenFit
