#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick {

// The pointing hand and its attention ring as templates: "Widget.HandPointer" draws on the hand-pointer
// layer above everything, "Widget.HandPointerAnyLayer" in whatever layer its parent draws, and
// "Widget.AttentionVfxCircle" is the ring. The pointer controller builds its widgets with the same
// builders.
namespace PointerTemplates {

inline constexpr const char* HandPointerId = "Widget.HandPointer";
inline constexpr const char* HandPointerAnyLayerId = "Widget.HandPointerAnyLayer";
inline constexpr const char* AttentionVfxCircleId = "Widget.AttentionVfxCircle";

// `onOwnLayer`: the hand gets a canvas of its own on the hand-pointer layer.
void BuildHandPointer(Runtime::GameObject& root, bool onOwnLayer);
void BuildAttentionVfxCircle(Runtime::GameObject& root);

void RegisterPointerTemplates(Runtime::TemplateRegistry& registry);

}  // namespace PointerTemplates

}  // namespace Tarnwick
