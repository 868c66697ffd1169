#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "runtime/scene/Object.h"

namespace Runtime {

// A non-owning handle to a scene object or component that reads as null once it is destroyed (from
// the Destroy call on, not only after its removal). Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object) _life = object->Life();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : _object(other.Get()) {
        if (_object) _life = _object->Life();
    }

    T* Get() const { return _life && _life->alive ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() {
        _object = nullptr;
        _life.reset();
    }

    // A handle of another type to the same object, null when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) throw std::logic_error("Use of a reference to a destroyed or missing object");
        return *object;
    }

    T* _object = nullptr;
    std::shared_ptr<const Detail::ObjectLife> _life;
};

}  // namespace Runtime
