#pragma once

namespace Tarnwick::Spades {

// What the rest of the interface asks of the tutorial pointers: whether one is on screen. The tutorial
// registers its pointer manager under this interface in the service locator; without one registered no
// pointer is ever shown.
class IUIPointerManager {
public:
    virtual ~IUIPointerManager() = default;

    // The tutorial pointers shown now (the child pointers a pointer makes are not counted).
    virtual int PointersSpawned() const = 0;
};

}  // namespace Tarnwick::Spades
