#pragma once

#include "runtime/scene/Component.h"

namespace Runtime {

// Clips everything below its object (not its own graphic) to its rectangle on screen. Nested masks
// clip to the common part. A rotated mask clips to its bounds on screen.
class RectMask : public Component {
public:
    ~RectMask() override;

protected:
    void OnAttached() override;

private:
    bool _registered = false;
};

}  // namespace Runtime
