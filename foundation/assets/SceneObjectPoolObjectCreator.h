#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/assets/IPoolCreator.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Dovrekant::Framework {

// Makes a pool's objects from a template already in memory (one the asset manager loaded, say): each
// is a fresh clone at the root of the active scene, not tracked by the asset manager.
template <class T>
class SceneObjectPoolObjectCreator final : public IPoolCreator<T> {
public:
    explicit SceneObjectPoolObjectCreator(std::shared_ptr<const Runtime::SceneTemplate> baseObject)
        : _baseObject(std::move(baseObject)) {
        if (!_baseObject) throw std::invalid_argument("A pool object creator needs a template");
    }

    // A template without a T is a programming error: the clone is destroyed and the call throws.
    T* Create() override {
        Runtime::GameObject& clone = _baseObject->Instantiate(nullptr);
        if (T* object = clone.GetComponent<T>()) return object;
        Runtime::Destroy(&clone);
        throw std::logic_error("The pool template '" + _baseObject->TemplateId() +
                               "' has no component of the pooled type");
    }

private:
    std::shared_ptr<const Runtime::SceneTemplate> _baseObject;
};

}  // namespace Tarnwick::Dovrekant::Framework
