#include "services/cloud/player/PlayerNameSource.h"

#include <memory>
#include <utility>

#include "runtime/json/JsonSerializer.h"
#include "runtime/store/KeyValueStore.h"
#include "services/cloud/CloudLogRedaction.h"
#include "services/cloud/EngineAPIClient.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "services/cloud/player/PlayerDataService.h"

namespace OrrenvaleSDK::Services::PlayerData {

namespace {

using Tarnwick::Actions::PlayerNameChangeAnswer;

PlayerNameChangeAnswer KeptOnTheDevice(const std::string& name) {
    PlayerNameSource::KeepLocally(name);
    PlayerNameChangeAnswer answer;
    answer.resultSaysSuccess = true;
    answer.hasResult = true;
    return answer;
}

// The answer holds the back end's own texts (an error's name and message, a nested cause), which may
// quote what was sent; it is redacted like every line of the cloud client before anybody logs it.
std::string LoggableJson(const APIResponse<BasicSuccessResponse>& response) {
    const std::string json =
        Runtime::JsonSerializer::Write(response, Runtime::JsonProfile::Plain, Runtime::JsonFormat::Indented);
    return APIClient::CloudLogRedaction::Redact(json);
}

// Free, over the shared service: the source may be gone from the container when the answer comes.
Runtime::Task<PlayerNameChangeAnswer> SendName(std::shared_ptr<PlayerDataService> playerData, std::string name) {
    auto sending = playerData->SetPlayerName(name);
    APIResponse<BasicSuccessResponse> response = co_await sending;
    PlayerNameChangeAnswer answer;
    answer.hasResult = response.HasResult();
    answer.resultSaysSuccess = !response.Error() && response.HasResult() && response.Result().success;
    if (response.Error()) answer.errorCode = static_cast<std::int32_t>(response.Error()->errorCode);
    answer.loggableResponse = LoggableJson(response);
    if (answer.resultSaysSuccess) PlayerNameSource::KeepLocally(name);
    co_return answer;
}

}  // namespace

std::optional<std::string> PlayerNameSource::PlayerName() const {
    if (auto cloud = OrrenvaleSDKManager::SharedManager(); cloud && cloud->PlayerData) {
        const std::optional<std::string>& name = cloud->PlayerData->GetPlayerProfile().playerName;
        if (name && !name->empty() && *name != PlayerDataService::DefaultPlayerName) return name;
    }
    return LocalName();
}

Runtime::Task<PlayerNameChangeAnswer> PlayerNameSource::SetPlayerName(std::string name) {
    auto cloud = OrrenvaleSDKManager::SharedManager();
    if (!cloud || !cloud->PlayerData || !NamesBackEnd(*cloud)) co_return KeptOnTheDevice(name);
    auto sending = SendName(cloud->PlayerData, std::move(name));
    PlayerNameChangeAnswer answer = co_await sending;
    co_return answer;
}

bool PlayerNameSource::NamesBackEnd(const OrrenvaleSDKManager& cloud) {
    auto client = std::dynamic_pointer_cast<APIClient::EngineAPIClient>(cloud.ApiClient());
    // Another client (a tool's or a test's own transport) is a back end of its own.
    if (!client) return cloud.ApiClient() != nullptr;
    const std::string& address = client->BaseUri();
    return !address.empty() && address.find(".invalid/") == std::string::npos;
}

std::optional<std::string> PlayerNameSource::LocalName() {
    if (!Runtime::KeyValueStore::HasShared()) return std::nullopt;
    std::string name = Runtime::KeyValueStore::Shared().GetString(LocalNameKey);
    if (name.empty()) return std::nullopt;
    return name;
}

void PlayerNameSource::KeepLocally(const std::string& name) {
    if (!Runtime::KeyValueStore::HasShared()) return;
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(LocalNameKey, name);
    store.Save();
}

}  // namespace OrrenvaleSDK::Services::PlayerData
