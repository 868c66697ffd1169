#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "services/analytics/AnalyticsRecords.h"
#include "services/cloud/IAPIClient.h"

namespace OrrenvaleSDK::Services::Analytics {

// The uploader of the analytics queue: once the cloud client is logged in it posts the queue files one
// by one, each with a fresh record of user properties, and removes each file that the back end took.
// Started by its constructor; runs on the main thread for the life of the process (or of `Stop`).
class DataLogger : public std::enable_shared_from_this<DataLogger> {
public:
    // Appended to the base address, which ends in "/client/", as every path is: no leading slash.
    static constexpr const char* LogEventsPath = "v1/analytics/logEvents";
    static constexpr double LoginPollSeconds = 10.0;
    static constexpr double RetryDelaySeconds = 30.0;
    static constexpr std::size_t InMemoryBatchSize = 100;

    enum class UploadOutcome {
        Accepted,
        // Worth trying again later: no network, a server fault, a refused token, or an answer that
        // does not accept the batch.
        Failed,
        // The back end refused this batch itself; sending it again would be refused again.
        Rejected,
    };

    // Whether the cloud client may upload; the default asks the shared manager.
    using LoginCheck = std::function<bool()>;
    // The "userProperties" of one upload; the default builds them from the manager and the user
    // properties of the installation.
    using UserPropertiesSource = std::function<Runtime::OrderedJson()>;

    // Use Start: the upload loop needs the logger to be owned by a std::shared_ptr.
    static std::shared_ptr<DataLogger> Start(std::shared_ptr<APIClient::IAPIClient> apiClient,
                                             LoginCheck isLoggedIn = {}, UserPropertiesSource userProperties = {});
    ~DataLogger();

    LogEventsRequest CreateRequest(std::vector<std::string> events) const;
    Runtime::Task<UploadOutcome> LogRecords(LogEventsRequest request);
    // Ends the upload loop at its next wait.
    void Stop();

    // The user properties as the manager and the installation give them: the installation context's
    // members (without "attributes"), the custom user properties on top, then "applicationId",
    // "installationId", "userId" and "localTime"; null and blank entries left out.
    static Runtime::OrderedJson DefaultUserProperties();
    // The default login check: the shared manager exists and is logged in.
    static bool ManagerIsLoggedIn();

private:
    DataLogger(std::shared_ptr<APIClient::IAPIClient> apiClient, LoginCheck isLoggedIn,
               UserPropertiesSource userProperties);
    static Runtime::Task<> UploadLoop(std::shared_ptr<DataLogger> self);

    std::shared_ptr<APIClient::IAPIClient> _apiClient;
    LoginCheck _isLoggedIn;
    UserPropertiesSource _userProperties;
    std::shared_ptr<bool> _stopped = std::make_shared<bool>(false);
};

}  // namespace OrrenvaleSDK::Services::Analytics
