#include "ui/pointer/PointerTemplates.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "ui/pointer/AttentionVfxCircle.h"
#include "ui/pointer/PointerHand.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::PointerTemplates {

namespace {

// The hand is a finger over a palm, its pivot at the fingertip so that placing it puts the tip there.
constexpr Runtime::Vector2 HandSize{110, 170};

void AddShape(Runtime::GameObject& parent, const char* name, Runtime::Vector2 position, Runtime::Vector2 size,
              float radius, Runtime::Color color) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(radius));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
}

}  // namespace

void BuildHandPointer(Runtime::GameObject& root, bool onOwnLayer) {
    auto& transform = root.GetTransform();
    transform.SetSizeDelta(HandSize);
    transform.SetPivot({0.5f, 1});
    if (onOwnLayer) {
        auto& canvas = root.AddComponent<Runtime::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName(UIPointerController::SortingLayer);
        // Over the dim and over what a tutorial lifts above it.
        canvas.SetSortingOrder(UIPointerController::HandSortingOrder);
    }
    auto& group = root.AddComponent<Runtime::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    const Runtime::Color skin(0.98f, 0.86f, 0.72f);
    // Positions are from the hand's centre; the fingertip is at its top edge.
    AddShape(root, "Palm", {0, -45}, {110, 80}, 30, skin);
    AddShape(root, "Finger", {0, 30}, {34, 110}, 16, skin);
    root.AddComponent<PointerHand>();
}

void BuildAttentionVfxCircle(Runtime::GameObject& root) {
    root.AddComponent<AttentionVfxCircle>();
    root.SetActive(false);
}

void RegisterPointerTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(HandPointerId, [](Runtime::GameObject& root) { BuildHandPointer(root, true); });
    registry.Register(HandPointerAnyLayerId, [](Runtime::GameObject& root) { BuildHandPointer(root, false); });
    registry.Register(AttentionVfxCircleId, BuildAttentionVfxCircle);
}

}  // namespace Tarnwick::PointerTemplates
