#pragma once

#include <concepts>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/assets/IPoolCreator.h"
#include "foundation/assets/IPoolObject.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Dovrekant::Framework {

// Reusable scene objects (tooltips and the like): showing one costs a dequeue, a move and a reset
// instead of building it again. Free objects wait, reset, under the pool's parent. The pool keeps no
// record of what it handed out and has no upper bound: an empty queue just makes a new object. The
// parent may go before the pool (its screen closed): an object given back after that has nowhere to
// wait and is destroyed. Main thread only.
template <class T>
    requires std::derived_from<T, Runtime::Component> && std::derived_from<T, IPoolObject>
class SceneObjectPool {
public:
    SceneObjectPool(std::shared_ptr<IPoolCreator<T>> creator, Runtime::RectTransform* poolParent, int initCount)
        : _creator(std::move(creator)), _poolParent(poolParent ? &poolParent->GetGameObject() : nullptr),
          _parkedAtRoot(poolParent == nullptr) {
        if (!_creator) throw std::invalid_argument("A scene object pool needs a creator");
        CreateStartObject(initCount);
    }
    virtual ~SceneObjectPool() = default;

    // The oldest free object, else a new one; neither moved nor reset.
    virtual T* GetObject() {
        while (!_freePoolObjects.empty()) {
            Runtime::Ref<T> next = _freePoolObjects.front();
            _freePoolObjects.pop_front();
            // Something else may have destroyed a waiting object (its parent went, say).
            if (next) return next.Get();
        }
        return _creator->Create();
    }
    virtual T* GetObject(Runtime::RectTransform* newParent) {
        T* object = GetObject();
        if (!object) return nullptr;
        object->GetGameObject().GetTransform().SetParent(newParent, true);
        object->ResetState();
        return object;
    }
    virtual void ReturnToPool(T* poolObject) {
        if (!poolObject) return;
        Park(*poolObject);
    }

    std::size_t FreeCount() const { return _freePoolObjects.size(); }

protected:
    virtual void CreateStartObject(int count) {
        _freePoolObjects.clear();
        for (int i = 0; i < count; ++i)
            if (T* object = _creator->Create()) Park(*object);
    }

private:
    void Park(T& object) {
        if (!_parkedAtRoot && !_poolParent) {
            Runtime::Destroy(object.GetGameObject());
            return;
        }
        object.GetGameObject().GetTransform().SetParent(_poolParent ? &_poolParent->GetTransform() : nullptr, true);
        object.ResetState();
        _freePoolObjects.emplace_back(&object);
    }

    std::deque<Runtime::Ref<T>> _freePoolObjects;
    std::shared_ptr<IPoolCreator<T>> _creator;
    // The object whose transform is the pool's parent: a transform lives and goes with its object.
    Runtime::Ref<Runtime::GameObject> _poolParent;
    // Without a parent from the start, free objects wait at the root of the scene.
    bool _parkedAtRoot;
};

}  // namespace Tarnwick::Dovrekant::Framework
