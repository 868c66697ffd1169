#pragma once

namespace Tarnwick::Dovrekant::Framework {

// Something that holds a subscription or a resource and lets it go on Dispose.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Tarnwick::Dovrekant::Framework
