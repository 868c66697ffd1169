/*
 * Runs the offline league: a season in which the player competes with simulated bots in numbered
 * tiers, from loading through scoring and ranking to close and restart. Initialize restores the
 * stored season and starts a periodic check, which either moves the bot scores on or closes the
 * season when its time is up. A close decides and saves the outcome and then reports it; the tier
 * moves themselves happen when the next season starts. The stored season and the per-tier lists
 * hold the same participant objects, so both must be changed together. A rank is a position in a
 * tier list, valid as of its last sort. Notifications run listeners that may call back into the
 * league, so state is settled or looked up again around them.
 */
#include "meta/league/OfflineLeague.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "meta/league/OfflineLeagueScoreMath.h"
#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/core/Awaitables.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "table/GameController.h"

namespace Tarnwick {

namespace {

using StoredOfflineLeague = IOfflineLeagueStorage::StoredOfflineLeague;
using Math = OfflineLeagueScoreMath;

const std::string IncrementalTiersActiveVariable = "offlineLeague.incrementalTiers.active";
const std::string IncrementalTiersCapVariable = "offlineLeague.incrementalTiers.cap";
const std::string DifficultyDistributionVariable = "offlineLeague.botDifficultyDistribution";
const std::string BotScoreMultiplierVariable = "offlineLeague.botScoreMultiplier";
const std::string ScalingBotMultiplierVariable = "offlineLeague.scalingBotMultiplier";

// Season start, time remaining and the next check all read this one clock, so their differences
// are meaningful. The UTC reading in the constructor only seeds the random generator.
Runtime::DateTime Now() { return Runtime::WallClock::Current()->Now(); }

// The fields a close sets in the season, put back when the close ends before it is saved.
class CloseRollback {
public:
    // Copies the fields before the close changes them. It keeps a reference to the season, which
    // must therefore outlive this object.
    explicit CloseRollback(StoredOfflineLeague& league)
        : _league(league),
          _isOpen(league.isOpen),
          _currentCached(league.currentCached),
          _isFirstUserBegginerLeague(league.isFirstUserBegginerLeague),
          _closeIncrementTier(league.closeIncrementTier),
          _closeIncrementLevel(league.closeIncrementLevel) {}
    CloseRollback(const CloseRollback&) = delete;
    CloseRollback& operator=(const CloseRollback&) = delete;
    // Runs on a normal exit as well as while an exception passes through, so each way out of the
    // close before Commit restores the season.
    ~CloseRollback() {
        if (_committed) return;
        _league.isOpen = _isOpen;
        _league.currentCached = _currentCached;
        _league.isFirstUserBegginerLeague = _isFirstUserBegginerLeague;
        _league.closeIncrementTier = std::move(_closeIncrementTier);
        _league.closeIncrementLevel = _closeIncrementLevel;
    }
    void Commit() { _committed = true; }

private:
    StoredOfflineLeague& _league;
    bool _isOpen;
    bool _currentCached;
    bool _isFirstUserBegginerLeague;
    std::optional<std::string> _closeIncrementTier;
    std::int32_t _closeIncrementLevel;
    bool _committed = false;
};

// Remote values are 64-bit while the season stores 32-bit ones. 5000000000 becomes 2147483647 here
// instead of wrapping to an unrelated number.
std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Leaves the league unloaded: Restore must run before the league row can be read. The next check
// time starts at the present, so it holds no check back until SetNextUpdateCheck sets a real one.
OfflineLeague::OfflineLeague(Services services)
    : _gameData(services.gameData),
      _valueFetcher(services.valueFetcher),
      _storage(services.storage),
      _debug(services.debug),
      _statistics(services.statistics),
      _botAestheticsProvider(services.botAestheticsProvider),
      _remote(services.remoteValues),
      _dataDrivenProcessor(services.valueFetcher, services.conditionSystem),
      _winStreak(services.statistics, services.remoteValues, services.debug),
      _fastPromotionController(services.remoteValues, services.debug),
      _random(static_cast<std::uint64_t>(Runtime::WallClock::Current()->UtcNow().Ticks())),
      _nextTimeInterval(Now()) {
    if (!_gameData || !_valueFetcher || !_storage || !_debug || !_statistics || !_botAestheticsProvider || !_remote)
        throw std::invalid_argument("OfflineLeague is missing one of its services");
}

// --- Loading ---------------------------------------------------------------------------------------

Runtime::Task<> OfflineLeague::Initialize() {
    auto load = _storage->Load();
    StoredOfflineLeague loaded = co_await load;
    // Restore finishes before the check loop starts, so the loop does not meet a half-loaded
    // season. If Restore throws, no loop is started.
    Restore(std::move(loaded));
    _updateCheck = StartUpdateCheck();
}

Runtime::Task<> OfflineLeague::StartUpdateCheck() {
    // Bound to the league: when it is destroyed the waiting loop is dropped without resuming.
    for (;;) {
        auto wait = Runtime::Delay(CheckIntervalMilliseconds);
        co_await wait;
        // CheckForUpdate keeps its exceptions to itself; one that escaped would end this loop and
        // with it the automatic closes.
        CheckForUpdate();
    }
}

// Rebuilds the tier lists and the player pointer from the flat participant list of the stored
// season, then brings ranks, tier levels and the close up to date. The order of the steps matters,
// since the later ones ask Tiers() and GetTimeRemaining().
void OfflineLeague::Restore(StoredOfflineLeague storedLeague) {
    _storedLeague = std::move(storedLeague);
    _participantsByTier.clear();
    _playerParticipant.reset();
    const std::string leagueName = _remote->GetString(std::string(LeagueNameVariable), std::string(DefaultLeagueName));
    _offlineLeagueData = _gameData->GetData<OfflineLeagueData>(leagueName);
    if (!_offlineLeagueData) throw std::runtime_error("OfflineLeague: no league row named [" + leagueName + "]");
    if (_offlineLeagueData->tiers.empty())
        throw std::runtime_error("OfflineLeague: the league row [" + leagueName + "] has no tiers");
    _debug->Log("Initializing offline league named: " + leagueName, LogCategory);
    // The fast promotion controller gets the tiers before anything below calls Tiers(), which asks
    // that controller first.
    _fastPromotionController.Initialize(_offlineLeagueData->tiers.front());
    _fastPromotionController.SetLeagueTiers(_offlineLeagueData->tiers);
    // Must be set before EvaluateClosing: an unloaded league reports a remaining time of -1 tick,
    // which would read as a season that is over.
    _loaded = true;
    // A season that has its size and zones cached keeps them, even if the data or remote values
    // have changed since it started.
    if (!_storedLeague.currentCached) SetSizeAndZonesFromData();
    for (const auto& participant : _storedLeague.participants) {
        TierList(participant->tier).push_back(participant);
        // Should the stored list hold several players, the first one counts.
        if (participant->isPlayer && !_playerParticipant) _playerParticipant = participant;
    }
    // Without a player there is nothing to rank or close; StartLeague creates one later.
    if (!_playerParticipant) return;
    const auto tierCount = static_cast<std::int32_t>(Tiers().size());
    if (_playerParticipant->tier < 1 || _playerParticipant->tier > tierCount) {
        // The tiers of the data changed under a stored season: the player goes to the nearest tier left.
        const std::int32_t nearest = std::clamp(_playerParticipant->tier, 1, tierCount);
        _debug->LogError(fmt::format("The stored league puts the player in tier {}, which the league [{}] does not "
                                     "have; moving the player to tier {}",
                                     _playerParticipant->tier, leagueName, nearest),
                         LogCategory);
        // The old list is looked up by the player's present tier, so the removal has to come
        // before the tier is changed. A stored tier 7 in a league of five tiers ends up as 5.
        if (auto* from = FindTier(_playerParticipant->tier)) std::erase(*from, _playerParticipant);
        _playerParticipant->tier = nearest;
        TierList(nearest).push_back(_playerParticipant);
    }
    for (const auto& [tier, list] : _participantsByTier) EvaluateRanks(tier, false);
    // Levels count only in the last tier, so they are cleared for a player below it. This has to
    // precede the pending increment: a player just promoted into the last tier still stands one
    // tier lower here, and the reset would wipe the level that the close granted.
    if (!IsLastTier(_playerParticipant->tier)) ResetTierIncrementLevels();
    ApplyPendingCloseIncrement();
    // The season is loaded whatever its close does: a close that fails (its save throwing) leaves it
    // open, and the periodic check closes it again.
    try {
        EvaluateClosing();
    } catch (const std::exception& e) {
        _debug->LogException(e, LogCategory);
    } catch (...) {
        _debug->LogException(std::current_exception(), LogCategory);
    }
}

// Completes a close that was saved but whose level may not have reached the key-value store. The
// stored value is the level itself and not a step, so writing it a second time changes nothing.
void OfflineLeague::ApplyPendingCloseIncrement() {
    if (_storedLeague.isOpen || !_storedLeague.closeIncrementTier) return;
    WriteTierLevel(*_storedLeague.closeIncrementTier, _storedLeague.closeIncrementLevel);
}

// --- Questions -------------------------------------------------------------------------------------

const std::vector<OfflineLeagueTierData>& OfflineLeague::Tiers() const {
    // A beginner override replaces the tiers of the league row, so the tier count can differ
    // between seasons. Ask again after a season change instead of keeping the reference.
    if (const auto* beginner = _fastPromotionController.OverrideBeginnerTier(_storedLeague)) return *beginner;
    return GetOfflineLeagueData().tiers;
}

const OfflineLeagueData& OfflineLeague::GetOfflineLeagueData() const {
    if (!_offlineLeagueData)
        throw std::logic_error("OfflineLeague: the league row is read before the league is loaded");
    return *_offlineLeagueData;
}

// Searches by the row's number, not by its index, and returns null when no row has that number.
const OfflineLeagueTierData* OfflineLeague::GetTierData(std::int32_t number) const {
    for (const auto& tier : Tiers())
        if (tier.number == number) return &tier;
    return nullptr;
}

// Compares a number with a count, which relies on the tiers being numbered from 1 without gaps.
bool OfflineLeague::IsLastTier(std::int32_t tierNumber) const {
    return tierNumber == static_cast<std::int32_t>(Tiers().size());
}

// Null means that the tier has no list yet. Look the list up again after TierList may have added a
// tier or a notification was posted, rather than keeping the pointer.
OfflineLeague::ParticipantList* OfflineLeague::FindTier(std::int32_t tier) {
    for (auto& [number, list] : _participantsByTier)
        if (number == tier) return &list;
    return nullptr;
}

const OfflineLeague::ParticipantList* OfflineLeague::FindTier(std::int32_t tier) const {
    for (const auto& [number, list] : _participantsByTier)
        if (number == tier) return &list;
    return nullptr;
}

// Creates the list when it is missing, so use FindTier where a question must not add an empty
// tier.
OfflineLeague::ParticipantList& OfflineLeague::TierList(std::int32_t tier) {
    if (auto* list = FindTier(tier)) return *list;
    return _participantsByTier.emplace_back(tier, ParticipantList{}).second;
}

// Guards the operations that make no sense before the player has joined; the name passed in ends
// up in the exception text. The participant comes back mutable although the method is const.
OfflineLeague::Participant& OfflineLeague::RequirePlayer(std::string_view operation) const {
    if (!_playerParticipant)
        throw std::logic_error("OfflineLeague::" + std::string(operation) + " needs a started league (no player yet)");
    return *_playerParticipant;
}

const OfflineLeague::ParticipantList& OfflineLeague::PlayerTier() const {
    const auto& player = RequirePlayer("PlayerTier");
    const auto* list = FindTier(player.tier);
    if (!list) throw std::logic_error(fmt::format("OfflineLeague: the player's tier {} has no list", player.tier));
    return *list;
}

std::string OfflineLeague::PlayerTierName() const {
    const auto* tier = GetTierData(RequirePlayer("PlayerTierName").tier);
    // A tier without a row gives an empty name instead of an exception.
    return tier ? tier->name : std::string();
}

// The rank is the index plus 1, so the list has to be sorted beforehand: the third entry gets rank
// 3 whatever its score.
std::vector<OfflineLeagueParticipant> OfflineLeague::ToParticipants(const ParticipantList& list) const {
    std::vector<OfflineLeagueParticipant> views;
    views.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = *list[i];
        views.push_back({p.name, static_cast<std::int32_t>(i + 1), p.score, p.displayDataName, p.isPlayer});
    }
    return views;
}

// The rank is passed in rather than looked up, so that a report can name exactly the rank it is
// about.
OfflineLeagueParticipant OfflineLeague::OfflinePlayerParticipant(std::int32_t rank) const {
    const auto& player = RequirePlayer("OfflinePlayerParticipant");
    return {player.name, rank, player.score, player.displayDataName, true};
}

std::vector<OfflineLeagueParticipant> OfflineLeague::GetCurrentTierParticipants() const {
    // The screens ask before the player has joined; the interface answers that with nobody.
    if (!_playerParticipant) return {};
    return ToParticipants(PlayerTier());
}

// Resolves the name to a tier number first. An unknown name and a tier without a list both throw
// std::out_of_range.
std::vector<OfflineLeagueParticipant> OfflineLeague::GetParticipants(std::string_view tierName) const {
    for (const auto& tier : Tiers())
        if (tier.name == tierName) return GetParticipants(tier.number);
    throw std::out_of_range("OfflineLeague: no tier named [" + std::string(tierName) + "]");
}

std::vector<OfflineLeagueParticipant> OfflineLeague::GetParticipants(std::int32_t tierNumber) const {
    RequirePlayer("GetParticipants");
    const auto* list = FindTier(tierNumber);
    if (!list) throw std::out_of_range(fmt::format("OfflineLeague: tier {} has no participants", tierNumber));
    return ToParticipants(*list);
}

// Counts from 1 in the order of the last sort; 0 means no player or no place in a list. Points
// added since then do not show until EvaluateRanks has run.
std::int32_t OfflineLeague::GetPlayerRank() const {
    if (!_playerParticipant) return 0;
    const auto* list = FindTier(_playerParticipant->tier);
    if (!list) return 0;
    const auto found = std::find(list->begin(), list->end(), _playerParticipant);
    return found == list->end() ? 0 : static_cast<std::int32_t>(found - list->begin() + 1);
}

// A larger rank number is a worse place, so a positive result means the player fell: from 3 to 5
// gives 2. The reference is set at the season start and moved by UpdateDayReference.
std::int32_t OfflineLeague::GetRankChangeForToday() const {
    RequirePlayer("GetRankChangeForToday");
    return GetPlayerRank() - _storedLeague.previousPlayerRank;
}

OfflineLeagueParticipant OfflineLeague::GetCurrentPlayerState() const {
    return OfflinePlayerParticipant(GetPlayerRank());
}

// The first day counts as 1: after 2.5 days the cast gives 2 and the result is 3.
std::int32_t OfflineLeague::GetCurrentDaysActive() const {
    if (!_playerParticipant) return 0;
    return static_cast<std::int32_t>((Now() - _storedLeague.startTimeStamp).TotalDays()) + 1;
}

// Kept as a double so that an override may name part of a day: 0.5 makes a season of twelve hours.
double OfflineLeague::DayDuration() const {
    const auto& data = GetOfflineLeagueData();
    return CheckRemoteValue(data.durationOverride, static_cast<double>(data.duration));
}

// Goes negative once the season is overdue. EvaluateClosing treats zero and anything below it as
// the end.
Runtime::TimeSpan OfflineLeague::GetTimeRemaining() const {
    if (!_loaded) {
        _debug->LogError("OfflineLeague asked for TimeRemaining before LoadFromStorage was called", LogCategory);
        return Runtime::TimeSpan::FromTicks(-1);
    }
    return _storedLeague.startTimeStamp.AddDays(DayDuration()) - Now();
}

float OfflineLeague::GetTimePercent(Runtime::TimeSpan remaining) const {
    return Math::TimePercent(remaining.TotalDays(), DayDuration());
}

// An empty key means that the row names no override. Callers convert to std::int64_t explicitly,
// because a plain int would fit this overload and the double one equally well and would not
// compile.
std::int64_t OfflineLeague::CheckRemoteValue(const std::string& key, std::int64_t defaultValue) const {
    if (key.empty()) return defaultValue;
    return _valueFetcher->FetchFromStaticKey(key, defaultValue);
}

double OfflineLeague::CheckRemoteValue(const std::string& key, double defaultValue) const {
    if (key.empty()) return defaultValue;
    return _valueFetcher->FetchFromStaticKey(key, defaultValue);
}

// Fixes size and zones in the stored season, so a remote change in the middle of a season does not
// move the promotion or demotion line.
void OfflineLeague::SetSizeAndZonesFromData() {
    const auto& data = GetOfflineLeagueData();
    _storedLeague.currentSize = ClampToInt32(CheckRemoteValue(data.sizeOverride, std::int64_t{data.size}));
    _storedLeague.currentPromotionZone =
        ClampToInt32(CheckRemoteValue(data.promotionOverride, std::int64_t{data.promotionZone}));
    _storedLeague.currentDemotionZone =
        ClampToInt32(CheckRemoteValue(data.demotionOverride, std::int64_t{data.demotionZone}));
}

// Unlike size and zones this is read anew at each calculation, so a changed override takes effect
// within the running season.
std::int32_t OfflineLeague::BaseValueOf(const OfflineLeagueTierData& tierData) const {
    return ClampToInt32(CheckRemoteValue(tierData.baseValueOverride, std::int64_t{tierData.baseValue}));
}

// --- Seasons ---------------------------------------------------------------------------------------

void OfflineLeague::StartLeague(const std::string& playerName, const std::string& playerDisplayDataName) {
    // Called only for its exception: a league that is not loaded must fail here, before a player
    // is created.
    GetOfflineLeagueData();
    // A player who already exists keeps the stored name and display data; the arguments go unused
    // on this path.
    if (_playerParticipant) {
        CloseCurrent();
        StartNewInternal(true);
        return;
    }
    auto player = std::make_shared<Participant>();
    player->name = playerName;
    player->displayDataName = playerDisplayDataName;
    player->isPlayer = true;
    player->tier = 1;
    _playerParticipant = player;
    // Tier 1 is reduced to the player alone, and its former bots leave the season's list as well.
    // PopulateTier then fills the places with new bots.
    if (auto* list = FindTier(1)) {
        // The stored season's own list keeps only participants of some tier list.
        for (const auto& old : *list) std::erase(_storedLeague.participants, old);
        *list = ParticipantList{player};
    } else {
        TierList(1).push_back(player);
    }
    _storedLeague.participants.push_back(player);
    // No movement is evaluated, since there is no finished season behind a new player.
    StartNewInternal(false);
}

void OfflineLeague::StartNewInternal(bool evaluateMovement) {
    // Opens a season for the present player. Movements come first, then size and zones, then bots
    // and scores, and only then the save and the notification; each step reads what the one before
    // it left.
    auto& player = RequirePlayer("StartNewInternal");
    _storedLeague.isOpen = true;
    // The start is cut to midnight. A seven-day season opened at 18:00 therefore ends at the
    // seventh midnight after that date's own, and its first day is shorter.
    _storedLeague.startTimeStamp = Now().Date();
    _storedLeague.lastPlayerRankChange = _storedLeague.startTimeStamp;
    // The close's increment is written by now; the season that opens has nothing pending.
    _storedLeague.closeIncrementTier.reset();
    _storedLeague.closeIncrementLevel = 0;
    // Has to run before size and zones are read again and before PopulateTier clears the scores:
    // the moves go by the ranks and zones of the season that ended.
    if (evaluateMovement) TierMovements();
    // The beginner override is asked even when the values are cached. Only if it declines and
    // nothing is cached are they read from the league row.
    if (!_fastPromotionController.OverrideBeginnerIfNeeded(_storedLeague, GetOfflineLeagueData()) &&
        !_storedLeague.currentCached)
        SetSizeAndZonesFromData();
    // Only the tiers up to the player's own are filled; those above get their bots when the player
    // reaches them.
    for (std::int32_t tier = 1; tier <= player.tier; ++tier) PopulateTier(tier, false);
    // The flag lifts the two-hour rule, so that even a very short season gets its first scores.
    // The season is already marked open, which keeps this call from coming back here.
    CalculateBotProgression(true);
    _storedLeague.currentCached = true;
    // Taken after the bots have their first scores, so that the first comparison of the day starts
    // from the real opening rank.
    _storedLeague.previousPlayerRank = GetPlayerRank();
    if (!IsLastTier(player.tier)) ResetTierIncrementLevels();
    // Saved before the notification, so listeners hear of a season that is already stored.
    Save();
    SetNextUpdateCheck();
    auto data = MakeContext();
    data->Set("offlineParticipant", GetCurrentPlayerState());
    data->Set("tierName", PlayerTierName());
    data->Set("tierIncrement", GetTierIncrementData(PlayerTierName()));
    NotificationManager::Post(this, "OfflineLeagueStarted", data);
}

// Closes the season once its time is up and otherwise moves the bots on and sets the next check.
// The second path does not save, so the new bot scores reach the storage with the next Save.
void OfflineLeague::EvaluateClosing() {
    if (!_storedLeague.isOpen || !_playerParticipant) return;
    const double remainingSeconds = GetTimeRemaining().TotalSeconds();
    if (remainingSeconds <= 0.0) {
        auto data = MakeContext();
        data->Set("timeRemainingSeconds", remainingSeconds);
        data->Set("currentTier", _playerParticipant->tier);
        data->Set("currentScore", _playerParticipant->score);
        // Posted while the season is still open, so listeners see tier and score as they stand
        // before the close.
        NotificationManager::Post(this, "OfflineLeaguePreClose", data);
        CloseCurrent();
        return;
    }
    CalculateBotProgression(false);
    SetNextUpdateCheck();
}

void OfflineLeague::CheckForUpdate() {
    try {
        // A season left open without a player (a debug reset) waits for the next StartLeague.
        if (!_loaded || !_storedLeague.isOpen || !_playerParticipant) return;
        // If a close fails, the next check time stays in the past, so the following tick passes
        // this line and tries again.
        if ((_nextTimeInterval - Now()).TotalSeconds() > 0.0) return;
        EvaluateClosing();
    } catch (const std::exception& e) {
        _debug->LogException(e, LogCategory);
    } catch (...) {
        _debug->LogException(std::current_exception(), LogCategory);
    }
}

// Moves the start back instead of the clock forward. With 1.5 days left, AdvanceDays(2) leaves
// -0.5 days and the season closes at once.
void OfflineLeague::AdvanceDays(double days) {
    _storedLeague.startTimeStamp = _storedLeague.startTimeStamp.AddDays(-days);
    EvaluateClosing();
}

// Removes the participants only. The open flag, the dates and the tier levels in the key-value
// store stay as they are.
void OfflineLeague::ResetAll() {
    _participantsByTier.clear();
    _storedLeague.participants.clear();
    _playerParticipant.reset();
    Save();
}

void OfflineLeague::Save() { _storage->Save(_storedLeague); }

// Collects the thresholds of all score types in row order, so the list is unsorted and may hold
// duplicates. Callers look for a minimum or test each value.
std::vector<float> OfflineLeague::GetBotIntervalPercents() const {
    std::vector<float> checkpoints;
    for (const auto& row : _gameData->GetAllOfType<OfflineLeagueBotScoreTypeData>()) {
        if (!row->scoring) continue;
        for (const auto& step : *row->scoring) checkpoints.push_back(step.timeThreshold);
    }
    return checkpoints;
}

// Finds the nearest checkpoint still ahead. At 0.3 with checkpoints 0.25, 0.5 and 0.75 the result
// is 0.5; past the last one it is 1.0, the end of the season.
float OfflineLeague::GetNextBotIntervalPercent() const {
    const float now = GetTimePercent(GetTimeRemaining());
    float next = 1.0f;
    for (float checkpoint : GetBotIntervalPercents())
        if (checkpoint > now) next = std::min(next, checkpoint);
    return next;
}

// Turns the share into a date: 0.5 of a seven-day season is 3.5 days after its start.
void OfflineLeague::SetNextUpdateCheck() {
    _nextTimeInterval =
        _storedLeague.startTimeStamp.AddDays(DayDuration() * static_cast<double>(GetNextBotIntervalPercent()));
}

std::string OfflineLeague::GetNextAutomaticUpdate() const {
    const double days = (_nextTimeInterval - _storedLeague.startTimeStamp).TotalDays();
    // Rounds to three decimals by scaling: 3.14159 becomes 3141.59, then 3142, then 3.142.
    return fmt::format("Days from start: {}", Math::RoundHalfEven(days * 1000.0) / 1000.0);
}

// --- Bots ------------------------------------------------------------------------------------------

void OfflineLeague::PopulateTier(std::int32_t tier, bool triggerNotifications) {
    // Read again for each tier, because AssignBotDifficulty uses the counts up as it hands them
    // out.
    const std::string distributionText = _remote->GetString(DifficultyDistributionVariable, "[]");
    try {
        _difficultyDistribution =
            JsonExtensions::FromJson<std::vector<std::int32_t>>(distributionText, DifficultyDistributionVariable);
    } catch (const std::exception& e) {
        _debug->LogError("The remote variable " + DifficultyDistributionVariable + " is not an integer array (" +
                             e.what() + "): " + distributionText,
                         LogCategory);
        // An unreadable distribution counts as none, and the bots then get random difficulties.
        _difficultyDistribution.clear();
    }
    const auto* tierData = GetTierData(tier);
    if (!tierData) throw std::logic_error(fmt::format("OfflineLeague: no tier row numbered {}", tier));
    auto& list = TierList(tier);
    // Always room for the player: a size below 1 in the data still leaves one place.
    const std::size_t size = static_cast<std::size_t>(std::max(_storedLeague.currentSize, 1));
    // Walks from the end, so the lowest places go first and an erase does not shift the entries
    // still to be visited. The player is passed over, and the walk stops as soon as the list fits.
    for (std::size_t i = list.size(); i-- > 0 && list.size() > size;) {
        if (list[i]->isPlayer) continue;
        // The season's list is cleared first, while list[i] still refers to the bot that leaves.
        std::erase(_storedLeague.participants, list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    int counts[3] = {0, 0, 0};
    for (const auto& participant : list) {
        if (participant->isPlayer) {
            participant->score = 0;
            continue;
        }
        // Bots that stay get a new difficulty and a score of 0. They draw on the distribution
        // before the newly made ones do.
        SetBotBehavior(*participant, *tierData);
        const int difficulty = static_cast<int>(participant->difficulty);
        if (difficulty >= 0 && difficulty < 3) ++counts[difficulty];
    }
    _debug->Log(fmt::format("[OfflineLeague] Bot difficulty distribution: Easy={} Mid={} Hard={}", counts[0], counts[1],
                            counts[2]));
    while (list.size() < size) {
        auto bot = std::make_shared<Participant>();
        // The tier must be set before SetBotBehavior, which compares it with the player's to
        // decide on the distribution.
        bot->tier = tier;
        bot->isPlayer = false;
        SetBotBehavior(*bot, *tierData);
        _botAestheticsProvider->SetupAestheticsForBot(*bot, GetOfflineLeagueData());
        list.push_back(bot);
        // Each new bot goes into both lists: the tier list ranks it and the season's list gets it
        // stored.
        _storedLeague.participants.push_back(bot);
    }
    EvaluateRanks(tier, triggerNotifications);
}

void OfflineLeague::SetBotBehavior(Participant& participant, const OfflineLeagueTierData&) {
    // The configured distribution applies only to the tier the player is in, where its bots are
    // the player's rivals. Bots of other tiers get a random difficulty.
    if (!_difficultyDistribution.empty() && _playerParticipant && participant.tier == _playerParticipant->tier)
        participant.difficulty = static_cast<Difficulty>(AssignBotDifficulty());
    else
        participant.difficulty = static_cast<Difficulty>(_random.Range(0, 3));
    participant.score = 0;
    const auto& weightedName = GetOfflineLeagueData().scoreTypeWeightedName;
    // Without a weighted row the accumulation type is left alone, so a bot kept from the last
    // season goes on with its former one.
    if (weightedName.empty()) return;
    const auto weighted = _gameData->GetData<WeightedContentData>(weightedName);
    if (!weighted) return;
    participant.accumulationType = _dataDrivenProcessor.GetResult(*weighted, _random, _emptyContext);
}

// Hands out the configured counts in order, the index being the difficulty. With [2, 1, 0] the
// first two bots get 0, the third gets 1, and later ones are random.
std::int32_t OfflineLeague::AssignBotDifficulty() {
    for (std::size_t i = 0; i < 3; ++i) {
        // Reached when the entries present are used up and fewer than three were given: [2] serves
        // two bots, and the third one warns and gets a random value.
        if (i >= _difficultyDistribution.size()) {
            _debug->LogWarning(fmt::format("{} difficulty parameters expected for the league but only {} provided", 3,
                                           _difficultyDistribution.size()));
            return _random.Range(0, 3);
        }
        if (_difficultyDistribution[i] > 0) {
            --_difficultyDistribution[i];
            return static_cast<std::int32_t>(i);
        }
    }
    return _random.Range(0, 3);
}

// Levels above 0 only matter in the last tier and while incremental tiers are switched on; the bot
// multiplier depends on this.
bool OfflineLeague::IsPlayerInTierProgression() const {
    if (!_playerParticipant || !GetIncrementalTiersActive() || !IsLastTier(_playerParticipant->tier)) return false;
    return GetTierIncrementData(PlayerTierName()) > 0;
}

float OfflineLeague::ScoreMultiplier() const {
    return static_cast<float>(_remote->GetDouble(BotScoreMultiplierVariable, 1.0));
}

double OfflineLeague::TierMultiplier() const {
    // 1.0 leaves the bot scores unscaled outside the level progression.
    if (!IsPlayerInTierProgression()) return 1.0;
    return Math::TierMultiplier(GetTierIncrementData(PlayerTierName()),
                                _remote->GetDouble(ScalingBotMultiplierVariable, 0.05));
}

// Brings the bots of the player's tier and the tiers below it up to the present share of the
// season. On a closed season it opens the next one instead, which calls back here with newGame
// set.
void OfflineLeague::CalculateBotProgression(bool newGame) {
    const auto& player = RequirePlayer("CalculateBotProgression");
    if (!_storedLeague.isOpen) {
        StartNewInternal(true);
        return;
    }
    const Runtime::TimeSpan remaining = GetTimeRemaining();
    // The bots stand still in the last two hours and after the end, so that only the player's own
    // points still change the order. A new season is exempt.
    if (remaining.TotalHours() < 2.0 && !newGame) return;
    const float t = GetTimePercent(remaining);
    const float m = ScoreMultiplier();
    const double k = TierMultiplier();
    // Ranking may post, and a listener may reach back into the league: walk a copy of the tier numbers.
    std::vector<std::int32_t> tiers;
    for (const auto& [tier, list] : _participantsByTier)
        if (tier <= player.tier) tiers.push_back(tier);
    for (std::int32_t tier : tiers) {
        // Row and list are looked up for each tier, since a listener called during the previous
        // ranking may have changed them.
        const auto* tierData = GetTierData(tier);
        auto* list = FindTier(tier);
        if (!tierData || !list) continue;
        for (const auto& participant : *list) CalculateScoreProgression(*participant, t, *tierData, m, k);
        EvaluateRanks(tier, true);
    }
}

// Moves one bot along its score curve. Its difficulty picks a band from minScore to maxScore; the
// bot is first raised to the lower curve and then takes a random step if it is still below the
// upper one.
void OfflineLeague::CalculateScoreProgression(Participant& participant, float timePercent,
                                              const OfflineLeagueTierData& tierData, float scoreMultiplier,
                                              double botScoreTierMultiplier) {
    if (participant.isPlayer) return;
    const auto& cap = GetOfflineLeagueData().cap;
    std::int32_t minScore = 0;
    std::int32_t maxScore = std::numeric_limits<std::int32_t>::max();
    switch (participant.difficulty) {
        case Difficulty::easy:
            minScore =
                Math::BandBound(tierData.easyScoreMin, cap.easyScoreMin, scoreMultiplier, botScoreTierMultiplier);
            maxScore =
                Math::BandBound(tierData.easyScoreMax, cap.easyScoreMax, scoreMultiplier, botScoreTierMultiplier);
            break;
        case Difficulty::mid:
            minScore = Math::BandBound(tierData.midScoreMin, cap.midScoreMin, scoreMultiplier, botScoreTierMultiplier);
            maxScore = Math::BandBound(tierData.midScoreMax, cap.midScoreMax, scoreMultiplier, botScoreTierMultiplier);
            break;
        case Difficulty::hard:
            minScore =
                Math::BandBound(tierData.hardScoreMin, cap.hardScoreMin, scoreMultiplier, botScoreTierMultiplier);
            maxScore =
                Math::BandBound(tierData.hardScoreMax, cap.hardScoreMax, scoreMultiplier, botScoreTierMultiplier);
            break;
        // An unknown difficulty keeps the lower bound at 0, so a bot with a score of 0 or more
        // returns below without gaining anything.
        default:
            break;
    }
    if (_playerParticipant && participant.tier == _playerParticipant->tier) {
        _debug->Log(fmt::format("bot name: {}, tier: {}, difficulty: {}, minScore: {}, maxScore: {}", participant.name,
                                participant.tier, Runtime::EnumToString(participant.difficulty), minScore, maxScore),
                    LogCategory);
    }
    // Reaching the lower bound ends the climb: with a minScore of 500, a bot at 500 gets no
    // further points here.
    if (participant.score >= minScore) return;

    Math::Fractions fractions;
    std::shared_ptr<const OfflineLeagueBotScoreTypeData> scoreType;
    // A type without a data row is logged and treated as if its whole curve had passed, so the bot
    // is not left behind at 0.
    if (_gameData->TryGetData<OfflineLeagueBotScoreTypeData>(participant.accumulationType, scoreType)) {
        static const std::vector<OfflineLeagueBotScoreTypeData::ScoringData> noSteps;
        fractions = Math::ProgressionFractions(scoreType->scoring ? *scoreType->scoring : noSteps, timePercent);
    } else {
        _debug->LogError("an Offline Participant had an accumulationType reference that didn't have ScoreType data: " +
                             participant.accumulationType,
                         LogCategory);
        fractions.lower = 1.0f;
        fractions.upper = 1.0f;
    }
    const double base = static_cast<double>(BaseValueOf(tierData));
    const std::int32_t lowerScore = Math::CurvePoint(fractions.lower, minScore, base);
    // Only lifts, so a bot already ahead of the lower curve keeps its score. The type is spelled
    // out because score and bound have different integer types.
    participant.score = std::max<std::int64_t>(participant.score, lowerScore);
    const std::int32_t upperScore = Math::CurvePoint(fractions.upper, maxScore, base);
    // The lift may already have reached the upper curve, which leaves no room for a step.
    if (participant.score >= upperScore) return;
    const double v = Math::StylizedProgressionValue(fractions.style, _random.NextDouble());
    participant.score += Math::Step(v, upperScore, participant.score, base);
}

// Plays each coming checkpoint through on copies, so the real scores stay untouched. The steps
// draw from the league's own random generator, so two calls can give different forecasts.
std::vector<std::pair<Runtime::DateTime, std::int32_t>> OfflineLeague::GetPredictedPlayerRankAtCheckpoints() {
    std::vector<std::pair<Runtime::DateTime, std::int32_t>> forecast;
    const auto& player = RequirePlayer("GetPredictedPlayerRankAtCheckpoints");
    const auto* tierData = GetTierData(player.tier);
    const auto* list = FindTier(player.tier);
    if (!tierData || !list) return forecast;
    const float m = ScoreMultiplier();
    const double k = TierMultiplier();
    for (float checkpoint : GetBotIntervalPercents()) {
        // Skips the checkpoints already passed and the season end itself.
        if (!(checkpoint > GetTimePercent(GetTimeRemaining()) && checkpoint < 1.0f)) continue;
        ParticipantList copies;
        copies.reserve(list->size());
        std::size_t playerIndex = 0;
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Each checkpoint starts from the present scores and not from the result of the one
            // before.
            copies.push_back((*list)[i]->Clone());
            if ((*list)[i] == _playerParticipant) playerIndex = i;
        }
        // The player's copy is remembered by pointer, so it can be found again after the sort has
        // moved it.
        const ParticipantPtr playerCopy = copies.empty() ? nullptr : copies[playerIndex];
        for (const auto& copy : copies) CalculateScoreProgression(*copy, checkpoint, *tierData, m, k);
        std::stable_sort(copies.begin(), copies.end(), [](const ParticipantPtr& a, const ParticipantPtr& b) {
            return CompareParticipants(*a, *b) < 0;
        });
        const auto at = std::find(copies.begin(), copies.end(), playerCopy);
        forecast.emplace_back(_storedLeague.startTimeStamp.AddDays(DayDuration() * static_cast<double>(checkpoint)),
                              static_cast<std::int32_t>(at - copies.begin() + 1));
    }
    return forecast;
}

// --- Ranking and points ----------------------------------------------------------------------------

int OfflineLeague::CompareParticipants(const Participant& a, const Participant& b) {
    // The higher score comes first. With equal scores the player goes ahead of a bot, and names
    // settle the order between bots.
    if (a.score != b.score) return a.score > b.score ? -1 : 1;
    if (a.isPlayer != b.isPlayer) return a.isPlayer ? -1 : 1;
    const int byName = a.name.compare(b.name);
    return byName < 0 ? -1 : (byName > 0 ? 1 : 0);
}

// Sorts one tier. In the player's tier, with notifications on, it also reports the state before
// the sort and any rank change; elsewhere it only sorts.
void OfflineLeague::EvaluateRanks(std::int32_t tier, bool triggerNotifications) {
    auto* list = FindTier(tier);
    if (!list) return;
    if (!_playerParticipant || tier != _playerParticipant->tier || !triggerNotifications) {
        // The quiet sort goes by score alone and is stable, so equal scores keep their present
        // order; the player is not moved ahead here.
        std::stable_sort(list->begin(), list->end(),
                         [](const ParticipantPtr& a, const ParticipantPtr& b) { return a->score > b->score; });
        return;
    }
    auto before = MakeContext();
    // Built before the sort, so listeners get the standing that is about to change.
    before->Set("participants", ToParticipants(*list));
    NotificationManager::Post(this, "OfflineLeagueParticipantsPreUpdate", before);
    // A listener may have changed the lists: look the tier up again.
    list = FindTier(tier);
    if (!list) return;
    // Read after the listeners have run, so that whatever they changed is not reported as part of
    // this move.
    const std::int32_t oldRank = GetPlayerRank();
    std::stable_sort(list->begin(), list->end(),
                     [](const ParticipantPtr& a, const ParticipantPtr& b) { return CompareParticipants(*a, *b) < 0; });
    const std::int32_t newRank = GetPlayerRank();
    if (oldRank == newRank) return;
    // A smaller number is the better place: from 5 to 3 posts RankUp, from 3 to 5 RankDown.
    NotificationManager::Post(this, oldRank < newRank ? "OfflineLeaguePlayerRankDown" : "OfflineLeaguePlayerRankUp",
                              RankChangeData(oldRank, newRank));
    // Comes after the post, so a listener that asks for today's change still gets it against the
    // old reference.
    UpdateDayReference(newRank);
}

// Same course as EvaluateRanks for the player's tier, but it waits for the awaitable listeners, so
// the caller continues only when they have finished. Other tiers are sorted quietly.
Runtime::Task<> OfflineLeague::EvaluateRanksAwaitable(std::int32_t tier) {
    auto* list = FindTier(tier);
    if (!list) co_return;
    if (!_playerParticipant || tier != _playerParticipant->tier) {
        EvaluateRanks(tier, false);
        co_return;
    }
    auto before = MakeContext();
    before->Set("participants", ToParticipants(*list));
    NotificationManager::Post(this, "OfflineLeagueParticipantsPreUpdate", before);
    list = FindTier(tier);
    if (!list) co_return;
    const std::int32_t oldRank = GetPlayerRank();
    std::stable_sort(list->begin(), list->end(),
                     [](const ParticipantPtr& a, const ParticipantPtr& b) { return CompareParticipants(*a, *b) < 0; });
    const std::int32_t newRank = GetPlayerRank();
    if (oldRank == newRank) co_return;
    auto notification = std::make_shared<Notification>(
        this, oldRank < newRank ? "OfflineLeaguePlayerRankDown" : "OfflineLeaguePlayerRankUp",
        RankChangeData(oldRank, newRank));
    // Ordinary observers are told first, then the awaitable ones, with the same notification
    // object.
    NotificationManager::Post(notification);
    auto listeners = NotificationManager::PostAwaitableNotification(notification);
    co_await listeners;
    UpdateDayReference(newRank);
}

// Moves the reference only if more than a day has passed since its last move. A change after 30
// hours moves it; another one two hours later does not.
void OfflineLeague::UpdateDayReference(std::int32_t newRank) {
    if ((Now() - _storedLeague.lastPlayerRankChange).TotalDays() > 1.0) {
        _storedLeague.lastPlayerRankChange = Now();
        _storedLeague.previousPlayerRank = newRank;
    }
}

// The delta is given without a sign: from 5 to 3 is 2 with "promotion". Both words mean the place
// within the tier here, not a change of tier.
ContextPtr OfflineLeague::RankChangeData(std::int32_t oldRank, std::int32_t newRank) const {
    const bool down = oldRank < newRank;
    auto data = MakeContext();
    data->Set("originalRank", oldRank);
    data->Set("newRank", newRank);
    data->Set("rankDelta", down ? newRank - oldRank : oldRank - newRank);
    data->Set("offlineParticipant", OfflinePlayerParticipant(newRank));
    data->Set("progressType", std::string(down ? "demotion" : "promotion"));
    data->Set("tierName", PlayerTierName());
    data->Set("tierIncrement", GetTierIncrementData(PlayerTierName()));
    return data;
}

// Returns the points after the streak multiplier, which may differ from those passed in. It uses
// the player without a check, so callers have to make sure of one first.
std::int64_t OfflineLeague::AddScoreToPlayer(std::int64_t score) {
    // The next season has to open before the points are added, because opening it sets the
    // player's score to 0.
    if (!_storedLeague.isOpen) StartNewInternal(true);
    const std::int64_t added = _winStreak.ApplyMultiplier(score);
    _playerParticipant->score += added;
    _statistics->Increment("LeaguePointsThisGame", added, Spades::GameController::externalContext());
    return added;
}

void OfflineLeague::AddPlayerScore(std::int64_t score) {
    RequirePlayer("AddPlayerScore");
    const std::int64_t added = AddScoreToPlayer(score);
    auto data = MakeContext();
    // League totals are 64-bit and travel so.
    data->Set("newScore", _playerParticipant->score);
    data->Set("score", added);
    // Posted before the ranking, so listeners see the new score together with the old rank.
    NotificationManager::Post(this, "OfflineLeaguePlayerScoreAdded", data);
    EvaluateRanks(_playerParticipant->tier, true);
    // Saved last, so that the new order and a moved day reference are stored along with the
    // points.
    Save();
}

Runtime::Task<> OfflineLeague::AddPlayerScoreAwaitable(std::int64_t score) {
    RequirePlayer("AddPlayerScoreAwaitable");
    const std::int64_t added = AddScoreToPlayer(score);
    auto data = MakeContext();
    data->Set("newScore", _playerParticipant->score);
    data->Set("score", added);
    auto notification = std::make_shared<Notification>(this, "OfflineLeaguePlayerScoreAdded", data);
    auto listeners = NotificationManager::PostAwaitableNotification(notification);
    co_await listeners;
    // The season may have closed (or the player been reset) while the listeners ran.
    if (!_playerParticipant) co_return;
    // The tier is read again after the wait, since a new season may have moved the player
    // meanwhile.
    auto ranks = EvaluateRanksAwaitable(_playerParticipant->tier);
    co_await ranks;
    Save();
}

// --- Close and tiers -------------------------------------------------------------------------------

bool OfflineLeague::IsPlayerPromoted(const OfflineLeagueParticipant& view, std::int32_t promotionZone,
                                     bool isTierIncrement, bool belowLastTier) {
    // In the last tier a good rank raises the level instead of the tier, so the test for a higher
    // tier does not apply.
    if (isTierIncrement) return view.rank <= promotionZone;
    return view.rank <= promotionZone && belowLastTier;
}

// Ends the season: works out promotion or demotion, saves the result, then writes the tier level
// and tells the listeners. The player's tier stays unchanged until TierMovements runs for the next
// season.
void OfflineLeague::CloseCurrent() {
    auto& player = RequirePlayer("CloseCurrent");
    // Closing a closed season again reports it again, but its level step was taken the first time.
    const bool alreadyClosed = !_storedLeague.isOpen;
    // What the close changes in the season before it is saved. A close that fails before its save has
    // gone through (the save itself throwing, most of all) puts these back, so the season is still the
    // open one it was: the next check closes it again from the start, with its notification and its
    // level step, and nothing of the failed attempt counts.
    CloseRollback rollback(_storedLeague);
    _storedLeague.isOpen = false;
    // The beginner season's size and zones were its own: the next season reads them from the data.
    _fastPromotionController.ResetLeagueCashedIfNeeded(_storedLeague);
    _storedLeague.isFirstUserBegginerLeague = false;

    const std::int32_t tierCount = static_cast<std::int32_t>(Tiers().size());
    const bool isTierIncrement = player.tier == tierCount && GetIncrementalTiersActive();
    const std::int32_t rank = GetPlayerRank();
    const OfflineLeagueParticipant view = OfflinePlayerParticipant(rank);
    bool promoted =
        IsPlayerPromoted(view, _storedLeague.currentPromotionZone, isTierIncrement, player.tier < tierCount);
    // With size 30 and a demotion zone of 5, ranks from 26 on are demoted. Tier 1 has nothing
    // below it and is exempt.
    const bool demoted = rank > _storedLeague.currentSize - _storedLeague.currentDemotionZone && player.tier > 1;
    const std::string tierName = PlayerTierName();

    auto data = MakeContext();
    data->Set("offlineParticipant", view);
    data->Set("demoted", demoted);
    data->Set("tierName", tierName);
    data->Set("leagueScore", player.score);
    data->Set("leagueRank", rank);
    std::int32_t earlyRiser = 0, instant = 0, speedStart = 0, lateBloomer = 0;
    for (const auto& participant : PlayerTier()) {
        if (participant->isPlayer) continue;
        const auto& type = participant->accumulationType;
        if (type == "earlyRiser")
            ++earlyRiser;
        else if (type == "instant")
            ++instant;
        else if (type == "speedStart")
            ++speedStart;
        else if (type == "lateBloomer")
            ++lateBloomer;
    }
    data->Set("countEarlyRiser", earlyRiser);
    data->Set("countInstant", instant);
    data->Set("countSpeedStart", speedStart);
    data->Set("countLateBloomer", lateBloomer);

    // The level this close moves to, written only after the closed season is saved with it.
    std::optional<std::pair<std::string, std::int32_t>> levelChange;
    // Logged once the close stands.
    std::optional<std::string> demotedTo;
    // Promotion is tested first, so it wins if a small league makes the two zones overlap.
    if (promoted) {
        if (isTierIncrement) {
            // In the last tier the "next" tier is the same one with a higher level: level 3 under
            // a cap of 10 becomes 4, and level 10 stays.
            const OfflineLeagueTier current = GetCurrentLeagueTier();
            std::int32_t level = current.increment;
            if (current.increment < GetIncrementalTiersCap()) {
                level = current.increment + 1;
                levelChange.emplace(current.name, level);
            } else {
                // At the cap the player stays where they are: no promotion, and no promotion zone either.
                promoted = false;
            }
            data->Set("nextTier", current);
            data->Set("nextTierName", current.name);
            data->Set("tierIncrement", level);
        } else {
            const auto* next = GetTierData(player.tier + 1);
            if (!next) throw std::logic_error(fmt::format("OfflineLeague: no tier row numbered {}", player.tier + 1));
            std::int32_t level = GetTierIncrementData(next->name);
            // Entering the last tier takes the first level at once, from 0 to 1. TierMovements
            // later uses a level of at least 1 to hold the player there.
            if (IsLastTier(next->number) && GetIncrementalTiersActive()) {
                levelChange.emplace(next->name, level + 1);
                level += 1;
            }
            data->Set("nextTier", OfflineLeagueTier{next->name, next->number, false, 0});
            data->Set("nextTierName", next->name);
            data->Set("tierIncrement", level);
        }
    } else if (demoted) {
        std::string below;
        if (isTierIncrement) {
            // A demotion in the last tier costs a level first: from 3 to 2 the player stays, and
            // only from 1 to 0 does the tier below take over. While the player stays, the name
            // below is left empty.
            const std::int32_t level = GetTierIncrementData(tierName) - 1;
            levelChange.emplace(tierName, level);
            data->Set("tierIncrement", level);
            if (level <= 0) {
                const auto* lower = GetTierData(player.tier - 1);
                below = lower ? lower->name : std::string();
            }
        } else if (const auto* lower = GetTierData(player.tier - 1)) {
            below = lower->name;
        }
        demotedTo = std::move(below);
    }
    data->Set("promoted", promoted);
    data->Set("leagueZone", std::string(promoted ? "promotion" : (demoted ? "demotion" : "safe")));

    // For a season closed before, the report shows the level already stored and the step is
    // dropped, so it is not taken twice.
    if (levelChange && alreadyClosed) {
        data->Set("tierIncrement", GetTierIncrementData(levelChange->first));
        levelChange.reset();
    }
    // The new level is saved within the season, so that Restore can still write it if the process
    // ends before the key-value store has it.
    if (levelChange) {
        _storedLeague.closeIncrementTier = levelChange->first;
        _storedLeague.closeIncrementLevel = levelChange->second;
    }
    // If this throws, the rollback reopens the season. The level and the notification come after
    // it, so neither exists for a failed close.
    Save();
    rollback.Commit();
    if (demotedTo) _debug->Log("Player demoted from tier:" + tierName + " to: " + *demotedTo, LogCategory);
    if (levelChange) {
        // Read before the write, since the log names the old level as well.
        const std::int32_t old = GetTierIncrementData(levelChange->first);
        WriteTierLevel(levelChange->first, levelChange->second);
        _debug->Log(fmt::format("Incrementing tier: {} from: {} to {}", levelChange->first, old, levelChange->second),
                    LogCategory);
    }
    // Posted as the last step because a listener may open the next season from inside this call.
    // Whatever followed would then see the new season.
    NotificationManager::Post(this, "OfflineLeagueClosed", data);
}

// Applies the zones of the finished season to the tier lists. Positions count from 0 and rely on
// the last sort.
void OfflineLeague::TierMovements() {
    const auto& player = RequirePlayer("TierMovements");
    const std::int32_t tierCount = static_cast<std::int32_t>(Tiers().size());
    // Tiers below this number send their best up. For a player in tier 3 of 5 it is 4, so tiers 1
    // to 3 promote; in the last tier it stays 5, so the top tier promotes nobody.
    const std::int32_t a = std::min(player.tier + 1, tierCount);
    const bool playerKeepsLastTier =
        player.tier == tierCount && GetIncrementalTiersActive() && GetTierIncrementData(PlayerTierName()) >= 1;
    // Moves are gathered first and carried out afterwards. Moving at once would shift the
    // positions being read and could carry one participant through several tiers.
    std::vector<std::pair<ParticipantPtr, std::int32_t>> moves;
    for (const auto& [b, list] : _participantsByTier) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& participant = list[i];
            const auto position = static_cast<std::int64_t>(i);
            if (b < a && position < _storedLeague.currentPromotionZone) {
                moves.emplace_back(participant, participant->tier + 1);
            } else if (b >= 2 &&
                       position >= std::int64_t{_storedLeague.currentSize} - _storedLeague.currentDemotionZone) {
                // The player with a level left stays in the last tier, while bots in the same zone
                // go down.
                const bool stays = participant->isPlayer && playerKeepsLastTier;
                moves.emplace_back(participant, stays ? participant->tier : participant->tier - 1);
            }
        }
    }
    for (const auto& [participant, target] : moves) {
        if (auto* from = FindTier(participant->tier)) std::erase(*from, participant);
        participant->tier = target;
        // Arrivals are appended, so the list is out of order until it is ranked again.
        TierList(target).push_back(participant);
    }
}

// The key is built from the tier's name: "Gold" gives "playerGoldDataKey". Renaming a tier in the
// data therefore makes its level read as 0.
std::string OfflineLeague::GetTierIncrementSaveKey(std::string_view tierName) {
    return "player" + std::string(tierName) + "DataKey";
}

std::int32_t OfflineLeague::GetTierIncrementData(std::string_view tierName) const {
    return Runtime::KeyValueStore::Shared().GetInt(GetTierIncrementSaveKey(tierName), 0);
}

// Saves the store at once, so the level does not wait for some later write.
void OfflineLeague::WriteTierLevel(const std::string& tierName, std::int32_t level) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(GetTierIncrementSaveKey(tierName), level);
    store.Save();
}

// Without a player this is an empty record. If the player's tier has no row, the first tier stands
// in with level 0.
OfflineLeagueTier OfflineLeague::GetCurrentLeagueTier() const {
    if (!_playerParticipant) return {};
    const auto& player = *_playerParticipant;
    const auto* tier = GetTierData(player.tier);
    if (!tier) {
        _debug->LogError("The tier data we tried to load is null, returning the default tier(0) data.", LogCategory);
        const auto& first = Tiers().front();
        return {first.name, first.number, false, 0};
    }
    return {tier->name, tier->number, false, GetTierIncrementData(tier->name)};
}

std::vector<OfflineLeagueTier> OfflineLeague::GetLeagueTiers() const {
    const auto& player = RequirePlayer("GetLeagueTiers");
    std::vector<OfflineLeagueTier> tiers;
    // The third value is true for the tiers above the player's own.
    for (const auto& tier : Tiers())
        tiers.push_back({tier.name, tier.number, tier.number > player.tier, GetTierIncrementData(tier.name)});
    return tiers;
}

// Does nothing while incremental tiers are off; DecrementTierLevel has no such condition.
void OfflineLeague::IncrementTierLevel(std::string_view tierName) {
    if (!GetIncrementalTiersActive()) return;
    StepTierLevel(tierName, 1);
}

void OfflineLeague::DecrementTierLevel(std::string_view tierName) { StepTierLevel(tierName, -1); }

// Adds the step to the stored level as it is. The cap is applied by CloseCurrent and not here.
void OfflineLeague::StepTierLevel(std::string_view tierName, std::int32_t step) {
    const auto tiers = GetLeagueTiers();
    const auto entry =
        std::find_if(tiers.begin(), tiers.end(), [&](const auto& tier) { return tier.name == tierName; });
    // A level kept under a name no tier has would never be read back, and would hide the caller's mistake.
    if (entry == tiers.end()) {
        _debug->LogError(fmt::format("The league has no tier named [{}]; its level stays as it was", tierName),
                         LogCategory);
        return;
    }
    WriteTierLevel(entry->name, entry->increment + step);
    _debug->Log(fmt::format("{} tier: {} from: {} to {}", step > 0 ? "Incrementing" : "Decrementing", entry->name,
                            entry->increment, entry->increment + step),
                LogCategory);
}

// Sets existing levels to 0 without creating keys for tiers that had none, and saves the store
// once at the end if anything was written.
void OfflineLeague::ResetTierIncrementLevels() {
    _debug->LogWarning("Resetting increment levels!", LogCategory);
    auto& store = Runtime::KeyValueStore::Shared();
    bool wrote = false;
    for (const auto& tier : Tiers()) {
        const std::string key = GetTierIncrementSaveKey(tier.name);
        if (!store.HasKey(key)) continue;
        store.SetInt(key, 0);
        wrote = true;
    }
    if (wrote) store.Save();
}

bool OfflineLeague::GetIncrementalTiersActive() const {
    return _remote->GetBool(IncrementalTiersActiveVariable, false);
}

// -1 stands for no cap and becomes the largest 32-bit value, so the comparison in CloseCurrent
// needs no special case.
std::int32_t OfflineLeague::GetIncrementalTiersCap() const {
    const std::int32_t cap = _remote->GetInt(IncrementalTiersCapVariable, 10);
    return cap == -1 ? std::numeric_limits<std::int32_t>::max() : cap;
}

// This and the questions below differ only in the screen name they pass. Before the player has
// joined, the pointer handed over is null.
bool OfflineLeague::IsStreakWidgetActiveActionBar() const {
    return _winStreak.IsStreakWidgetActive("actionbarbutton", _playerParticipant.get());
}
bool OfflineLeague::IsStreakWidgetActiveBidScreen() const {
    return _winStreak.IsStreakWidgetActive("bidscreen", _playerParticipant.get());
}
bool OfflineLeague::IsStreakWidgetActiveGameOver() const {
    return _winStreak.IsStreakWidgetActive("gameover", _playerParticipant.get());
}
bool OfflineLeague::IsStreakWidgetActiveLadderLeaderboard() const {
    return _winStreak.IsStreakWidgetActive("ladderleaderboard", _playerParticipant.get());
}
bool OfflineLeague::IsStreakWidgetActiveRoundOver() const {
    return _winStreak.IsStreakWidgetActive("roundover", _playerParticipant.get());
}

}  // namespace Tarnwick
