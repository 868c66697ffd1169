#include "engine/rules/SpadesGameRulesHelper.h"

#include <exception>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades {

namespace {
using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

// The fallbacks are the shipped rule sets, so that a game without remote data plays by the rules the
// player was promised: the 500-point game with blind nil and a penalty every 10 bags.
SpadesGameBoardConfig StandardFallback() {
    return SpadesGameBoardConfig(500, 100, 100, -100, 10, -100, true, -200, -1);
}

// The first game: 250 points, bags counted, no blind nil. Seat 1 bids and leads first, so seat 0 deals.
SpadesGameBoardConfig FirstGameFallback() { return SpadesGameBoardConfig(250, 50, 0, -50, 10, -50, true, -200, 1); }
}  // namespace

// The remote rules are read once a process and kept, like the player's pick: a scene load changes neither.
struct SpadesGameRulesHelper::State {
    static constexpr std::string_view Name = "SpadesGameRulesHelper";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::optional<ConfigurationVariableData> data;
    std::string playerSetScoringRulesId;
    RemoteVariableSource remoteVariableSource;
};

SpadesGameRulesHelper::State& SpadesGameRulesHelper::GetState() { return ProcessState::Of<State>(); }

std::string SpadesGameRulesHelper::ReadRemoteRules() {
    const std::string name(remoteVariableName);
    if (const auto& source = GetState().remoteVariableSource) return source(name, "{}");
    return GameSystems::Get<RemoteConfigService>()->GetVariable(name, "{}");
}

const ConfigurationVariableData& SpadesGameRulesHelper::Data() {
    auto& data = GetState().data;
    if (data) return *data;
    const std::string text = ReadRemoteRules();
    try {
        data = JsonExtensions::FromJson<ConfigurationVariableData>(text, remoteVariableName);
    } catch (const std::exception& e) {
        GameSystems::Get<IDebug>()->LogException(e);
        data = ConfigurationVariableData{};
    }
    return *data;
}

std::string SpadesGameRulesHelper::GetCurrentScoringRulesId() {
    auto& playerSetScoringRulesId = GetState().playerSetScoringRulesId;
    if (!playerSetScoringRulesId.empty()) return playerSetScoringRulesId;
    playerSetScoringRulesId = Runtime::KeyValueStore::Shared().GetString(prefsTargetScoringRulesKey, "");
    if (!playerSetScoringRulesId.empty()) return playerSetScoringRulesId;
    return Data().defaultRuleSet;
}

void SpadesGameRulesHelper::SetCurrentScoringRulesId(std::string id) {
    auto& playerSetScoringRulesId = GetState().playerSetScoringRulesId;
    playerSetScoringRulesId = std::move(id);
    PrefsManager::Save(prefsTargetScoringRulesKey, playerSetScoringRulesId);
}

SpadesGameBoardConfig SpadesGameRulesHelper::GetStandardConfig() {
    const std::string id = GetCurrentScoringRulesId();
    const auto& configs = Data().standardConfigs;
    const auto found = configs.find(id);
    if (found == configs.end()) {
        GameSystems::Get<IDebug>()->LogError("SpadesGameRules Standard config requested but it didn't exist for the CurrentScoringRulesId (" +
                                             id + ")! Big problem, please investigate, probably bad data");
        return StandardFallback();
    }

    // A copy, so that a setting applies only while it is stored and the remote value comes back when
    // it is gone.
    SpadesGameBoardConfig config = found->second;
    const auto& store = Runtime::KeyValueStore::Shared();
    if (store.HasKey(mercyRulePrefsKey)) {
        // Without the mercy rule a game has no losing floor. A floor of 0 instead would end the game
        // at the first set bid of the player who switched the rule off.
        config.SetScoreBottom(store.GetInt(mercyRulePrefsKey) == 1 ? mercyRuleScoreBottom
                                                                   : SpadesGameBoardConfig::NoScoreBottom);
    }
    if (store.HasKey(blindNilPrefsKey))
        config.SetBlindNilBonus(store.GetInt(blindNilPrefsKey) == 1 ? config.NilBidScore() : 0);
    return config;
}

SpadesGameBoardConfig SpadesGameRulesHelper::GetFTUEConfig() {
    if (const auto& ftue = Data().ftue) return *ftue;
    GameSystems::Get<IDebug>()->LogError(
        "SpadesGameRules FTUE config requested but it didn't exist! Big problem, please investigate, probably bad data");
    return FirstGameFallback();
}

std::vector<std::string> SpadesGameRulesHelper::GetStandardScoringOptions() { return Data().validStandardOptions; }

void SpadesGameRulesHelper::SetRemoteVariableSourceForTests(RemoteVariableSource source) {
    auto& state = GetState();
    state.data.reset();
    state.playerSetScoringRulesId.clear();
    state.remoteVariableSource = std::move(source);
}

}  // namespace Tarnwick::Spades
