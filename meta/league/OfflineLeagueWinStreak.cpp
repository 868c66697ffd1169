/*
 * Turns the win-streak statistic into a multiplier for league points. The streak is raised to the
 * minimum, capped at the last configured step and looked up in a map built from two remote arrays.
 * The settings are fetched on each call, so a changed remote value takes effect at once; apart
 * from its services and the minimum step, the object keeps only the multiplier last applied. A
 * reset saves the old streak in a second statistic, from which a restore or the pre-replay
 * multiplier can read it.
 */
#include "meta/league/OfflineLeagueWinStreak.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/json/JsonSerializer.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"

namespace Tarnwick {

namespace {

const std::string ActiveVariable = "offlineLeague.winStreak.active";
const std::string StepsVariable = "offlineLeague.winStreakSteps";
const std::string MultipliersVariable = "offlineLeague.winStreakMultiplier";
const std::string HighlightVariable = "offlineLeague.winStreakStepHighlight";
const std::string ResetOnNewLeagueVariable = "offlineLeague.winStreak.resetOnNewLeague";
const std::string PlacementsVariable = "offlineLeague.winStreak.widgetPlacements";

// Renders the map for the error log. The ordered JSON object keeps the configured step order, and
// the steps become text because JSON keys must be strings.
std::string MapText(const std::optional<OfflineLeagueWinStreak::StreakMap>& map) {
    if (!map) return "null";
    Runtime::OrderedJson object = Runtime::OrderedJson::object();
    for (const auto& [step, multiplier] : *map) object[std::to_string(step)] = multiplier;
    return Runtime::JsonSerializer::Dump(object, Runtime::JsonFormat::Indented);
}

}  // namespace

OfflineLeagueWinStreak::OfflineLeagueWinStreak(std::shared_ptr<IStatistics> statistics,
                                               std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                               std::shared_ptr<IDebug> debug)
    : _statistics(std::move(statistics)), _remote(std::move(remote)), _debug(std::move(debug)) {
    // Checks the members and not the parameters, which the moves above have already emptied.
    if (!_statistics || !_remote || !_debug)
        throw std::invalid_argument("OfflineLeagueWinStreak needs the statistics, the remote values and the logger");
}

bool OfflineLeagueWinStreak::GetWinSteakActive() const { return _remote->GetBool(ActiveVariable, false); }
bool OfflineLeagueWinStreak::IsStepHighlightEnabled() const { return _remote->GetBool(HighlightVariable, false); }
bool OfflineLeagueWinStreak::IsResetStreakOnNewLeague() const {
    return _remote->GetBool(ResetOnNewLeagueVariable, false);
}
std::int32_t OfflineLeagueWinStreak::GetBaseRoundOverPoints() const {
    return _remote->GetInt(std::string(RoundOverPointsVariable), DefaultRoundOverPoints);
}
// A streak of 1 is already ready, and since a reset sets the statistic to 1, the league points
// still go through the multiplier after a loss.
bool OfflineLeagueWinStreak::IsWinStreakReady() const { return _statistics->Get(StreakStatistic) > 0; }
std::int32_t OfflineLeagueWinStreak::GetCurrentWinStreak() const {
    return static_cast<std::int32_t>(_statistics->Get(StreakStatistic));
}

std::vector<std::int32_t> OfflineLeagueWinStreak::ReadIntArray(const std::string& name,
                                                               const std::string& defaultText) const {
    const std::string text = _remote->GetString(name, defaultText);
    try {
        return JsonExtensions::FromJson<std::vector<std::int32_t>>(text, name);
    } catch (const std::exception& e) {
        _debug->LogError("The remote variable " + name + " is not an integer array (" + e.what() + "): " + text,
                         LogCategory);
        // Callers see the same empty list for a bad text as for an empty array, so StepOf and
        // GetWinStreakMap need to handle that case.
        return {};
    }
}

std::vector<std::int32_t> OfflineLeagueWinStreak::GetWinStreakSteps() const {
    return ReadIntArray(StepsVariable, "[1, 2, 3]");
}

std::vector<std::int32_t> OfflineLeagueWinStreak::GetWinStreakMultipliers() const {
    return ReadIntArray(MultipliersVariable, "[1, 3, 5]");
}

std::optional<OfflineLeagueWinStreak::StreakMap> OfflineLeagueWinStreak::GetWinStreakMap() const {
    const auto steps = GetWinStreakSteps();
    const auto multipliers = GetWinStreakMultipliers();
    // Two empty arrays have equal lengths and give an empty map, not none; the lookup then fails
    // on the step instead of on the map.
    if (steps.size() != multipliers.size()) {
        _debug->LogError(fmt::format("steps collection: {} is not the same length as the multipliers collection: {}!",
                                     steps.size(), multipliers.size()),
                         LogCategory);
        return std::nullopt;
    }
    StreakMap map;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A linear search keeps the configured order, which a sorted map would lose. Steps [1, 2,
        // 2] with multipliers [1, 3, 5] give 1 to 1 and 2 to 5.
        auto found = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == steps[i]; });
        if (found != map.end())
            found->second = multipliers[i];
        else
            map.emplace_back(steps[i], multipliers[i]);
    }
    return map;
}

// With steps [1, 2, 3] a streak of 0 gives step 1, and a streak of 7 gives step 3. The last
// element serves as the cap, so the array must be ascending. A streak between two steps is not
// rounded down: with [1, 3, 5], a streak of 4 gives 4, which the map lacks, so the steps should
// also have no gaps.
std::int32_t OfflineLeagueWinStreak::StepOf(std::int64_t streak) const {
    const std::int64_t atLeastMin = std::max<std::int64_t>(streak, _minStreakStep);
    const auto steps = GetWinStreakSteps();
    // No steps configured: the step is the streak itself, which no map holds (the multiplier falls back).
    const std::int64_t step = steps.empty() ? atLeastMin : std::min<std::int64_t>(steps.back(), atLeastMin);
    // Without configured steps nothing caps the streak, so it is limited to the 32-bit range
    // before the cast.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(step, INT32_MIN, INT32_MAX));
}

// Read-only variant for display and queries: a low statistic is corrected in the local copy alone,
// so the warning comes back on each call until something repairs the statistic.
std::int32_t OfflineLeagueWinStreak::TryGetCurrentStreakStep() const {
    std::int64_t streak = _statistics->Get(StreakStatistic);
    if (streak < _minStreakStep) {
        _debug->LogWarning(fmt::format("Tried to get stat: {} and it returned: {}. That is lower than the min streak "
                                       "step. Returning: {}",
                                       StreakStatistic, streak, _minStreakStep),
                           LogCategory);
        streak = _minStreakStep;
    }
    return StepOf(streak);
}

std::int32_t OfflineLeagueWinStreak::TryGetCurrentStreakStepInternal() {
    const std::int64_t streak = _statistics->Get(StreakStatistic);
    if (streak < _minStreakStep) {
        _statistics->Set(StreakStatistic, _minStreakStep, Spades::GameController::externalContext());
        _debug->LogWarning(fmt::format("Tried to get stat: {} and it returned: {}. That is lower than the min streak "
                                       "step. Setting the stat to: {}",
                                       StreakStatistic, streak, _minStreakStep),
                           LogCategory);
    }
    // Reads the statistic again so that the step comes from the repaired value and not from the
    // old local copy.
    return StepOf(_statistics->Get(StreakStatistic));
}

// Uses the streak passed in and writes no statistic; StepOf raises a low value to the minimum.
std::int32_t OfflineLeagueWinStreak::TryGetCurrentStreakStepInternal(std::int64_t trueStreak) const {
    if (trueStreak < _minStreakStep) {
        _debug->LogWarning(fmt::format("input: {} is lower than the min streak step. Setting the stat to: {}",
                                       trueStreak, _minStreakStep),
                           LogCategory);
    }
    return StepOf(trueStreak);
}

// Both failures, no map and no such step, end in the same logged fallback of 1. For arrays of
// different length GetWinStreakMap has already logged its own error, so the log shows two entries.
std::int32_t OfflineLeagueWinStreak::MultiplierOf(std::int32_t step) const {
    const auto map = GetWinStreakMap();
    if (map) {
        for (const auto& [mapStep, multiplier] : *map)
            if (mapStep == step) return multiplier;
    }
    const std::string message = map ? fmt::format("The given key '{}' was not present in the dictionary.", step)
                                    : std::string("The steps and the multipliers differ in length.");
    _debug->LogError(
        "This shouldn't happen, returning 1 as a fallback. Investigate!. Trying to fetch an invalid key "
        "from: " +
            MapText(map) + ". " + message,
        LogCategory);
    return 1;
}

std::int32_t OfflineLeagueWinStreak::GetCurrentMultiplier() const { return MultiplierOf(TryGetCurrentStreakStep()); }

// Reads the streak that ResetWinStreak put aside, so after a loss this is the multiplier the
// player had before it. It goes back to the lowest step once RestoreWinStreak has set that
// statistic to 1.
std::int32_t OfflineLeagueWinStreak::GetMultiplierPreReplayOffer() const {
    return MultiplierOf(TryGetCurrentStreakStepInternal(_statistics->Get(PreviousStreakStatistic)));
}

std::int64_t OfflineLeagueWinStreak::ApplyMultiplier(std::int64_t score) {
    // On this early return the recorded multiplier is left alone, so GetUsedMultiplier still
    // reports the value from an earlier call or reset.
    if (!GetWinSteakActive() || !IsWinStreakReady()) return score;
    const std::int32_t step = TryGetCurrentStreakStepInternal();
    const std::int32_t multiplier = MultiplierOf(step);
    // Recorded so that GetUsedMultiplier can report what was really applied, even after the streak
    // has moved on. With the default arrays, a streak of 2 turns 10 points into 30.
    _winStreakMultiplierDirty = multiplier;
    const std::int64_t multiplied = score * multiplier;
    _debug->Log(fmt::format("multiplied player's score: {} by: {} resulting in: {}\ncurrent multiplier step: {} win "
                            "streak: {}",
                            score, multiplier, multiplied, step, _statistics->Get(StreakStatistic)),
                LogCategory);
    return multiplied;
}

void OfflineLeagueWinStreak::ResetWinStreak() {
    const std::int64_t previous = _statistics->Get(StreakStatistic);
    const auto& context = Spades::GameController::externalContext();
    // The old streak must be saved before the next line overwrites it. A second reset without a
    // restore in between saves the 1 written by the first, and the longer streak is gone.
    _statistics->Set(PreviousStreakStatistic, previous, context);
    _statistics->Set(StreakStatistic, 1, context);
    _winStreakMultiplierDirty = 1;
    _debug->Log(fmt::format("reset win streak from: {} to: {}", previous, _statistics->Get(StreakStatistic)),
                LogCategory);
}

void OfflineLeagueWinStreak::RestoreWinStreak() {
    const auto& context = Spades::GameController::externalContext();
    // Read first, because the saved value is set back to 1 below. That makes the restore a
    // one-time step: a second call in a row sets the streak to 1.
    const std::int64_t previous = _statistics->Get(PreviousStreakStatistic);
    _statistics->Set(StreakStatistic, previous, context);
    _statistics->Set(PreviousStreakStatistic, 1, context);
    _debug->Log(fmt::format("restoring win streak from: {} to: {}", 1, _statistics->Get(StreakStatistic)), LogCategory);
}

// Extends the streak but does not end it: a missed bid or a lower round score returns without a
// change, and ResetWinStreak is a separate call. An equal round score counts as a win.
void OfflineLeagueWinStreak::TryIncrementWinStreak() {
    const auto ui = Spades::IUIHelper::Instance();
    if (!ui->PlayerTeamBidMet()) return;
    if (ui->playerTeamData().roundScore < ui->opponentTeamData().roundScore) return;
    const std::int64_t old = _statistics->Get(StreakStatistic);
    _statistics->Increment(StreakStatistic, 1, Spades::GameController::externalContext());
    _debug->Log(fmt::format("incrementing win streak from: {} to: {}", old, _statistics->Get(StreakStatistic)),
                LogCategory);
}

// The methods that change the streak do not post this themselves, so a caller that wants listeners
// to refresh must call it after the change.
void OfflineLeagueWinStreak::SendWinStreakUpdatedNotification() const {
    NotificationManager::Post(std::string(UpdatedNotification));
}

// Normalizes the whole JSON text before parsing it: ["Main Menu", "HUD"] becomes
// ["mainmenu","hud"]. The target is compared as given, so it must be passed in lower case and
// without spaces.
bool OfflineLeagueWinStreak::WidgetPlacementStringCheck(std::string_view target) const {
    std::string text = _remote->GetString(PlacementsVariable, "[\"Off\"]");
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::erase(text, ' ');
    std::set<std::string> placements;
    try {
        placements = JsonExtensions::FromJson<std::set<std::string>>(text, PlacementsVariable);
    } catch (const std::exception& e) {
        _debug->LogError(
            "The remote variable " + PlacementsVariable + " is not a list of texts (" + e.what() + "): " + text,
            LogCategory);
        return false;
    }
    // Wins over other names in the list, so adding "off" disables all placements without removing
    // them.
    if (placements.contains("off")) return false;
    return placements.contains(std::string(target));
}

bool OfflineLeagueWinStreak::ShouldShowWidgets(
    const IOfflineLeagueStorage::StoredOfflineLeagueParticipant* player) const {
    if (player == nullptr) return false;
    const std::int64_t roundWins = _statistics->Get(LifetimeRoundWinsStatistic);
    _debug->Log(fmt::format("LifetimeLeaguesRoundWinCount = {}", roundWins));
    // Holds the widgets back from a newcomer: no round won, still in tier 1 and at most one
    // round's points. With the default of 10, a score of 10 and a streak of 1 shows nothing, while
    // a streak of 2 reaches step 2 and shows them if the feature is active.
    if (roundWins < 1 && player->tier == 1 && player->score <= GetBaseRoundOverPoints())
        return TryGetCurrentStreakStep() > 1 && GetWinSteakActive();
    return GetWinSteakActive();
}

bool OfflineLeagueWinStreak::IsStreakWidgetActive(
    std::string_view placement, const IOfflineLeagueStorage::StoredOfflineLeagueParticipant* player) const {
    // The active flag comes first, so the placement list is not parsed, and cannot log an error,
    // while the feature is off.
    return GetWinSteakActive() && WidgetPlacementStringCheck(placement) && ShouldShowWidgets(player);
}

}  // namespace Tarnwick
