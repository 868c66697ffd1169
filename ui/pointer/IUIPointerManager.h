#pragma once

#include <memory>

#include "runtime/math/Vector3.h"

namespace Runtime {
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick {
class UIPointerController;
}

namespace Tarnwick::Spades {

// The tutorial's pointing hands and the dim behind them, as the rest of the interface asks for them. The
// onboarding registers its one pointer manager under this interface in the service locator; without one
// registered no pointer is ever shown and nothing is lifted.
class IUIPointerManager {
public:
    virtual ~IUIPointerManager() = default;

    // The tutorial pointers shown now (the child pointers a pointer makes are not counted).
    virtual int PointersSpawned() const = 0;

    // A counted pointer above everything, at `position` in the manager's own space; with the overlay the
    // rest of the screen dims. The caller owns it and dismisses it when its step is done; a pointer
    // destroyed undismissed is dismissed then.
    virtual std::unique_ptr<UIPointerController> SpawnPointer(Runtime::Vector3 position, bool overlayEnabled) = 0;
    // An uncounted pointer under `parent`, drawn in whatever layer the parent draws, without the overlay.
    virtual std::unique_ptr<UIPointerController> SpawnPointerAnywhere(Runtime::Vector3 position,
                                                                      Runtime::RectTransform& parent) = 0;

    // Lifts `object` above the overlay at `sortingOrder`, and puts it back where it was. A missing object
    // is ignored.
    virtual void HighlightObject(Runtime::GameObject* object, int sortingOrder) = 0;
    virtual void DeHighlightObject(Runtime::GameObject* object) = 0;
    // Takes away the canvas (and the touch raycaster) that lifting gave the object.
    virtual void StripObject(Runtime::GameObject* object) = 0;
};

}  // namespace Tarnwick::Spades
