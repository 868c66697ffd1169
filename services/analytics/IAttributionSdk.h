#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/util/Guid.h"

namespace Tarnwick {

using TextParameters = std::map<std::string, std::string>;

// The install-attribution SDK and its ad-revenue module, as the game calls them.
class IAttributionSdk {
public:
    // Lets an implementation be destroyed through a pointer to the interface.
    virtual ~IAttributionSdk() = default;

    virtual void SetDebugLogging(bool on) = 0;
    virtual void Initialize(const std::string& developerKey, const std::optional<std::string>& appStoreId) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void Start() = 0;
    // The SDK answers through the callbacks object of that name.
    virtual void RequestConversionData(const std::string& callbacksObjectName) = 0;
    virtual void SendEvent(const std::string& eventName, const std::optional<TextParameters>& parameters) = 0;
    // May throw.
    virtual std::string GetAttributionId() = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, const std::string& mediationNetwork,
                              double revenue, const std::string& currency, const Context& additionalParameters) = 0;
};

// Stands in for the SDK on this platform: nothing leaves the device and no conversion data arrives
// on its own; what the game sent is kept for a look (and for tests).
class StandInAttributionSdk final : public IAttributionSdk {
public:
    // One LogAdRevenue call. That method fills it by position, so the field order must match its
    // initialiser; swapping the two leading strings would still compile.
    struct Revenue {
        std::string network;
        std::string mediation;
        double amount = 0;
        std::string currency;
        Context parameters;
    };

    void SetDebugLogging(bool on) override { debugLogging = on; }
    void Initialize(const std::string& key, const std::optional<std::string>& appId) override {
        developerKey = key;
        appStoreId = appId;
    }
    void StartAdRevenue() override { adRevenueStarted = true; }
    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    void Start() override { started = true; }
    // Only the name is noted and no callback is made. Repeated requests for one object each add an
    // entry.
    void RequestConversionData(const std::string& objectName) override { conversionRequests.push_back(objectName); }
    void SendEvent(const std::string& eventName, const std::optional<TextParameters>& parameters) override {
        events.emplace_back(eventName, parameters);
    }
    std::string GetAttributionId() override {
        // Lets a caller's handling of the interface's "may throw" be exercised by setting
        // failAttributionId.
        if (failAttributionId) throw std::runtime_error("the attribution id is not available");
        return attributionId;
    }
    void LogAdRevenue(const std::string& network, const std::string& mediation, double amount,
                      const std::string& currency, const Context& parameters) override {
        revenues.push_back({network, mediation, amount, currency, parameters});
    }

    bool debugLogging = false;
    bool adRevenueStarted = false;
    // Set by Start alone; Initialize does not touch it.
    bool started = false;
    bool failAttributionId = false;
    std::string developerKey;
    std::optional<std::string> appStoreId;
    std::string customerUserId;
    std::string attributionId = Runtime::Guid::NewGuid().ToString();
    // This list and the two below grow for the life of the object, as no method here empties them.
    std::vector<std::string> conversionRequests;
    std::vector<std::pair<std::string, std::optional<TextParameters>>> events;
    std::vector<Revenue> revenues;
};

}  // namespace Tarnwick
