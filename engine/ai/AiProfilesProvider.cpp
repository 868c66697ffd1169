/*
 * Picks the three computer profile names of a game from two sources, the remote text and the
 * weighted groups in the game data. GetProfileNames parses the remote text, draws and keeps a
 * group for a new game, then returns the remote trio or the kept group. GetRandomGroupProfiles
 * makes the draw through the decision processor and turns to EmergencyFallbackGroup when it yields
 * no usable trio. The kept group and the random source are state shared between calls, so the
 * answer for a resumed game depends on the draws made before it.
 */
#include "engine/ai/AiProfilesProvider.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/WeightedContentData.h"

namespace Tarnwick::Spades {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// Runs inside the initialiser lists, so a null service stops construction before any method could
// dereference it.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* what) {
    if (!service) throw std::invalid_argument(std::string("AiProfilesProvider needs ") + what);
    return service;
}

// The count is tested first, then the names: {"a", "", "b"} fails just as a list of two does.
bool IsCompleteTrio(const std::vector<std::string>& names) {
    return names.size() == 3 && std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
}

}  // namespace

AiProfilesProvider::AiProfilesProvider()
    : AiProfilesProvider(GameSystems::Get<RemoteConfigService>(), GameSystems::Get<IDebug>(),
                         GameSystems::Get<IGameData>(), GameSystems::Get<IDataDrivenProcessor>()) {}

// The lambda shares ownership of the remote service, which therefore lives as long as the stored
// reader. Its null check runs while the capture is built, before the delegated constructor starts.
AiProfilesProvider::AiProfilesProvider(std::shared_ptr<RemoteConfigService> remoteConfigService,
                                       std::shared_ptr<IDebug> debug, std::shared_ptr<IGameData> gameData,
                                       std::shared_ptr<IDataDrivenProcessor> dataDrivenProcessor)
    : AiProfilesProvider(
          [remote = Required(std::move(remoteConfigService), "the remote configuration")](
              const std::string& name, const std::string& defaultValue) { return remote->GetVariable(name, defaultValue); },
          std::move(debug), std::move(gameData), std::move(dataDrivenProcessor)) {}

AiProfilesProvider::AiProfilesProvider(RemoteStringReader remoteStringReader, std::shared_ptr<IDebug> debug,
                                       std::shared_ptr<IGameData> gameData,
                                       std::shared_ptr<IDataDrivenProcessor> dataDrivenProcessor)
    : _remoteStringReader(std::move(remoteStringReader)),
      _debug(Required(std::move(debug), "a logger")),
      _gameData(Required(std::move(gameData), "the game data")),
      _dataDrivenProcessor(Required(std::move(dataDrivenProcessor), "a decision processor")),
      _emergencyFallbackArray(3, std::string(emergencyFallbackProfileName)) {
    // An empty std::function would otherwise surface as std::bad_function_call on the first
    // GetProfileNames.
    if (!_remoteStringReader) throw std::invalid_argument("AiProfilesProvider needs the remote configuration");
}

std::vector<std::string> AiProfilesProvider::GetProfileNames(bool isNewGame) {
    AiProfilesConfigDTO config;
    // Read outside the try block: an exception from the reader itself reaches the caller, while
    // one from parsing is absorbed below.
    const std::string text = _remoteStringReader(std::string(remoteConfigKey), "");
    try {
        // Empty text leaves the default config, whose switch is off, so no parse error arises from
        // an unset variable.
        if (!text.empty())
            config = JsonExtensions::FromJson<AiProfilesConfigDTO>(text, Runtime::JsonSource::Authored(remoteConfigKey));
    } catch (const std::exception&) {
        // Unreadable remote text counts as no custom trio.
        config = AiProfilesConfigDTO{};
    }

    // Drawn before the remote trio is looked at, so a new game replaces the kept group even when
    // the remote names are the ones returned. A later resume with the switch off then gets this
    // group.
    if (isNewGame) _cachedRandomGroupNames = GetRandomGroupProfiles();

    if (config.CustomProfileConfigEnabled()) {
        if (IsCompleteTrio(config.AiProfilesArray())) return config.AiProfilesArray();
        _debug->LogError("Error with the remote config, returning a random profile group as a fall back", logCategory);
        // This draw replaces the kept group for a resumed game too, and for a new game it
        // supersedes the one made a few steps above.
        _cachedRandomGroupNames = GetRandomGroupProfiles();
        return _cachedRandomGroupNames;
    }

    _debug->Log(fmt::format("custom profile config enabled: {}. Returning random profile group",
                            config.CustomProfileConfigEnabled() ? "True" : "False"),
                logCategory);
    // The kept names start as three empty strings, which marks that nothing has been drawn. The
    // result here is not stored, so another resume may get different names.
    if (std::any_of(_cachedRandomGroupNames.begin(), _cachedRandomGroupNames.end(),
                    [](const std::string& name) { return name.empty(); }))
        return GetRandomGroupProfiles();
    return _cachedRandomGroupNames;
}

std::vector<std::string> AiProfilesProvider::GetRandomGroupProfiles() {
    const auto groups = _gameData->GetData<WeightedContentData>(profileGroupsDataName);
    if (groups) {
        std::string groupName;
        try {
            const Context empty;
            // The draw advances the provider's own random source, so successive calls can pick
            // different groups.
            groupName = _dataDrivenProcessor->GetResult(*groups, _random, _externalContext ? *_externalContext : empty);
        } catch (const std::exception& error) {
            // A row without entries has nothing to draw; the fallback below covers it.
            _debug->LogException(error, logCategory);
        }
        // The name is still empty when the draw threw.
        if (!groupName.empty()) {
            // Any member count but three goes to the fallback, since the result must fill exactly
            // three seats.
            if (const auto group = _gameData->GetData<GroupedContentData>(groupName); group && group->members.size() == 3) {
                std::vector<std::string> names;
                for (const auto& member : group->members) names.push_back(member.content);
                return names;
            }
        }
    }
    const std::vector<std::string> fallback = EmergencyFallbackGroup();
    // One name describes the whole fallback because its three entries are equal; front() is valid
    // as both paths of EmergencyFallbackGroup return three.
    _debug->LogError(fmt::format("Error with picking a random pre-defined group. Returning emergency fallback group of: "
                                 "{} profiles.",
                                 fallback.front()),
                     logCategory);
    return fallback;
}

std::vector<std::string> AiProfilesProvider::EmergencyFallbackGroup() const {
    const auto& profiles = SpadesAIDataContainer::Profiles();
    // An empty store has no first entry to take, so the fixed name is returned without checking
    // that it exists.
    if (profiles.empty() || profiles.contains(emergencyFallbackProfileName)) return _emergencyFallbackArray;
    // A profile document without the fallback profile would leave every seat of the game without one.
    _debug->LogError(fmt::format("The emergency fallback profile {} does not exist; falling back to the first profile, {}",
                                 emergencyFallbackProfileName, profiles.begin()->first),
                     logCategory);
    return std::vector<std::string>(3, profiles.begin()->first);
}

}  // namespace Tarnwick::Spades
