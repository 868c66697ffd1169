#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Context.h"
#include "services/analytics/DataLogger.h"
#include "services/cloud/IAPIClient.h"

namespace OrrenvaleSDK::Services::Analytics {

// The cloud client's analytics stream: events are stamped here, queued to disk by AnalyticsEventQueue
// and uploaded by the DataLogger that the instance owns. The operations are static and usable before
// any instance exists (a frame loop must be running). Main thread only.
class AnalyticsService {
public:
    // Starts the uploader at once.
    explicit AnalyticsService(std::shared_ptr<APIClient::IAPIClient> apiClient, DataLogger::LoginCheck isLoggedIn = {},
                              DataLogger::UserPropertiesSource userProperties = {});
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // `parameters` may be null (the event then has no "eventData"). The parameters are turned into
    // plain JSON here, before the call returns, so that later changes by the caller do not reach the
    // event and no worker reads a dictionary the game is still writing.
    static void LogEvent(std::string_view eventName, const Tarnwick::ContextPtr& parameters);
    static std::string GetEventTimestamp();
    static void FlushQueue();

    const std::shared_ptr<DataLogger>& Logger() const { return _dataLogger; }

private:
    std::shared_ptr<APIClient::IAPIClient> _apiClient;
    std::shared_ptr<DataLogger> _dataLogger;
};

}  // namespace OrrenvaleSDK::Services::Analytics
