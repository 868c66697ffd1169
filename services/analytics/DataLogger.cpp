/*
 * Uploads the queued analytics events in the background, batch files first and events held in
 * memory only when no file waits. Start launches one coroutine that flushes the queue, waits for a
 * login and then repeats passes until the shared stop flag is set. Each batch goes through
 * CreateRequest and LogRecords, whose outcome decides its fate: accepted and refused batches leave
 * the queue, failed ones stay for a later pass. The loop owns a reference to the logger, so Stop
 * is what ends it.
 */
#include "services/analytics/DataLogger.h"

#include <cctype>
#include <fmt/format.h>
#include <utility>

#include "foundation/core/JsonExtensions.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "runtime/io/Files.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/time/WallClock.h"
#include "services/analytics/AnalyticsEventQueue.h"
#include "services/analytics/AnalyticsUtilities.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace OrrenvaleSDK::Services::Analytics {

namespace {

// Null, empty and all-whitespace strings are blank; numbers, booleans and containers are not, so
// 0, false and {} stay. The cast matters because isspace is undefined for negative char values.
bool IsBlank(const Runtime::OrderedJson& value) {
    if (value.is_null()) return true;
    if (!value.is_string()) return false;
    for (const char c : value.get_ref<const std::string&>())
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Waits in scaled frame time, checked once per frame, and ends early once the logger is stopped.
Runtime::Task<> WaitSeconds(double seconds, std::shared_ptr<bool> stopped) {
    // Measured as a difference in scaled time, so if that clock stands still only the stop flag
    // ends the wait.
    const double startedAt = Runtime::Time::Current().ScaledTime();
    Runtime::Task<> wait = Runtime::WaitUntil([startedAt, seconds, stopped] {
        return *stopped || Runtime::Time::Current().ScaledTime() - startedAt >= seconds;
    });
    co_await wait;
}

// The transport gives no HTTP status, so the error code tells a refusal of the batch from a fault
// that may pass: the client's own codes (no network, unreadable answers), a refused token and server
// faults are tried again; every other back-end code is the back end refusing what it was sent.
bool IsRejection(const APIError& error) {
    switch (error.errorCode) {
        case APIErrorCode::NetworkError:
        case APIErrorCode::InternalSDKError:
        case APIErrorCode::UnexpectedResponseFormat:
        case APIErrorCode::AccessDenied:
        case APIErrorCode::InternalServerError:
        case APIErrorCode::InterServiceCommunicationError:
            return false;
        // A code not listed above counts as a refusal, which takes the batch out of the upload for
        // good. A new error code that may pass with time has to be added to the list.
        default:
            return true;
    }
}

}  // namespace

std::shared_ptr<DataLogger> DataLogger::Start(std::shared_ptr<APIClient::IAPIClient> apiClient, LoginCheck isLoggedIn,
                                              UserPropertiesSource userProperties) {
    if (!apiClient) throw std::invalid_argument("DataLogger needs an API client");
    std::shared_ptr<DataLogger> logger(
        new DataLogger(std::move(apiClient), std::move(isLoggedIn), std::move(userProperties)));
    // The loop gets its own shared pointer, which keeps the logger alive across its suspensions
    // even when the caller drops the returned one.
    Runtime::Task<> loop = UploadLoop(logger);
    loop.Forget();
    return logger;
}

// Empty callbacks are replaced by the manager-based defaults, so the upload loop and CreateRequest
// can call both without a check.
DataLogger::DataLogger(std::shared_ptr<APIClient::IAPIClient> apiClient, LoginCheck isLoggedIn,
                       UserPropertiesSource userProperties)
    : _apiClient(std::move(apiClient)),
      _isLoggedIn(isLoggedIn ? std::move(isLoggedIn) : LoginCheck(&DataLogger::ManagerIsLoggedIn)),
      _userProperties(userProperties ? std::move(userProperties) : UserPropertiesSource(&DataLogger::DefaultUserProperties)) {}

DataLogger::~DataLogger() { *_stopped = true; }

// Only sets the flag that the loop and its timed waits share. A request in flight is still awaited
// and its outcome handled before the loop looks at the flag again.
void DataLogger::Stop() { *_stopped = true; }

bool DataLogger::ManagerIsLoggedIn() {
    auto manager = OrrenvaleSDKManager::SharedManager();
    return manager && manager->IsLoggedIn();
}

// Builds the properties in layers, where a later one wins on the same key: installation context,
// then custom properties, then the ids and local time. Blank entries are swept out last, whichever
// layer they came from.
Runtime::OrderedJson DataLogger::DefaultUserProperties() {
    Runtime::OrderedJson properties = Runtime::OrderedJson::object();
    const auto manager = OrrenvaleSDKManager::SharedManager();
    if (manager) {
        if (auto context = manager->InstallationContext()) {
            // The shared (game) settings leave out nulls and defaults: a false "isDebug" and a zero
            // memory size are not sent.
            const Runtime::OrderedJson written = Runtime::JsonSerializer::ToToken(*context, Runtime::JsonProfile::Game);
            if (written.is_object()) properties = written;
        }
    }
    // The custom properties go on top as entries of their own, never as a nested object.
    properties.erase("attributes");
    if (const auto& custom = Utilities::UserProperties::CustomProperties()) {
        const Runtime::OrderedJson attributes = Runtime::JsonAdapter<Tarnwick::Context>::Write(*custom, Runtime::JsonProfile::Plain);
        for (auto it = attributes.begin(); it != attributes.end(); ++it) properties[it.key()] = it.value();
    }
    properties["applicationId"] = manager ? manager->ApplicationId() : std::string();
    properties["installationId"] = Utilities::UserProperties::InstallationId();
    // With no user id the key is still set to null: this overwrites a "userId" from the earlier
    // layers, and the sweep below then removes the entry.
    if (auto userId = Utilities::UserProperties::UserId()) properties["userId"] = *userId;
    else properties["userId"] = nullptr;
    properties["localTime"] = AnalyticsUtilities::ToISO(Runtime::WallClock::Current()->Now());
    // The iterator moves on only when nothing was erased, since erase already returns the
    // following entry; a second step would skip one.
    for (auto it = properties.begin(); it != properties.end();) {
        if (IsBlank(it.value())) it = properties.erase(it);
        else ++it;
    }
    return properties;
}

// The properties are read at upload time, not when the events were logged, so old events travel
// with the user id and local time of the moment they are sent.
LogEventsRequest DataLogger::CreateRequest(std::vector<std::string> events) const {
    LogEventsRequest request;
    request.userProperties = _userProperties();
    request.events = std::move(events);
    return request;
}

Runtime::Task<DataLogger::UploadOutcome> DataLogger::LogRecords(LogEventsRequest request) {
    Runtime::Task<APIResponse<LogEventsResponse>> sending =
        _apiClient->SendRequest<LogEventsResponse>(LogEventsPath, std::move(request), true);
    APIResponse<LogEventsResponse> response = co_await sending;
    if (const auto& error = response.Error()) {
        if (IsRejection(*error)) {
            Runtime::PlatformLog::Error(fmt::format("The back end refused an analytics batch [{}]: {}", error->name,
                                                    error->message));
            co_return UploadOutcome::Rejected;
        }
        co_return UploadOutcome::Failed;
    }
    // An answer without an error but with success false is treated as a passing fault, so the
    // batch is kept and sent again, unlike one refused with an error code.
    if (!response.Result().success) {
        Runtime::PlatformLog::Warning("The back end did not accept an analytics batch (success: false)");
        co_return UploadOutcome::Failed;
    }
    co_return UploadOutcome::Accepted;
}

Runtime::Task<> DataLogger::UploadLoop(std::shared_ptr<DataLogger> self) {
    const std::shared_ptr<bool> stopped = self->_stopped;
    // Flushed before the login wait, so that events gathered so far do not sit in the queue for as
    // long as the player is logged out.
    AnalyticsEventQueue::FlushToDisk();
    while (!*stopped && !self->_isLoggedIn()) {
        Runtime::Task<> poll = WaitSeconds(LoginPollSeconds, stopped);
        co_await poll;
    }
    while (!*stopped) {
        // Files and memory are looked at once per pass; batches written while this pass uploads
        // are picked up by the next.
        const std::vector<std::string> files = AnalyticsEventQueue::ListQueueFiles();
        const AnalyticsEventQueue::InMemorySnapshot inMemory = AnalyticsEventQueue::GetInMemorySnapshot();
        if (!files.empty()) {
            Runtime::PlatformLog::Info("Found files to upload");
            // Tells whether to go on without a pause. An accepted or refused batch sets it, a
            // failed one clears it and ends the pass, and an empty or unreadable file leaves it
            // alone. If A is accepted and B fails, C is not tried: the loop waits
            // RetryDelaySeconds and the next pass starts with B.
            bool success = false;
            for (const std::string& file : files) {
                if (*stopped) break;
                Runtime::PlatformLog::Info("Found file to upload: " + file);
                std::optional<std::vector<std::string>> batch;
                // Keeps a file that could not be read or parsed apart from one that holds an empty
                // array, as both leave no events to send but only the second may be deleted.
                bool unreadable = false;
                auto text = Runtime::Files::TryReadText(file);
                if (text) {
                    try {
                        batch = Runtime::JsonSerializer::Read<std::vector<std::string>>(text.Value(),
                                                                                         Runtime::JsonProfile::Plain, file);
                    } catch (const std::exception& e) {
                        Runtime::PlatformLog::Error(e.what());
                        unreadable = true;
                    }
                } else {
                    Runtime::PlatformLog::Error(text.Error().message);
                    unreadable = true;
                }
                if (batch && !batch->empty()) {
                    Runtime::Task<UploadOutcome> upload = self->LogRecords(self->CreateRequest(std::move(*batch)));
                    // The file stays on disk until the outcome is known, so an upload cut short by
                    // the end of the process loses no events.
                    const UploadOutcome outcome = co_await upload;
                    if (outcome == UploadOutcome::Failed) {
                        success = false;
                        break;
                    }
                    success = true;
                    // A refused batch is kept for a look into the fault, out of the way of the rest.
                    if (outcome == UploadOutcome::Rejected) AnalyticsEventQueue::SetAside(file, "refused by the back end");
                    else {
                        const auto deleted = Runtime::Files::Delete(file);
                        if (!deleted) Runtime::PlatformLog::Error(deleted.Error().message);
                    }
                } else {
                    Runtime::PlatformLog::Error("Unexpected empty file: " + file);
                    // Only a file that holds no events may go; one that does not read may still hold
                    // the player's events.
                    if (unreadable) AnalyticsEventQueue::SetAside(file, "the file does not read as a batch");
                    else if (const auto deleted = Runtime::Files::Delete(file); !deleted)
                        Runtime::PlatformLog::Error(deleted.Error().message);
                }
                // One frame passes between files, so a long backlog is not read and parsed in a
                // single frame.
                Runtime::Task<> nextFrame = Runtime::NextFrame();
                co_await nextFrame;
            }
            if (!success) {
                Runtime::Task<> pause = WaitSeconds(RetryDelaySeconds, stopped);
                co_await pause;
            }
        } else if (!inMemory.entries.empty()) {
            Runtime::PlatformLog::Info("Found in-memory records to upload");
            std::size_t sent = 0;
            while (sent < inMemory.entries.size() && !*stopped) {
                // The last batch takes what is left: with 5 entries and a batch size of 2 the
                // counts are 2, 2 and 1.
                const std::size_t count = std::min(InMemoryBatchSize, inMemory.entries.size() - sent);
                std::vector<std::string> batch(inMemory.entries.begin() + static_cast<std::ptrdiff_t>(sent),
                                               inMemory.entries.begin() + static_cast<std::ptrdiff_t>(sent + count));
                Runtime::Task<UploadOutcome> upload = self->LogRecords(self->CreateRequest(std::move(batch)));
                const UploadOutcome outcome = co_await upload;
                // The unsent entries stay in the queue, and the next pass takes a fresh snapshot
                // of them.
                if (outcome == UploadOutcome::Failed) break;
                // A refused batch held only in memory cannot be kept aside on disk; it is logged and let go.
                sent += count;
                // Clears by sequence number, not by count, because the queue may have dropped old
                // entries during the upload. With firstSequence 100 and 40 sent, everything below
                // 140 goes, and newer entries stay even if some of the 40 were already gone.
                AnalyticsEventQueue::ClearInMemoryQueueBefore(inMemory.firstSequence + sent);
            }
            // Without files there is no pause here; one frame keeps a failing pass from spinning.
            Runtime::Task<> nextFrame = Runtime::NextFrame();
            co_await nextFrame;
        } else {
            Runtime::PlatformLog::Info("No records found. Waiting for queue flush");
            // Nothing suspends between the two empty looks above and the subscription made in this
            // wait, so no flush on the main thread can slip in between unseen.
            Runtime::Task<> flushed = AnalyticsUtilities::WaitForQueueFlush();
            co_await flushed;
        }
    }
}

}  // namespace OrrenvaleSDK::Services::Analytics
