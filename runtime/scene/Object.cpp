#include "runtime/scene/Object.h"

#include "runtime/core/CancellationTokenSource.h"

namespace Runtime {

Object::Object() : _life(std::make_shared<Detail::ObjectLife>()) {}

Object::~Object() {
    _life->alive = false;
}

CancellationToken Object::DestroyCancellationToken() const {
    if (!_destroySource) {
        _destroySource = std::make_unique<CancellationTokenSource>();
        if (IsDestroyed()) _destroySource->Cancel();
    }
    return _destroySource->Token();
}

void Object::CancelDestroyToken() {
    if (_destroySource) _destroySource->Cancel();
}

void Destroy(Object& object) {
    if (!object.IsDestroyed()) object.DestroyObject();
}

void Destroy(Object* object) {
    if (object) Destroy(*object);
}

}  // namespace Runtime
