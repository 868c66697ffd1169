#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"

namespace TransformExtensions {

namespace Detail {
template <class T>
T* FindFirstChildComponent(const Runtime::GameObject& node) {
    if (T* found = node.GetComponent<T>()) return found;
    for (Runtime::GameObject* child : node.Children())
        if (T* found = FindFirstChildComponent<T>(*child)) return found;
    return nullptr;
}
}  // namespace Detail

// The first component T in the tree under `t`, `t` itself first, then each child's whole subtree in
// child order (pre-order, inactive objects included); null when the tree holds none.
template <class T>
T* FindFirstChildComponent(const Runtime::RectTransform& t) {
    return Detail::FindFirstChildComponent<T>(t.GetGameObject());
}

}  // namespace TransformExtensions
