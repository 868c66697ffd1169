#pragma once

#include <optional>
#include <string>

#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/json/JsonSerializer.h"

namespace OrrenvaleSDK::Services::PlayerData {

// The name part of the player's cloud profile. The back end may know no name: then it stays none, and
// the readers show their own placeholder.
struct PlayerProfileBase {
    std::optional<std::string> playerName;
};
RUNTIME_JSON_MEMBERS(PlayerProfileBase, (playerName, "playerName"))

// The whole cloud profile: the name and the free-form document the back end keeps for the player.
struct PlayerProfile : PlayerProfileBase {
    std::optional<Runtime::OrderedJson> serializedPlayerData;

    // The document read as a T; T's default when there is none. Throws Runtime::JsonError when the
    // document does not read as a T.
    template <class T>
    T GetPlayerData() const {
        if (!serializedPlayerData || serializedPlayerData->is_null()) return T{};
        return Runtime::JsonSerializer::FromToken<T>(*serializedPlayerData, Runtime::JsonProfile::Game);
    }
};
RUNTIME_JSON_MEMBERS(PlayerProfile, (playerName, "playerName"), (serializedPlayerData, "playerData"))

// What the name change sends.
struct SetPlayerNameRequest {
    std::string playerName;
};
RUNTIME_JSON_MEMBERS(SetPlayerNameRequest, (playerName, "playerName"))

}  // namespace OrrenvaleSDK::Services::PlayerData
