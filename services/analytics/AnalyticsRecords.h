#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonMembers.h"

namespace OrrenvaleSDK::Services::Analytics {

// One event of the cloud analytics stream as it travels: its text form is what the queue files and
// the upload hold. `eventData` is already plain JSON, taken on the main thread, so that nothing the
// game keeps changing is read while a worker writes the text.
struct AnalyticsEvent {
    std::string eventId;
    std::string eventName;
    std::string eventDate;
    std::optional<Runtime::OrderedJson> eventData;
};
RUNTIME_JSON_MEMBERS(AnalyticsEvent, (eventId, "eventId"), (eventName, "eventName"), (eventDate, "eventDate"),
                     (eventData, "eventData"))

// The body of one upload: the events stay strings inside the array (each one an event's full text).
struct LogEventsRequest {
    Runtime::OrderedJson userProperties = Runtime::OrderedJson::object();
    std::vector<std::string> events;
};
RUNTIME_JSON_MEMBERS(LogEventsRequest, (userProperties, "userProperties"), (events, "events"))

// The answer of an upload: only `success` true is an acceptance.
struct LogEventsResponse {
    bool success = false;
};
RUNTIME_JSON_MEMBERS(LogEventsResponse, (success, "success"))

}  // namespace OrrenvaleSDK::Services::Analytics
