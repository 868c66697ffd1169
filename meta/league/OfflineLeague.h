#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ai/DataDrivenProcessor.h"
#include "foundation/core/Context.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/IOfflineLeagueBotAestheticsProvider.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/league/IOfflineLeagueStorage.h"
#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"
#include "meta/league/OfflineLeagueWinStreak.h"
#include "meta/league/OfflineLeaguesFirstFastPromotionController.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/values/IStatistics.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskOwner.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/util/Random.h"

class IDebug;

namespace Tarnwick {

// The offline league: a season of a few days in which the player's league points compete with the
// simulated scores of a tier of bots. When the season ends the top of each tier moves up, the bottom
// moves down, and the last tier can repeat at rising increment levels.
//
// The participants are shared between the stored season's list and the tier lists; the service owns
// them all. Every date-time it keeps is local. Main thread only; notifications are delivered from
// inside the operations that post them, after the state they report has changed.
class OfflineLeague final : public IOfflineLeague, public Runtime::TaskOwner {
public:
    using Participant = IOfflineLeagueStorage::StoredOfflineLeagueParticipant;
    using ParticipantPtr = std::shared_ptr<Participant>;
    using ParticipantList = std::vector<ParticipantPtr>;
    using Difficulty = IOfflineLeagueStorage::Difficulty;

    static constexpr std::string_view LogCategory = "OfflineLeague";
    static constexpr std::string_view LeagueNameVariable = "offlineLeague.leagueName";
    static constexpr std::string_view DefaultLeagueName = "offlineLeagueExtended";
    // The periodic check's pause, in frame time.
    static constexpr int CheckIntervalMilliseconds = 1000;

    struct Services {
        std::shared_ptr<IGameData> gameData;
        std::shared_ptr<IValueFetcher> valueFetcher;
        std::shared_ptr<IOfflineLeagueStorage> storage;
        std::shared_ptr<IDebug> debug;
        std::shared_ptr<IConditionSystem> conditionSystem;
        std::shared_ptr<IStatistics> statistics;
        std::shared_ptr<IOfflineLeagueBotAestheticsProvider> botAestheticsProvider;
        std::shared_ptr<const IOfflineLeagueRemoteValues> remoteValues;
    };

    // Throws std::invalid_argument for a missing service. Touches no engine facility.
    explicit OfflineLeague(Services services);

    // Every draw of the league comes from this one generator (clock-seeded at construction).
    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }

    // --- Loading ---------------------------------------------------------------------------------
    // Once, at start-up: loads the season (Restore) and starts the periodic check, which runs until the
    // league is destroyed, whether or not the player has a league yet.
    Runtime::Task<> Initialize();
    bool IsUpdateCheckRunning() const { return _updateCheck.has_value() && !_updateCheck->IsCompleted(); }
    // Takes a loaded season: picks the league row, groups the participants by tier, ranks them, writes
    // again an increment level that a close decided before the process ended, and closes the season
    // or moves its bots on (what that throws is logged, and the periodic check tries again). Throws
    // std::runtime_error when the league row is missing or has no tiers.
    void Restore(IOfflineLeagueStorage::StoredOfflineLeague storedLeague);
    bool IsLoaded() const { return _loaded; }

    // --- The game's questions ----------------------------------------------------------------------
    bool IsActive() const override { return _playerParticipant != nullptr; }
    std::int32_t GetCurrentMultiplier() const override { return _winStreak.GetCurrentMultiplier(); }

    // Nobody before the player has a league.
    std::vector<OfflineLeagueParticipant> GetCurrentTierParticipants() const override;
    std::vector<OfflineLeagueParticipant> GetParticipants(std::string_view tierName) const override;
    // Throws std::out_of_range for a tier without a list.
    std::vector<OfflineLeagueParticipant> GetParticipants(std::int32_t tierNumber) const;
    std::int32_t GetRankChangeForToday() const override;
    std::int32_t GetBaseRoundOverPoints() const override { return _winStreak.GetBaseRoundOverPoints(); }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetWinStreakMap() const override {
        return _winStreak.GetWinStreakMap().value_or(OfflineLeagueWinStreak::StreakMap{});
    }
    bool IsStepHighlightEnabled() const override { return _winStreak.IsStepHighlightEnabled(); }
    bool IsResetStreakOnNewLeague() const override { return _winStreak.IsResetStreakOnNewLeague(); }
    std::int32_t GetMultiplierPreReplayOffer() const override { return _winStreak.GetMultiplierPreReplayOffer(); }
    void ResetWinStreak() override { _winStreak.ResetWinStreak(); }
    void RestoreWinStreak() override { _winStreak.RestoreWinStreak(); }
    void SendWinStreakUpdatedNotification() const override { _winStreak.SendWinStreakUpdatedNotification(); }
    void TryIncrementWinStreak() override { _winStreak.TryIncrementWinStreak(); }
    bool GetWinSteakActive() const override { return _winStreak.GetWinSteakActive(); }
    std::int32_t GetUsedMultiplier() const override { return _winStreak.GetUsedMultiplier(); }
    // Tier 0 (no name, level 0) before the player has a league.
    OfflineLeagueTier GetCurrentLeagueTier() const override;
    std::vector<OfflineLeagueTier> GetLeagueTiers() const override;
    // Negative once the season is over and not yet closed; -1 tick (with an error) before loading.
    Runtime::TimeSpan GetTimeRemaining() const override;
    OfflineLeagueParticipant GetCurrentPlayerState() const override;
    const OfflineLeagueData& GetOfflineLeagueData() const;
    bool IsLastTier(std::int32_t tierNumber) const override;
    std::int32_t GetPromotionZone() const override { return _storedLeague.currentPromotionZone; }
    std::int32_t GetDemotionZone() const override { return _storedLeague.currentDemotionZone; }
    std::int32_t GetTierPlayerCount() const override { return _storedLeague.currentSize; }
    std::int32_t GetCurrentDaysActive() const;
    std::int32_t GetPlayerRank() const;

    // --- Seasons -----------------------------------------------------------------------------------
    // The first call makes the player and opens the first season; later calls close the running season
    // and open the next with tier movements (the arguments then go unused).
    void StartLeague(const std::string& playerName, const std::string& playerDisplayDataName) override;
    // Opens a season at local midnight of today, with the tier movements of the season that ended when
    // `evaluateMovement`.
    void StartNewInternal(bool evaluateMovement);
    // Closes the season when its time is up, else moves the bots on. A close whose save throws leaves
    // the season open, as it was, and throws on.
    void EvaluateClosing();
    // One pass of the periodic check; whatever it throws is logged and the next pass runs as usual.
    void CheckForUpdate();
    void AdvanceDays(double days);
    void ResetAll();

    // --- Bots --------------------------------------------------------------------------------------
    void PopulateTier(std::int32_t tier, bool triggerNotifications);
    void SetBotBehavior(Participant& participant, const OfflineLeagueTierData& tierData);
    std::int32_t AssignBotDifficulty();
    void CalculateBotProgression() override { CalculateBotProgression(false); }
    void CalculateBotProgression(bool newGame);
    bool IsPlayerInTierProgression() const;
    void CalculateScoreProgression(Participant& participant, float timePercent, const OfflineLeagueTierData& tierData,
                                   float scoreMultiplier, double botScoreTierMultiplier);
    // Each call forecasts afresh, drawing from the league's generator; stored scores never change.
    std::vector<std::pair<Runtime::DateTime, std::int32_t>> GetPredictedPlayerRankAtCheckpoints() override;
    std::vector<float> GetBotIntervalPercents() const;
    float GetNextBotIntervalPercent() const;
    float GetTimePercent(Runtime::TimeSpan remaining) const;
    double DayDuration() const;
    Runtime::DateTime NextTimeInterval() const { return _nextTimeInterval; }
    // For the debug console: "Days from start: 0.5".
    std::string GetNextAutomaticUpdate() const;

    // --- Ranking and points ------------------------------------------------------------------------
    // Negative when a ranks above b: higher score, then the player, then bots by ordinal name.
    static int CompareParticipants(const Participant& a, const Participant& b);
    void EvaluateRanks(std::int32_t tier, bool triggerNotifications);
    // Opens the next season first when the last one is closed. Throws std::logic_error before the
    // player has a league.
    void AddPlayerScore(std::int64_t score) override;
    // The same with the awaitable listeners awaited: the score post goes to them only, the rank post to
    // the ordinary observers and then to them.
    Runtime::Task<> AddPlayerScoreAwaitable(std::int64_t score) override;
    Runtime::Task<> EvaluateRanksAwaitable(std::int32_t tier);

    // --- Close and tiers ---------------------------------------------------------------------------
    void CloseCurrent();
    void TierMovements();
    static bool IsPlayerPromoted(const OfflineLeagueParticipant& view, std::int32_t promotionZone, bool isTierIncrement,
                                 bool belowLastTier);
    static std::string GetTierIncrementSaveKey(std::string_view tierName);
    std::int32_t GetTierIncrementData(std::string_view tierName) const;
    void IncrementTierLevel(std::string_view tierName);
    void DecrementTierLevel(std::string_view tierName);
    void ResetTierIncrementLevels();
    bool GetIncrementalTiersActive() const override;
    // -1 in the configuration means no cap.
    std::int32_t GetIncrementalTiersCap() const override;

    // --- Win streak --------------------------------------------------------------------------------
    OfflineLeagueWinStreak& WinStreak() { return _winStreak; }
    const OfflineLeagueWinStreak& WinStreak() const { return _winStreak; }
    bool ShouldShowWidgets() const { return _winStreak.ShouldShowWidgets(_playerParticipant.get()); }
    bool IsStreakWidgetActiveActionBar() const override;
    bool IsStreakWidgetActiveBidScreen() const;
    bool IsStreakWidgetActiveGameOver() const;
    bool IsStreakWidgetActiveLadderLeaderboard() const override;
    bool IsStreakWidgetActiveRoundOver() const override;

    // --- State for tools and tests -----------------------------------------------------------------
    const IOfflineLeagueStorage::StoredOfflineLeague& StoredLeague() const { return _storedLeague; }
    const ParticipantPtr& PlayerParticipant() const { return _playerParticipant; }
    // Tier number and list, in the order the tiers were first met.
    const std::vector<std::pair<std::int32_t, ParticipantList>>& ParticipantsByTier() const {
        return _participantsByTier;
    }
    void Save();

private:
    const std::vector<OfflineLeagueTierData>& Tiers() const;
    const OfflineLeagueTierData* GetTierData(std::int32_t number) const;
    ParticipantList* FindTier(std::int32_t tier);
    const ParticipantList* FindTier(std::int32_t tier) const;
    ParticipantList& TierList(std::int32_t tier);
    const ParticipantList& PlayerTier() const;
    Participant& RequirePlayer(std::string_view operation) const;
    std::string PlayerTierName() const;
    void SetSizeAndZonesFromData();
    std::int64_t CheckRemoteValue(const std::string& key, std::int64_t defaultValue) const;
    double CheckRemoteValue(const std::string& key, double defaultValue) const;
    std::int32_t BaseValueOf(const OfflineLeagueTierData& tierData) const;
    float ScoreMultiplier() const;
    double TierMultiplier() const;
    void SetNextUpdateCheck();
    void ApplyPendingCloseIncrement();
    void WriteTierLevel(const std::string& tierName, std::int32_t level);
    // Logs an error and changes nothing for a name no tier has.
    void StepTierLevel(std::string_view tierName, std::int32_t step);
    std::vector<OfflineLeagueParticipant> ToParticipants(const ParticipantList& list) const;
    OfflineLeagueParticipant OfflinePlayerParticipant(std::int32_t rank) const;
    ContextPtr RankChangeData(std::int32_t oldRank, std::int32_t newRank) const;
    void UpdateDayReference(std::int32_t newRank);
    std::int64_t AddScoreToPlayer(std::int64_t score);
    Runtime::Task<> StartUpdateCheck();

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IOfflineLeagueStorage> _storage;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IOfflineLeagueBotAestheticsProvider> _botAestheticsProvider;
    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    Spades::DataDrivenProcessor _dataDrivenProcessor;
    OfflineLeagueWinStreak _winStreak;
    OfflineLeaguesFirstFastPromotionController _fastPromotionController;

    ParticipantPtr _playerParticipant;
    std::vector<std::int32_t> _difficultyDistribution;
    std::vector<std::pair<std::int32_t, ParticipantList>> _participantsByTier;
    std::shared_ptr<const OfflineLeagueData> _offlineLeagueData;
    IOfflineLeagueStorage::StoredOfflineLeague _storedLeague;
    bool _loaded = false;
    Runtime::Random _random;
    Runtime::DateTime _nextTimeInterval;
    Context _emptyContext;
    std::optional<Runtime::Task<>> _updateCheck;
};

}  // namespace Tarnwick
