#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/util/Guid.h"

namespace Tarnwick {

// The engine vendor's services initialisation failed.
class EngineServicesInitializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The engine vendor's services and analytics, as the game calls them.
class IEngineAnalyticsSdk {
public:
    virtual ~IEngineAnalyticsSdk() = default;

    virtual void SetExternalUserId(const std::string& id) = 0;
    // Completes when the services are ready; fails with EngineServicesInitializationError.
    virtual Runtime::Task<> Initialize(const std::string& environmentName) = 0;
    virtual void StartDataCollection() = 0;
    virtual void StopDataCollection() = 0;
    // May throw.
    virtual void RecordEvent(const std::string& eventName, const ContextPtr& eventParams) = 0;
    virtual std::string AnalyticsUserId() const = 0;
    virtual std::string SessionId() const = 0;
};

// Stands in for the vendor's services on this platform: nothing leaves the device; what the game
// asked for is kept for a look (and for tests). It succeeds unless told to fail.
class StandInEngineAnalyticsSdk final : public IEngineAnalyticsSdk {
public:
    struct RecordedEvent {
        std::string name;
        Context parameters;
    };

    void SetExternalUserId(const std::string& id) override { externalUserId = id; }
    Runtime::Task<> Initialize(const std::string& environmentName) override {
        environment = environmentName;
        if (failInitialization) throw EngineServicesInitializationError("the services could not be reached");
        co_return;
    }
    void StartDataCollection() override { collecting = true; }
    void StopDataCollection() override { collecting = false; }
    void RecordEvent(const std::string& eventName, const ContextPtr& eventParams) override {
        if (!collecting) return;
        events.push_back({eventName, eventParams ? *eventParams : Context()});
    }
    std::string AnalyticsUserId() const override { return userId; }
    std::string SessionId() const override { return sessionId; }

    bool failInitialization = false;
    bool collecting = false;
    std::string environment;
    std::string externalUserId;
    std::string userId = Runtime::Guid::NewGuid().ToString();
    std::string sessionId = Runtime::Guid::NewGuid().ToString();
    std::vector<RecordedEvent> events;
};

}  // namespace Tarnwick
