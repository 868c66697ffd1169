#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dailydeal/DailyDealDeck.h"
#include "dailydeal/DailyDealGameData.h"
#include "dailydeal/ICalendarService.h"
#include "dailydeal/ICalendarStampDataStorage.h"
#include "dailydeal/IDailyDealPlayerHandStorage.h"
#include "dailydeal/IDailyDealRemoteValues.h"
#include "foundation/core/IDebug.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/IDailyDealStorage.h"
#include "runtime/core/Task.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/util/Random.h"

namespace Tarnwick {


class IStatistics;
class IGameData;
namespace Spades {
class IDataDrivenProcessor;
}

enum class DailyDealDifficultyType : std::int32_t { Pattern = 0, Weighted = 1 };

// One special game per calendar day on a hand dealt once for that day, against a bid target. Owns the
// per-day records (saved whole on every change), starts, finishes and exits a deal, computes the
// day's target, answers the calendar screens and keeps the month's stamps. "Today" comes from the
// wall clock at each question. Main thread.
class DailyDealService final : public IDailyDealService {
public:
    using IDailyDealService::RecordPtr;

    static constexpr std::string_view LogCategory = "DailyDealService";
    static constexpr std::string_view SaveKey = "defaultGameSaveKey";
    // The deal's own game among the saved games, and the day of the deal being played (its ticks), kept
    // until the deal is finished or exited.
    static constexpr std::string_view DealGameSaveKey = "dailyDealGameSaveKey";
    static constexpr std::string_view DealInProgressKey = "dailyDealInProgress";
    static constexpr std::string_view DateFormat = "yyyy-MM-dd";
    static constexpr std::string_view WeightedContentName = "dailyDeal.weightedDifficulty";
    // Working lists for a configuration that supplies none (or a broken one): the k-th deal takes the
    // k-th pattern entry, cycled, as a 1-based index into the constants.
    static constexpr std::string_view DefaultDifficultyConstants = "[0,1,2]";
    static constexpr std::string_view DefaultDifficultyPattern = "[1,2,1,3]";
    // The months' trophies: { "5-2024": { "granted": ["Bronze", "Silver"], "announced": ["Bronze"] } },
    // written at once like the records.
    static constexpr std::string_view TrophiesKey = "DailyDealMonthTrophies";

    struct Services {
        std::shared_ptr<IDebug> debug;
        std::shared_ptr<IStatistics> statistics;
        std::shared_ptr<IDailyDealStorage> storage;
        std::shared_ptr<IDailyDealPlayerHandStorage> handStorage;
        std::shared_ptr<ICalendarStampDataStorage> stampStorage;
        std::shared_ptr<ICalendarService> calendar;
        std::shared_ptr<IDailyDealRemoteValues> remote;
        std::shared_ptr<IGameData> gameData;                         // weighted difficulty only
        std::shared_ptr<Spades::IDataDrivenProcessor> processor;     // weighted difficulty only
    };
    explicit DailyDealService(Services services, std::uint64_t seed = 0);

    // While the table plays a deal, a new start must not save the deal's game over the regular one.
    void SetDailyDealSceneQuery(std::function<bool()> isDailyDealScene) { _isDailyDealScene = std::move(isDailyDealScene); }

    void DebugAddGameData(Runtime::DateTime dateTime) override;
    void DebugMockMonthData(int month, int year) override;
    void DebugWipeData() override;
    void LoadData() override;
    void SaveGameData(const DailyDealGameData& gameData) override;
    void SaveCurrentGameRequest() override;
    void LoadCurrentGameRequest() override;
    // Only today and the eligible past days can be played: another day fails the task with
    // std::invalid_argument and changes nothing.
    Runtime::Task<> StartDailyDealGame(Runtime::DateTime dateInput) override;
    void FinishDailyDealGame() override;
    void ExitDailyDealGame() override;
    std::string GetSaveKey() const override { return std::string(SaveKey); }
    std::string GetDealGameSaveKey() const override { return std::string(DealGameSaveKey); }
    Runtime::Task<bool> ResumeDailyDealGame() override;
    std::string GetDateFormat() const override { return std::string(DateFormat); }
    bool GetLoadDefaultGameFlag() const override;
    std::int32_t GetBidTarget(std::int32_t highCardsInHand) override;
    std::int32_t GetExperienceReward() override;
    std::vector<std::int32_t> GetDifficultyConstants() override;
    DailyDealEvaluationEvent GetEvaluationEventType() override;
    Runtime::DateTime GetDisplayMonth() override;
    Runtime::DateTime GetAvailableDay() override;
    Runtime::DateTime GetLatestAvailableDayInMonth(Runtime::DateTime targetDate) override;
    // One entry per day of that month of that year: the stored record, or a placeholder.
    std::vector<RecordPtr> GetMonthData(int monthIndex, int yearIndex) override;
    DailyDealResultDismissType GetResultDismissType() override;
    RecordPtr GetCurrentGameData() const override;
    StampType GetCurrentStampType() const override;
    std::shared_ptr<DailyDealDeck> GetCurrentDeck() const override;
    RecordPtr GetDailyDealGameData(Runtime::DateTime dateInput) override;
    bool HasEligibleDaysLeft() override;
    bool HasEligibleDaysLeft(Runtime::DateTime targetDateTime) override;
    Runtime::TimeSpan GetTimeSpanUntilEligible() override;
    Runtime::Task<> AddStampCountForMonth(Runtime::DateTime dateTime, std::int32_t incrementValue) override;
    // Once the stamps on their way have been added.
    Runtime::Task<std::int32_t> GetCurrentStampCount(Runtime::DateTime dateTime) override;
    void SetLoadDefaultGameFlag(bool value) override;
    // A future day is refused (logged): a stamp follows the deal's own day, never a day to come. The day
    // takes its stamp at once; the month's counts are raised one stamp after another: each waits for the
    // one before, raises its month's count, and grants every trophy of the month that the new count
    // reaches and that was never granted ("trophiesEarned" and "TrophyEarned" once per trophy).
    Runtime::Task<> SetGameStamp(DailyDealGameData dailyDealGameData, DayState dayState) override;
    std::vector<std::int32_t> GetGrantedTrophies(Runtime::DateTime month) override;
    std::vector<TrophyGrant> GetUnannouncedTrophies() override;
    void MarkTrophyAnnounced(Runtime::DateTime month, std::int32_t grade) override;
    void SetCompletionStatus(const DailyDealGameData& dailyDealGameData, bool value) override;
    bool IsActive() override;
    RecordPtr CreateGameDataForDate(Runtime::DateTime date) override;
    bool IsDailyDealGameCompleted(Runtime::DateTime date) override;

    // The earliest day the calendar can reach now, and whether a day may be played now.
    Runtime::DateTime GetEarliestAvailableDay();
    bool IsPlayableDay(Runtime::DateTime day);

    const std::map<std::string, RecordPtr>& Records() const { return _dailyDealGames; }

private:
    RecordPtr LoadOrCreateGameDataForDate(Runtime::DateTime date);
    // The day's deck, dealt from its stored hand.
    std::shared_ptr<DailyDealDeck> MakeDeck(const DailyDealGameData& record) const;
    void SaveTable();
    std::int32_t GetDifficultyConstantByPattern();
    std::int32_t GetDifficultyConstantByWeight();
    std::vector<std::int32_t> ReadList(const std::string& variable, std::string_view fallback);
    std::int32_t ConstantAt(std::int64_t oneBasedIndex, std::string_view from);
    template <class E>
    E ReadEnum(const std::string& variable, E defaultValue);
    void LogLine(const std::string& text);
    Runtime::Task<> CountStampInTurn(Runtime::Task<> before, Runtime::DateTime day);
    void GrantTrophies(Runtime::DateTime month, std::int32_t stampCount);
    Runtime::Task<std::int32_t> CountAfter(Runtime::Task<> stamp, std::string key);

    Services _services;
    std::map<std::string, RecordPtr> _dailyDealGames;
    Runtime::Random _random;
    std::function<bool()> _isDailyDealScene;
    // The last stamp asked for; the next one starts when it has ended.
    Runtime::Task<> _lastStamp;
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::DailyDealDifficultyType, "VorlundVariables.DailyDealDifficultyType", Pattern, Weighted)
