#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "runtime/core/Task.h"

namespace OrrenvaleSDK {
class OrrenvaleSDKManager;
}

namespace OrrenvaleSDK::Services::PlayerData {

// The player's one name. Read: the name of the cloud profile when it holds one the back end gave
// (its "Player" placeholder before any login is no name), else the name kept on the device, else none.
// Written: a game whose cloud client names no back end (the shipped hosts never resolve) can never have
// a name confirmed, so a name is kept on the device and the change succeeds; with a back end the name
// goes to it, and one it takes is kept on the device as well, so that the name survives a session that
// starts without the network. Reads the shared cloud client and the shared key-value store at each call.
// Main thread only.
class PlayerNameSource final : public Tarnwick::Actions::IPlayerProfileName, public Tarnwick::Actions::IPlayerNameWriter {
public:
    static constexpr std::string_view LocalNameKey = "localPlayerName";

    std::optional<std::string> PlayerName() const override;
    Runtime::Task<Tarnwick::Actions::PlayerNameChangeAnswer> SetPlayerName(std::string name) override;

    // Whether the client's address names a back end (neither empty nor under ".invalid").
    static bool NamesBackEnd(const OrrenvaleSDKManager& cloud);
    // The name kept on the device; none when there is none.
    static std::optional<std::string> LocalName();
    static void KeepLocally(const std::string& name);
};

}  // namespace OrrenvaleSDK::Services::PlayerData
