/*
 * Stamps each game event with an id and the time of the call, then hands it to the queue; the
 * instance itself only governs how long uploading runs. LogEvent and FlushQueue use no instance
 * state, so events reach AnalyticsEventQueue whether or not an uploader exists.
 */
#include "services/analytics/AnalyticsService.h"

#include <string>
#include <utility>

#include "foundation/core/JsonExtensions.h"
#include "runtime/time/WallClock.h"
#include "runtime/util/Guid.h"
#include "services/analytics/AnalyticsEventQueue.h"
#include "services/analytics/AnalyticsUtilities.h"

namespace OrrenvaleSDK::Services::Analytics {

AnalyticsService::AnalyticsService(std::shared_ptr<APIClient::IAPIClient> apiClient, DataLogger::LoginCheck isLoggedIn,
                                   DataLogger::UserPropertiesSource userProperties)
    : _apiClient(std::move(apiClient)),
      _dataLogger(DataLogger::Start(_apiClient, std::move(isLoggedIn), std::move(userProperties))) {}

// Stop is needed because the upload loop holds its own shared pointer to the logger: letting go of
// _dataLogger here would not end it. An upload already under way is not cut off.
AnalyticsService::~AnalyticsService() {
    if (_dataLogger) _dataLogger->Stop();
}

void AnalyticsService::LogEvent(std::string_view eventName, const Tarnwick::ContextPtr& parameters) {
    AnalyticsEvent event;
    event.eventId = Runtime::Guid::NewGuid().ToString();
    event.eventName = std::string(eventName);
    event.eventDate = GetEventTimestamp();
    if (parameters)
        event.eventData = Runtime::JsonAdapter<Tarnwick::Context>::Write(*parameters, Runtime::JsonProfile::Game);
    AnalyticsEventQueue::Add(std::move(event));
}

std::string AnalyticsService::GetEventTimestamp() {
    return AnalyticsUtilities::ToISO(Runtime::WallClock::Current()->UtcNow());
}

void AnalyticsService::FlushQueue() { AnalyticsEventQueue::FlushToDisk(); }

}  // namespace OrrenvaleSDK::Services::Analytics
