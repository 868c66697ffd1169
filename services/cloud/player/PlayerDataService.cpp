/*
 * Sends the three player-data calls and folds their answers into one shared in-memory profile.
 * Each public call hands copies of the client and profile pointers to a free coroutine, which
 * awaits the envelope, updates the profile if the envelope carries a usable result, and returns
 * the envelope unchanged. The login's profile takes a separate, synchronous path through
 * UpdatePlayerData.
 */
#include "services/cloud/player/PlayerDataService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace OrrenvaleSDK::Services::PlayerData {

namespace {

std::string PathOf(std::string_view call) { return std::string(PlayerDataService::BasePath) + std::string(call); }

// The calls are free coroutines over shared state: a member coroutine would hold a `this` that the
// service's owner may destroy while the answer is on its way.
Runtime::Task<APIResponse<BasicSuccessResponse>> SetPlayerNameAsync(std::shared_ptr<APIClient::IAPIClient> client,
                                                                    std::shared_ptr<PlayerProfile> profile,
                                                                    std::string name) {
    // The request gets a copy of the name, because the original is still needed after the await to
    // update the local profile.
    SetPlayerNameRequest request{name};
    auto sending = client->SendRequest<BasicSuccessResponse>(PathOf("setName"), std::move(request), false);
    APIResponse<BasicSuccessResponse> response = co_await sending;
    if (!response.Error() && response.HasResult() && response.Result().success) profile->playerName = std::move(name);
    co_return response;
}

Runtime::Task<APIResponse<PlayerProfileBase>> FetchPlayerNameAsync(std::shared_ptr<APIClient::IAPIClient> client,
                                                                   std::shared_ptr<PlayerProfile> profile) {
    auto sending = client->SendRequest<PlayerProfileBase>(PathOf("getName"), nullptr, false);
    APIResponse<PlayerProfileBase> response = co_await sending;
    // This copies the optional itself, so a result without a name also clears the local one, the
    // "Player" default included.
    if (!response.Error() && response.HasResult()) profile->playerName = response.Result().playerName;
    co_return response;
}

Runtime::Task<APIResponse<PlayerProfile>> FetchPlayerDataAsync(std::shared_ptr<APIClient::IAPIClient> client,
                                                               std::shared_ptr<PlayerProfile> profile) {
    auto sending = client->SendRequest<PlayerProfile>(PathOf("getData"), nullptr, false);
    APIResponse<PlayerProfile> response = co_await sending;
    // Unlike the name fetch, this replaces the document too, so a result without one drops the
    // document held before.
    if (!response.Error() && response.HasResult()) *profile = response.Result();
    co_return response;
}

}  // namespace

PlayerDataService::PlayerDataService(std::shared_ptr<APIClient::IAPIClient> apiClient)
    : _apiClient(std::move(apiClient)), _profile(std::make_shared<PlayerProfile>()) {
    // The check reads the member, since the parameter has already been moved from.
    if (!_apiClient) throw std::invalid_argument("PlayerDataService needs the cloud API client");
    _profile->playerName = std::string(DefaultPlayerName);
}

void PlayerDataService::UpdatePlayerData(const Runtime::OrderedJson& loginProfile) {
    if (loginProfile.is_null()) return;
    try {
        // Parsing finishes before the by-value overload assigns anything, so a throw here leaves
        // the old profile whole.
        UpdatePlayerData(Runtime::JsonSerializer::FromToken<PlayerProfile>(loginProfile, Runtime::JsonProfile::Game));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("PlayerDataService: the login's player profile does not read: ") +
                                    e.what());
    }
}

Runtime::Task<APIResponse<BasicSuccessResponse>> PlayerDataService::SetPlayerName(std::string name) {
    return SetPlayerNameAsync(_apiClient, _profile, std::move(name));
}

Runtime::Task<APIResponse<PlayerProfileBase>> PlayerDataService::FetchPlayerName() {
    return FetchPlayerNameAsync(_apiClient, _profile);
}

Runtime::Task<APIResponse<PlayerProfile>> PlayerDataService::FetchPlayerData() {
    return FetchPlayerDataAsync(_apiClient, _profile);
}

}  // namespace OrrenvaleSDK::Services::PlayerData
