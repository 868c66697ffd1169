#pragma once

#include <memory>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/TaskOwner.h"

namespace Runtime {

class CancellationTokenSource;

namespace Detail {
// Outlives its object, so that handles can tell that it is gone.
struct ObjectLife {
    bool alive = true;
};
}  // namespace Detail

// What scene objects and components have in common: they can be destroyed, and everything that
// depends on them can learn that they were; their coroutines end with them (see TaskOwner). Main
// thread only.
class Object : public TaskOwner {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment Destroy is called, although the memory stays until the end of the frame.
    bool IsDestroyed() const { return !_life->alive; }
    // Cancelled when the object is destroyed (already cancelled if it is).
    CancellationToken DestroyCancellationToken() const;

    // For handles (Ref).
    std::shared_ptr<const Detail::ObjectLife> Life() const { return _life; }

protected:
    Object();
    void MarkDestroyed() { _life->alive = false; }
    // Cancels the destruction token, then destroys every coroutine of this object that is waiting.
    void EndOwnedWork();

private:
    friend void Destroy(Object& object);
    // Marks the object destroyed and runs its destruction callbacks; removal waits for the frame's end.
    virtual void DestroyObject() = 0;

    std::shared_ptr<Detail::ObjectLife> _life;
    mutable std::unique_ptr<CancellationTokenSource> _destroySource;
};

// Marks the object (with a scene object, its whole subtree) destroyed at once: it stops updating,
// OnDisable and OnDestroy run, destruction tokens are cancelled. It is removed at the end of the
// frame. Destroying something already destroyed does nothing.
void Destroy(Object& object);
void Destroy(Object* object);

}  // namespace Runtime
