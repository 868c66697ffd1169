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

enum class DailyDealEvaluationEvent : std::int32_t { BidMet = 0, RoundOver = 1 };
enum class DailyDealDifficultyType : std::int32_t { Pattern = 0, Weighted = 1 };
enum class DailyDealResultDismissType : std::int32_t { Gameplay = 0, Calendar = 1 };

// One special game per calendar day on a hand dealt once for that day, against a bid target. Owns the
// per-day records (saved whole on every change), starts, finishes and exits a deal, computes the
// day's target, answers the calendar screens and keeps the month's stamps. "Today" comes from the
// wall clock at each question. Main thread.
class DailyDealService final : public IDailyDealService {
public:
    using RecordPtr = std::shared_ptr<DailyDealGameData>;

    static constexpr std::string_view LogCategory = "DailyDealService";
    static constexpr std::string_view SaveKey = "defaultGameSaveKey";
    static constexpr std::string_view DateFormat = "yyyy-MM-dd";
    static constexpr std::string_view WeightedContentName = "dailyDeal.weightedDifficulty";
    // Working lists for a configuration that supplies none (or a broken one): the k-th deal takes the
    // k-th pattern entry, cycled, as a 1-based index into the constants.
    static constexpr std::string_view DefaultDifficultyConstants = "[0,1,2]";
    static constexpr std::string_view DefaultDifficultyPattern = "[1,2,1,3]";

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

    void DebugAddGameData(Runtime::DateTime dateTime);
    void DebugMockMonthData(int month, int year);
    void DebugWipeData();
    void LoadData();
    void SaveGameData(const DailyDealGameData& gameData);
    void SaveCurrentGameRequest();
    void LoadCurrentGameRequest();
    // Only today and the eligible past days can be played: another day fails the task with
    // std::invalid_argument and changes nothing.
    Runtime::Task<> StartDailyDealGame(Runtime::DateTime dateInput);
    void FinishDailyDealGame();
    void ExitDailyDealGame();
    std::string GetSaveKey() const { return std::string(SaveKey); }
    std::string GetDateFormat() const { return std::string(DateFormat); }
    bool GetLoadDefaultGameFlag() const;
    std::int32_t GetBidTarget(std::int32_t highCardsInHand);
    std::int32_t GetExperienceReward();
    std::vector<std::int32_t> GetDifficultyConstants();
    DailyDealEvaluationEvent GetEvaluationEventType();
    Runtime::DateTime GetDisplayMonth();
    Runtime::DateTime GetAvailableDay();
    Runtime::DateTime GetLatestAvailableDayInMonth(Runtime::DateTime targetDate);
    // One entry per day of that month of that year: the stored record, or a placeholder.
    std::vector<RecordPtr> GetMonthData(int monthIndex, int yearIndex);
    DailyDealResultDismissType GetResultDismissType();
    RecordPtr GetCurrentGameData() const;
    std::shared_ptr<DailyDealDeck> GetCurrentDeck() const;
    RecordPtr GetDailyDealGameData(Runtime::DateTime dateInput);
    bool HasEligibleDaysLeft();
    bool HasEligibleDaysLeft(Runtime::DateTime targetDateTime);
    Runtime::TimeSpan GetTimeSpanUntilEligible();
    Runtime::Task<> AddStampCountForMonth(Runtime::DateTime dateTime, std::int32_t incrementValue);
    Runtime::Task<std::int32_t> GetCurrentStampCount(Runtime::DateTime dateTime);
    void SetLoadDefaultGameFlag(bool value);
    // A future day is refused (logged): a stamp follows the deal's own day, never a day to come.
    Runtime::Task<> SetGameStamp(DailyDealGameData dailyDealGameData, DayState dayState);
    void SetCompletionStatus(const DailyDealGameData& dailyDealGameData, bool value);
    bool IsActive() override;
    RecordPtr CreateGameDataForDate(Runtime::DateTime date);
    bool IsDailyDealGameCompleted(Runtime::DateTime date);

    // The earliest day the calendar can reach now, and whether a day may be played now.
    Runtime::DateTime GetEarliestAvailableDay();
    bool IsPlayableDay(Runtime::DateTime day);

    const std::map<std::string, RecordPtr>& Records() const { return _dailyDealGames; }

    // The process-wide state of the running deal.
    static void ResetProcessStateForTests();

private:
    RecordPtr LoadOrCreateGameDataForDate(Runtime::DateTime date);
    void SaveTable();
    std::int32_t GetDifficultyConstantByPattern();
    std::int32_t GetDifficultyConstantByWeight();
    std::vector<std::int32_t> ReadList(const std::string& variable, std::string_view fallback);
    std::int32_t ConstantAt(std::int64_t oneBasedIndex, std::string_view from);
    template <class E>
    E ReadEnum(const std::string& variable, E defaultValue);
    void LogLine(const std::string& text);

    Services _services;
    std::map<std::string, RecordPtr> _dailyDealGames;
    Runtime::Random _random;
    std::function<bool()> _isDailyDealScene;
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::DailyDealEvaluationEvent, "VorlundVariables.DailyDealEvaluationEvent", BidMet, RoundOver)
RUNTIME_ENUM_NAMES(Tarnwick::DailyDealDifficultyType, "VorlundVariables.DailyDealDifficultyType", Pattern, Weighted)
RUNTIME_ENUM_NAMES(Tarnwick::DailyDealResultDismissType, "VorlundVariables.DailyDealResultDismissType", Gameplay,
                   Calendar)
