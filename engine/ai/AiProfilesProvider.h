#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/IDataDrivenProcessor.h"
#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "rules/data/IGameData.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Spades {

// The remote variable "aiProfiles.config": a fixed trio of profile names for seats 1, 2 and 3, used
// only while switched on.
struct AiProfilesConfigDTO {
    bool customProfileConfigEnabled = false;
    std::vector<std::string> aiProfilesArray{"", "", ""};

    bool CustomProfileConfigEnabled() const { return customProfileConfigEnabled; }
    const std::vector<std::string>& AiProfilesArray() const { return aiProfilesArray; }
};

RUNTIME_JSON_MEMBERS(AiProfilesConfigDTO, (customProfileConfigEnabled, "customProfileConfigEnabled"),
                     (aiProfilesArray, "aiProfilesArray"))

// Chooses the computer profiles of a game: the fixed trio of the remote configuration when it is
// switched on and complete, otherwise a group drawn by weight from the game data (the weighted row
// "aiProfileGroups" names a grouped row of exactly three profile names). Trios are always ordered
// seat 1 (left opponent), seat 2 (partner), seat 3 (right opponent). When the groups are broken the
// game still gets three computer players: three times "newAwesomeAi", or three times the profile
// store's first profile when the store holds profiles but not that one. Main thread.
class AiProfilesProvider {
public:
    static constexpr std::string_view remoteConfigKey = "aiProfiles.config";
    static constexpr std::string_view profileGroupsDataName = "aiProfileGroups";
    static constexpr std::string_view logCategory = "AiProfilesProvider";
    static constexpr std::string_view emergencyFallbackProfileName = "newAwesomeAi";

    // Reads a remote text by name with a default; the game reads the remote configuration service.
    using RemoteStringReader = std::function<std::string(const std::string& name, const std::string& defaultValue)>;

    // Takes its four services from the service locator, which fails for a missing one.
    AiProfilesProvider();
    // Throws std::invalid_argument for a missing service.
    AiProfilesProvider(std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService,
                       std::shared_ptr<IDebug> debug, std::shared_ptr<IGameData> gameData,
                       std::shared_ptr<IDataDrivenProcessor> dataDrivenProcessor);
    // For tools and tests that have no remote configuration.
    AiProfilesProvider(RemoteStringReader remoteStringReader, std::shared_ptr<IDebug> debug,
                       std::shared_ptr<IGameData> gameData, std::shared_ptr<IDataDrivenProcessor> dataDrivenProcessor);

    // The game's trio. A new game draws a group and keeps it; a resumed game gets the kept one (or a
    // fresh draw, not kept, when none has been drawn yet). The remote trio is handed out as it is: a
    // name it gives that no profile has is the computer seat's to deal with.
    std::vector<std::string> GetProfileNames(bool isNewGame);
    // A group drawn from the game data, or the fallback trio (with an error in the log).
    std::vector<std::string> GetRandomGroupProfiles();

    // The table's context of current game facts, which the groups' weights may read; the draw sees
    // an empty context until the table hands its own in.
    void SetExternalContext(ContextPtr externalContext) { _externalContext = std::move(externalContext); }

    const std::vector<std::string>& CachedRandomGroupNames() const { return _cachedRandomGroupNames; }

private:
    // The trio of the fallback profile, or of the store's first profile when the store lacks it.
    std::vector<std::string> EmergencyFallbackGroup() const;

    RemoteStringReader _remoteStringReader;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IDataDrivenProcessor> _dataDrivenProcessor;
    Runtime::Random _random;
    ContextPtr _externalContext;
    std::vector<std::string> _cachedRandomGroupNames{"", "", ""};
    std::vector<std::string> _emergencyFallbackArray;
};

}  // namespace Tarnwick::Spades
