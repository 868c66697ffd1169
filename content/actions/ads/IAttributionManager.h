#pragma once

#include <map>
#include <string>

namespace Tarnwick::Actions {

// The install-attribution SDK as the game's actions report to it: one named event with its parameters.
// The attribution wrapper queues events until its SDK has started, so a caller never waits. The launch
// registers the attribution wrapper under this interface.
class IAttributionManager {
public:
    virtual ~IAttributionManager() = default;

    virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) = 0;
};

// The attribution of a game without the SDK: events go nowhere.
class NoAttributionManager final : public IAttributionManager {
public:
    void SendEvent(const std::string&, const std::map<std::string, std::string>&) override {}
};

}  // namespace Tarnwick::Actions
