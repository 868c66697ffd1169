#pragma once

#include <stdexcept>
#include <string>

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::GameAsset {

// Put by the asset manager on every instance it creates, so that it learns when the instance goes,
// whoever destroys it (code, a parent, a scene unload).
class InstanceTracker final : public Runtime::Component {
public:
    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    Runtime::Event<InstanceTracker&>& OnDestroyed() { return _onDestroyed; }

protected:
    void OnDestroy() override { _onDestroyed.Invoke(*this); }

private:
    std::string _key;
    Runtime::Event<InstanceTracker&> _onDestroyed;
};

// A loaded asset that cannot serve as what was asked for.
class ConversionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tarnwick::GameAsset
