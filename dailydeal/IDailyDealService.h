#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dailydeal/DailyDealGameData.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

class DailyDealDeck;

// The event at which a deal is judged: the team meeting its bid, or the round's end.
enum class DailyDealEvaluationEvent : std::int32_t { BidMet = 0, RoundOver = 1 };
// Where the player goes after a deal's result: back to the table, or to the calendar.
enum class DailyDealResultDismissType : std::int32_t { Gameplay = 0, Calendar = 1 };

// The daily-deal service as the table, the players, the conditions and the daily-deal screens reach it.
// Every operation but IsActive has a body here, the answer of a game without daily deals, so that a lower
// folder can hold the interface without linking the service and a test double overrides only what it is asked.
// A date argument counts by its calendar day. Main thread.
class IDailyDealService {
public:
    using RecordPtr = std::shared_ptr<DailyDealGameData>;

    static constexpr const char* DefaultSaveKey = "defaultGameSaveKey";
    static constexpr const char* DefaultDateFormat = "yyyy-MM-dd";

    virtual ~IDailyDealService() = default;

    // The debug console's records: one unsaved day, a whole month saved as won, and a wipe of the store.
    virtual void DebugAddGameData(Runtime::DateTime /*dateTime*/) {}
    virtual void DebugMockMonthData(int /*month*/, int /*year*/) {}
    virtual void DebugWipeData() {}

    virtual void LoadData() {}
    // Puts the record into the table under its gameId and saves the whole table.
    virtual void SaveGameData(const DailyDealGameData& /*gameData*/) {}
    // Asks the table to set the regular game aside before a deal, and (unused) to bring it back.
    virtual void SaveCurrentGameRequest() {}
    virtual void LoadCurrentGameRequest() {}

    // Starts the deal of that day; the table forfeits the running game and deals the day's hand.
    // Without a daily-deal service there is nothing to start: the task fails rather than pretend.
    virtual Runtime::Task<> StartDailyDealGame(Runtime::DateTime /*dateInput*/) {
        return Runtime::FromException(
            std::make_exception_ptr(std::logic_error("StartDailyDealGame: this game has no daily-deal service")));
    }
    // Ends the deal and forfeits the table game.
    virtual void FinishDailyDealGame() {}
    // Ends the deal and leaves the table game as it is.
    virtual void ExitDailyDealGame() {}

    // The saved-game key of the regular game set aside during a deal, and the day-key format.
    virtual std::string GetSaveKey() const { return DefaultSaveKey; }
    // The saved-game key of the deal's own game, which the table's checkpoints write while a deal is
    // played; empty without deals.
    virtual std::string GetDealGameSaveKey() const { return {}; }
    // After a restart: takes up the deal that was being played when the process ended (it was not
    // finished nor exited), so the table resumes its game as a daily deal. False when there is none.
    virtual Runtime::Task<bool> ResumeDailyDealGame() { return Runtime::FromResult(false); }
    virtual std::string GetDateFormat() const { return DefaultDateFormat; }
    // True when the next table game is to resume the regular game saved under GetSaveKey.
    virtual bool GetLoadDefaultGameFlag() const { return false; }
    virtual void SetLoadDefaultGameFlag(bool /*value*/) {}

    // The number of tricks the team must take on a hand with that many high cards.
    virtual std::int32_t GetBidTarget(std::int32_t highCardsInHand) { return highCardsInHand; }
    virtual std::int32_t GetExperienceReward() { return 0; }
    virtual std::vector<std::int32_t> GetDifficultyConstants() { return {}; }
    virtual DailyDealEvaluationEvent GetEvaluationEventType() { return DailyDealEvaluationEvent::BidMet; }
    virtual DailyDealResultDismissType GetResultDismissType() { return DailyDealResultDismissType::Gameplay; }

    // The calendar's questions. The zero date-time means no such day.
    virtual Runtime::DateTime GetDisplayMonth() { return {}; }
    virtual Runtime::DateTime GetAvailableDay() { return {}; }
    virtual Runtime::DateTime GetLatestAvailableDayInMonth(Runtime::DateTime /*targetDate*/) { return {}; }
    // One entry per day of the month (1-12) of that year.
    virtual std::vector<RecordPtr> GetMonthData(int /*monthIndex*/, int /*yearIndex*/) { return {}; }
    virtual bool HasEligibleDaysLeft() { return false; }
    virtual bool HasEligibleDaysLeft(Runtime::DateTime /*targetDateTime*/) { return false; }
    virtual Runtime::TimeSpan GetTimeSpanUntilEligible() { return {}; }

    // The deal being played: its record and deck, none while idle.
    virtual RecordPtr GetCurrentGameData() const { return nullptr; }
    // The stamp the deal being played earns when it is won: jeweled when it is the deal of the day it was
    // started on. Regular while idle.
    virtual StampType GetCurrentStampType() const { return StampType::Regular; }
    virtual std::shared_ptr<DailyDealDeck> GetCurrentDeck() const { return nullptr; }
    // The stored record of a day, none when the day was never started.
    virtual RecordPtr GetDailyDealGameData(Runtime::DateTime /*dateInput*/) { return nullptr; }
    // The stored record of a day, or a won record for it that is not stored (the debug console's mock).
    virtual RecordPtr CreateGameDataForDate(Runtime::DateTime /*date*/) { return nullptr; }
    virtual bool IsDailyDealGameCompleted(Runtime::DateTime /*date*/) { return false; }

    // The month's stamps. The add and the stamp run on without the caller waiting for them.
    virtual Runtime::Task<> AddStampCountForMonth(Runtime::DateTime /*dateTime*/, std::int32_t /*incrementValue*/) {
        return Runtime::CompletedTask();
    }
    virtual Runtime::Task<std::int32_t> GetCurrentStampCount(Runtime::DateTime /*dateTime*/) {
        return Runtime::FromResult(std::int32_t{0});
    }
    // A won day's stamp, then its completion: the table side calls them in that order.
    virtual Runtime::Task<> SetGameStamp(DailyDealGameData /*dailyDealGameData*/, DayState /*dayState*/) {
        return Runtime::CompletedTask();
    }
    virtual void SetCompletionStatus(const DailyDealGameData& /*dailyDealGameData*/, bool /*value*/) {}

    // The month's trophies. The service grants them as the stamps that reach their levels are added;
    // the screens announce them afterwards and mark each one announced. A grade is a trophy type's value:
    // 1 bronze, 2 silver, 3 gold.
    struct TrophyGrant {
        Runtime::DateTime month;  // the month's first day
        std::int32_t grade = 0;
        friend bool operator==(const TrophyGrant&, const TrophyGrant&) = default;
    };
    // The grades granted for the month of `month`, lowest first.
    virtual std::vector<std::int32_t> GetGrantedTrophies(Runtime::DateTime /*month*/) { return {}; }
    // Every grant not announced yet, oldest month first and lowest grade first within a month.
    virtual std::vector<TrophyGrant> GetUnannouncedTrophies() { return {}; }
    virtual void MarkTrophyAnnounced(Runtime::DateTime /*month*/, std::int32_t /*grade*/) {}

    // True while a daily-deal game is being played.
    virtual bool IsActive() = 0;
};

// The service of a game without daily deals.
class NoDailyDealService final : public IDailyDealService {
public:
    bool IsActive() override { return false; }
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::DailyDealEvaluationEvent, "VorlundVariables.DailyDealEvaluationEvent", BidMet, RoundOver)
RUNTIME_ENUM_NAMES(Tarnwick::DailyDealResultDismissType, "VorlundVariables.DailyDealResultDismissType", Gameplay,
                   Calendar)
