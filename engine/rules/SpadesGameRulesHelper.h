#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/ConfigurationVariableData.h"
#include "engine/rules/SpadesGameBoardConfig.h"

namespace Tarnwick::Spades {

// Picks the rules of a game: the remote rule sets of "gameRules.config" (read once per process), the
// player's chosen rule set, and the two settings that adjust it. Broken or missing remote data never
// stops a game: it gives fallback rules and a logged error. Main thread only.
class SpadesGameRulesHelper {
public:
    static constexpr std::string_view mercyRulePrefsKey = "settingsMercyRule";
    static constexpr std::string_view blindNilPrefsKey = "settingsBlindNil";
    static constexpr std::string_view prefsTargetScoringRulesKey = "playerSetTargetScoringRules";
    static constexpr std::string_view remoteVariableName = "gameRules.config";
    // The losing floor while the mercy rule is on.
    static constexpr std::int32_t mercyRuleScoreBottom = -200;

    // The parsed remote rules: read and parsed on first use, then kept for the rest of the process.
    // Text that does not parse is logged and gives empty data. A read before remote configuration is
    // ready raises that service's error and caches nothing.
    static const ConfigurationVariableData& Data();

    // The player's rule set: the remembered id, else the stored one (then remembered), else the
    // data's default (not remembered, so a later pick or stored id still wins).
    static std::string GetCurrentScoringRulesId();
    // Remembers the id and queues its write to the key-value store.
    static void SetCurrentScoringRulesId(std::string id);

    // A copy of the current rule set with the settings applied: "settingsMercyRule" stored as 1 puts
    // the losing floor at -200 and any other stored value removes the floor; "settingsBlindNil"
    // stored as 1 makes the blind-nil bonus the nil score and any other value switches blind nil
    // off. An absent setting leaves the remote value. An unknown rule set gives the standard fallback
    // and a logged error.
    static SpadesGameBoardConfig GetStandardConfig();
    // The first games' rules, or the first-game fallback and a logged error.
    static SpadesGameBoardConfig GetFTUEConfig();
    // The rule sets the settings offer, in display order.
    static std::vector<std::string> GetStandardScoringOptions();

    // What the rules come from: the remote text of a variable, given its name and default. Tests
    // put a source of their own in place of the remote configuration service; an empty function
    // puts the service back. Either way the cached data and id are forgotten.
    using RemoteVariableSource = std::function<std::string(const std::string& name, const std::string& defaultValue)>;
    static void SetRemoteVariableSourceForTests(RemoteVariableSource source);

private:
    static std::string ReadRemoteRules();

    struct State;
    static State& GetState();
};

}  // namespace Tarnwick::Spades
