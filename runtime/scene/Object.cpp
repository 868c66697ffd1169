#include "runtime/scene/Object.h"

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/MainThreadCheck.h"

namespace Runtime {

Object::Object() : _life(std::make_shared<Detail::ObjectLife>()) {}

Object::~Object() {
    _life->alive = false;
    // Normally done when it was destroyed; an object freed without that must not leave coroutines
    // that could resume into its memory.
    AbandonOwnedTasks();
}

CancellationToken Object::DestroyCancellationToken() const {
    if (!_destroySource) {
        _destroySource = std::make_unique<CancellationTokenSource>();
        if (IsDestroyed()) _destroySource->Cancel();
    }
    return _destroySource->Token();
}

void Object::EndOwnedWork() {
    if (_destroySource) _destroySource->Cancel();
    AbandonOwnedTasks();
}

void Destroy(Object& object) {
    RequireMainThread("A scene object");
    if (!object.IsDestroyed()) object.DestroyObject();
}

void Destroy(Object* object) {
    if (object) Destroy(*object);
}

}  // namespace Runtime
