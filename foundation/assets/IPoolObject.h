#pragma once

namespace Tarnwick::Dovrekant::Framework {

// An object a pool hands out again: ResetState brings it back to how it looked when first made.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void ResetState() = 0;
};

}  // namespace Tarnwick::Dovrekant::Framework
