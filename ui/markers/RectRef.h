#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick {

// A UI rectangle held through its object, so that it reads as null once that object is destroyed.
class RectRef {
public:
    RectRef() = default;
    RectRef(std::nullptr_t) {}
    RectRef(Runtime::RectTransform* rect) : _object(rect ? &rect->GetGameObject() : nullptr) {}
    Runtime::RectTransform* Get() const {
        Runtime::GameObject* object = _object.Get();
        return object ? &object->GetTransform() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    Runtime::RectTransform* operator->() const { return &_object->GetTransform(); }

private:
    Runtime::Ref<Runtime::GameObject> _object;
};

}  // namespace Tarnwick
