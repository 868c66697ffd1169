#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/util/Guid.h"

namespace Tarnwick {

// One parameter of the analytics and crash-reporting SDK: an integer, a floating value or a text.
struct MetricsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

enum class MetricsDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

// The analytics and crash-reporting SDK, as the game calls it.
class IMetricsSdk {
public:
    virtual ~IMetricsSdk() = default;

    virtual Runtime::Task<MetricsDependencyStatus> CheckAndFixDependencies() = 0;
    virtual void SetLogLevelDebug() = 0;
    virtual void EnableAnalyticsCollection() = 0;
    virtual void LogEvent(const std::string& eventName, std::vector<MetricsParameter> parameters) = 0;
    // None when the SDK cannot tell.
    virtual Runtime::Task<std::optional<std::string>> GetAnalyticsInstanceId() = 0;
};

// Stands in for the SDK on this platform: nothing leaves the device; logged events are kept for a
// look (and for tests).
class StandInMetricsSdk final : public IMetricsSdk {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<MetricsParameter> parameters;
    };

    Runtime::Task<MetricsDependencyStatus> CheckAndFixDependencies() override { co_return status; }
    void SetLogLevelDebug() override {}
    void EnableAnalyticsCollection() override { collecting = true; }
    void LogEvent(const std::string& eventName, std::vector<MetricsParameter> parameters) override {
        events.push_back({eventName, std::move(parameters)});
    }
    Runtime::Task<std::optional<std::string>> GetAnalyticsInstanceId() override {
        ++instanceIdRequests;
        co_return instanceId;
    }

    MetricsDependencyStatus status = MetricsDependencyStatus::Available;
    bool collecting = false;
    std::optional<std::string> instanceId = Runtime::Guid::NewGuid().ToString();
    int instanceIdRequests = 0;
    std::vector<LoggedEvent> events;
};

}  // namespace Tarnwick
