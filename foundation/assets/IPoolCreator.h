#pragma once

namespace Tarnwick::Dovrekant::Framework {

// Where a pool gets a new object when it has no free one.
template <class T>
class IPoolCreator {
public:
    virtual ~IPoolCreator() = default;
    virtual T* Create() = 0;
};

}  // namespace Tarnwick::Dovrekant::Framework
