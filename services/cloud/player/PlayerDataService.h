#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Task.h"
#include "services/cloud/APIResponse.h"
#include "services/cloud/IAPIClient.h"
#include "services/cloud/player/BasicSuccessResponse.h"
#include "services/cloud/player/PlayerProfile.h"

namespace OrrenvaleSDK::Services::PlayerData {

// The player's cloud profile and the back end's three player-data calls. The profile normally arrives
// with the login; the game then only reads its name and renames the player. It lives in memory only.
//
// Every call completes on the main thread with the whole envelope; a back-end failure is an error in
// it, never an exception, and leaves the local profile as it was. A call still running when the
// service is destroyed completes for its caller without touching anything. Main thread only.
class PlayerDataService {
public:
    static constexpr std::string_view BasePath = "v1/player-data/";
    static constexpr std::string_view DefaultPlayerName = "Player";

    // Throws std::invalid_argument for a missing client.
    explicit PlayerDataService(std::shared_ptr<APIClient::IAPIClient> apiClient);

    // "Player" and no document until login or a fetch replaces it.
    const PlayerProfile& GetPlayerProfile() const { return *_profile; }

    // Renames the player locally only when the back end answered with a result that says it succeeded:
    // a refused rename must not show a name the back end does not have.
    Runtime::Task<APIResponse<BasicSuccessResponse>> SetPlayerName(std::string name);
    Runtime::Task<APIResponse<PlayerProfileBase>> FetchPlayerName();
    Runtime::Task<APIResponse<PlayerProfile>> FetchPlayerData();
    // The login's profile, installed as it is.
    void UpdatePlayerData(PlayerProfile profile) { *_profile = std::move(profile); }
    // The profile as the login sent it ({"playerName", "playerData"}). A login without one (null) keeps
    // the profile there is, so the readers of the name always find one; a profile that does not read is
    // logged and kept out.
    void UpdatePlayerData(const Runtime::OrderedJson& loginProfile);

private:
    // The profile is shared with the running calls, so that a call outliving the service writes into
    // a profile nobody reads rather than into freed memory.
    std::shared_ptr<APIClient::IAPIClient> _apiClient;
    std::shared_ptr<PlayerProfile> _profile;
};

}  // namespace OrrenvaleSDK::Services::PlayerData
