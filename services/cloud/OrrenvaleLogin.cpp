/*
 * Links the configuration store's joined-experiment event to the game's notifications, then starts
 * the cloud login in the background. RunInternal takes the manager from GameSystems and lets
 * LoginTask go with Forget, so the step completes without awaiting the answer. The subscription
 * lives in process-wide state and so outlasts the step. LoginTask turns an unsuccessful response
 * into an exception whose text has gone through the log redaction.
 */
#include "services/cloud/OrrenvaleLogin.h"

#include <stdexcept>
#include <vector>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Subscription.h"
#include "services/cloud/CloudLogRedaction.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::SceneManagement::Loading::Steps {

namespace {

using OrrenvaleSDK::Services::Configuration::ExperimentCohortReference;

// Absent fields are posted as empty strings, so an observer finds all five keys but cannot tell a
// missing value from an empty one.
void PostCohortJoined(const ExperimentCohortReference& cohort) {
    ContextPtr data = MakeContext();
    data->Set("cohortId", cohort.cohortId.value_or(std::string()));
    data->Set("cohortName", cohort.cohortName.value_or(std::string()));
    data->Set("experimentId", cohort.experimentId.value_or(std::string()));
    data->Set("experimentName", cohort.experimentName.value_or(std::string()));
    data->Set("joinDate", cohort.joinDate.value_or(std::string()));
    NotificationManager::Post(nullptr, OrrenvaleLogin::TestCohortJoined, std::move(data));
}

// The subscriptions stay for the rest of the process, as the handler does.
struct CohortState {
    static constexpr std::string_view Name = "OrrenvaleLogin";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::vector<Runtime::Subscription> subscriptions;
};

std::vector<Runtime::Subscription>& CohortSubscriptions() { return ProcessState::Of<CohortState>().subscriptions; }

}  // namespace

Runtime::Task<> OrrenvaleLogin::RunInternal(Runtime::CancellationToken) {
    auto manager = GameSystems::Get<OrrenvaleSDK::OrrenvaleSDKManager>();
    if (!manager->ConfigurationService)
        throw std::logic_error("OrrenvaleLogin: the cloud client's manager has no configuration service");
    // Subscribed before the login starts, since the login's answer is merged into this store and a
    // cohort joined by it would otherwise find no handler.
    CohortSubscriptions().push_back(manager->ConfigurationService->OnJoinedExperiment().Subscribe(&PostCohortJoined));
    LoginTask(manager).Forget();
    co_return;
}

Runtime::Task<> OrrenvaleLogin::LoginTask(std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager> manager) {
    auto login = manager->Login();
    OrrenvaleSDK::APIResponse<bool> response = co_await login;
    if (response.Result() && !response.Error()) co_return;
    // A false result without an error ends here too and is reported as "null".
    const std::string error = response.Error() ? JsonExtensions::ToJsonPretty(*response.Error()) : std::string("null");
    throw std::runtime_error(
        OrrenvaleSDK::APIClient::CloudLogRedaction::Redact("Orrenvale login failed. Error: " + error));
}

}  // namespace Tarnwick::SceneManagement::Loading::Steps
