/*
 * Runs the deal of the day: it keeps a record per day, starts, resumes and ends a deal, works out
 * its bid target, tells which days can be played, and counts stamps and trophies by month. Records
 * are shared objects in _dailyDealGames, keyed by day; after a change the whole table goes to the
 * record storage. A start leads from the record to its deck and into the running deal, which
 * belongs to the process and not to one service. A stamp marks its record at once, then waits its
 * turn to raise the month's count, from which trophies are granted.
 */
#include "dailydeal/DailyDealService.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "dailydeal/CalendarService.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/trophies/TrophyRule.h"
#include "engine/ai/IDataDrivenProcessor.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/IGameData.h"
#include "rules/data/WeightedContentData.h"
#include "rules/values/IStatistics.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameController.h"

namespace Tarnwick {

namespace {

// The running deal is one for the whole process, whichever instance of the service started it; it is
// chosen before the game scene loads and read by it.
struct RunningDeal {
    static constexpr std::string_view Name = "DailyDealService";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    bool isActive = false;
    // The same object as in the table of the service that started the deal, so a change made
    // through it goes out with that service's next SaveTable.
    DailyDealService::RecordPtr record;
    std::shared_ptr<DailyDealDeck> deck;
    // The day the deal was started (or taken up again) on: it earns the jeweled stamp exactly when that
    // is the deal's own day, even when it is won after midnight.
    Runtime::DateTime startedOn;
};

RunningDeal& Running() { return ProcessState::Of<RunningDeal>(); }

const ContextPtr& External() { return Spades::GameController::externalContext(); }

}  // namespace

// A seed of 0 asks for an unseeded generator; another value makes the draws of
// GetDifficultyConstantByWeight repeatable.
DailyDealService::DailyDealService(Services services, std::uint64_t seed)
    : _services(std::move(services)), _random(seed == 0 ? Runtime::Random() : Runtime::Random(seed)) {
    // Checked on the member because the parameter has already been moved from. The game data and
    // the processor may be missing: only the weighted difficulty needs them, and it falls back to
    // the pattern.
    if (!_services.debug || !_services.statistics || !_services.storage || !_services.handStorage ||
        !_services.stampStorage || !_services.calendar || !_services.remote)
        throw std::invalid_argument("DailyDealService needs its logger, statistics, three storages, the calendar "
                                    "service and the remote values");
    LoadData();
}

void DailyDealService::LogLine(const std::string& text) { _services.debug->Log(text, LogCategory); }

// ---- records ----

void DailyDealService::LoadData() {
    auto load = _services.storage->Load();
    // The constructor cannot await, so a storage whose Load is still running is refused here
    // instead of being read too early.
    if (!load.IsCompleted()) throw std::logic_error("DailyDealService: the record storage must load at once");
    std::map<std::string, RecordPtr> table;
    for (const auto& [key, record] : load.Result()) {
        table[key] = std::make_shared<DailyDealGameData>(record);
        LogLine("game key: " + key + "\ngameData: " + JsonExtensions::ToJsonPretty(record));
    }
    // The table is swapped in only after all records were built; an exception on the way leaves
    // the earlier one untouched.
    _dailyDealGames = std::move(table);
}

// Copies the records out of their shared objects into a plain table and hands over the whole of
// it, so each call also writes changes made to other records since the last one.
void DailyDealService::SaveTable() {
    IDailyDealStorage::Table table;
    for (const auto& [key, record] : _dailyDealGames) table[key] = *record;
    _services.storage->Save(table);
}

void DailyDealService::SaveGameData(const DailyDealGameData& gameData) {
    // The lookup adds an empty slot for an unknown id. A known record is overwritten in place, not
    // replaced, so that pointers handed out earlier, such as the running deal's, keep seeing the
    // current data. When the caller passes the table's own record, as SetGameStamp does, there is
    // nothing to copy and only the save remains.
    auto& slot = _dailyDealGames[gameData.gameId];
    if (slot && slot.get() != &gameData)
        *slot = gameData;
    else if (!slot)
        slot = std::make_shared<DailyDealGameData>(gameData);
    SaveTable();
}

// Looks up without creating: a day with no record gives null and a warning.
// LoadOrCreateGameDataForDate is the one that adds a record.
DailyDealService::RecordPtr DailyDealService::GetDailyDealGameData(Runtime::DateTime dateInput) {
    const std::string key = DailyDealCalendar::DayKey(dateInput);
    if (auto found = _dailyDealGames.find(key); found != _dailyDealGames.end()) return found->second;
    _services.debug->LogWarning("Daily Deal Game with ID '" + key + "' not found.", LogCategory);
    return nullptr;
}

// A day with no record counts as not completed and logs nothing, which keeps the day-by-day search
// of GetAvailableDay quiet.
bool DailyDealService::IsDailyDealGameCompleted(Runtime::DateTime date) {
    auto found = _dailyDealGames.find(DailyDealCalendar::DayKey(date));
    return found != _dailyDealGames.end() && found->second->completionStatus;
}

static std::string EventNameOf(DailyDealEvaluationEvent type) {
    switch (type) {
        case DailyDealEvaluationEvent::BidMet: return std::string(DailyDealGameData::BidMetEventName);
        case DailyDealEvaluationEvent::RoundOver: return std::string(DailyDealGameData::RoundOverEventName);
    }
    // Reached only by a value outside the enumerators; it is treated as BidMet, the same default
    // GetEvaluationEventType uses.
    return std::string(DailyDealGameData::BidMetEventName);
}

// Returns the table's own object, so the caller's changes to it are part of the next save. Only a
// new record is saved and counted here; an existing one comes back as it is, with its earlier
// attempts and target.
DailyDealService::RecordPtr DailyDealService::LoadOrCreateGameDataForDate(Runtime::DateTime date) {
    const std::string key = DailyDealCalendar::DayKey(date);
    if (auto found = _dailyDealGames.find(key); found != _dailyDealGames.end()) return found->second;
    auto record = std::make_shared<DailyDealGameData>();
    record->gameId = key;
    record->dateTime = DailyDealCalendar::DayOf(date);
    // Only today and other days are told apart. StartDailyDealGame has turned future days away
    // before it calls this.
    record->dayState = key == DailyDealCalendar::DayKey(DailyDealCalendar::Today()) ? DayState::PresentDayNotStamped
                                                                                       : DayState::PastEligible;
    record->evaluationEventName = EventNameOf(GetEvaluationEventType());
    // The target cannot be known yet: GetBidTarget needs the number of high cards in the hand, and
    // the deck is made only after the record.
    record->bidTarget = DailyDealGameData::UnsetBidTarget;
    record->gameDeckId = std::string(DailyDealGameData::DeckIdPrefix) + key;
    _dailyDealGames[key] = record;
    SaveTable();
    // This count picks the entry in GetDifficultyConstantByPattern, so the pattern moves on with
    // each new day's record and not when a day is played again.
    _services.statistics->Increment("dailyDealsCreated", 1, External());
    return record;
}

// For a day without a record this builds one already marked completed, but neither puts it in the
// table nor counts it in the statistics. Until it is passed to SaveGameData, SetCompletionStatus
// and SetGameStamp will not find it.
DailyDealService::RecordPtr DailyDealService::CreateGameDataForDate(Runtime::DateTime date) {
    const std::string key = DailyDealCalendar::DayKey(date);
    if (auto found = _dailyDealGames.find(key); found != _dailyDealGames.end()) return found->second;
    auto record = std::make_shared<DailyDealGameData>();
    record->gameId = key;
    record->dateTime = DailyDealCalendar::DayOf(date);
    record->completionStatus = true;
    record->evaluationEventName = EventNameOf(GetEvaluationEventType());
    record->bidTarget = DailyDealGameData::UnsetBidTarget;
    record->gameDeckId = std::string(DailyDealGameData::DeckIdPrefix) + key;
    return record;
}

// Only the id of the argument is used; the change is made to the table's record, so a caller may
// pass a copy.
void DailyDealService::SetCompletionStatus(const DailyDealGameData& dailyDealGameData, bool value) {
    auto found = _dailyDealGames.find(dailyDealGameData.gameId);
    if (found == _dailyDealGames.end()) {
        _services.debug->LogError("Could not find data for: " + dailyDealGameData.gameId +
                                      ". Cannot SetCompletionStatus",
                                  LogCategory);
        return;
    }
    found->second->completionStatus = value;
    SaveTable();
    LogLine(std::string("Setting completion to: ") + (value ? "True" : "False") +
            " for daily deal game: " + dailyDealGameData.gameId);
}

// ---- debug ----

void DailyDealService::DebugAddGameData(Runtime::DateTime dateTime) {
    auto record = std::make_shared<DailyDealGameData>();
    record->dateTime = dateTime;
    record->gameId = DailyDealCalendar::DayKey(dateTime);
    record->bidTarget = 5;
    record->gameDeckId = std::string(DailyDealGameData::DeckIdPrefix) + record->gameId;
    // Replaces a record of the same day with a new object and does not save; the entry reaches the
    // storage with the next SaveTable.
    _dailyDealGames[record->gameId] = record;
}

void DailyDealService::DebugMockMonthData(int month, int year) {
    for (int day = 1; day <= DailyDealCalendar::DaysInMonth(year, month); ++day) {
        DailyDealGameData record;
        record.dateTime = Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
        // Keyed like every other record, so the calendar finds the mocked days.
        record.gameId = DailyDealCalendar::DayKey(record.dateTime);
        record.dayState = DayState::NotEligibleRegularStamp;
        // Writes the whole table once per day, so a month of 31 days means 31 saves.
        SaveGameData(record);
        _services.debug->Log("added data: " + DailyDealCalendar::ShortDate(record.dateTime));
    }
}

void DailyDealService::DebugWipeData() {
    auto& store = Runtime::KeyValueStore::Shared();
    store.DeleteKey(SaveKey);
    // Must stay equal to DailyDealPrefsStorage::PrefsKey, under which the records are stored.
    store.DeleteKey("AllDailyDealGameData");
    // The months' trophies go with the records they were earned by.
    store.DeleteKey(TrophiesKey);
    store.Save();
}

// ---- the deal ----

void DailyDealService::SaveCurrentGameRequest() {
    // With a daily deal on the table there is no normal game to save under this key. When no scene
    // check has been set, the request is sent.
    if (_isDailyDealScene && _isDailyDealScene()) return;
    NotificationManager::Post(this, "RequestSave", MakeContext({{"saveKey", std::string(SaveKey)}}));
}

void DailyDealService::LoadCurrentGameRequest() {
    NotificationManager::Post(this, "RequestLoad", MakeContext({{"saveKey", std::string(SaveKey)}}));
}

Runtime::Task<> DailyDealService::StartDailyDealGame(Runtime::DateTime dateInput) {
    // Refused before anything is changed, so a day outside the range leaves no record, no attempt
    // and no running deal behind.
    if (!IsPlayableDay(dateInput)) {
        const std::string key = DailyDealCalendar::DayKey(dateInput);
        _services.debug->LogError("The daily deal of " + key + " cannot be played today", LogCategory);
        throw std::invalid_argument("DailyDealService: the daily deal of " + key +
                                    " is not today's nor an eligible past day");
    }
    SaveCurrentGameRequest();
    Running().isActive = true;
    // May create and save the record and raise the created count, which the bid target depends on
    // later.
    RecordPtr record = LoadOrCreateGameDataForDate(dateInput);
    ++record->attempts;
    // Stored at once: a start that never reaches its bidding still counts after a restart.
    SaveTable();

    LogLine("starting daily deal game: " + record->gameId + ". Data: " + JsonExtensions::ToJsonPretty(*record));
    // The deck is built from the record's deck id, so playing the same day again asks the hand
    // storage for the same entry.
    auto deck = MakeDeck(*record);
    Running().record = record;
    Running().deck = deck;
    Running().startedOn = DailyDealCalendar::Today();
    // Kept until the deal ends, so that a process that dies during the deal takes it up again.
    Runtime::KeyValueStore::Shared().SetString(DealInProgressKey, record->gameId);
    // The table's next new game deals from this deck, so the day's hand and its target go together.
    Spades::GameController::nextCustomDeck() = deck;
    // Besides clearing the flag this saves the store, which also makes the key of the deal in
    // progress set above durable.
    SetLoadDefaultGameFlag(false);
    auto initialize = deck->Initialize();
    // The deck has to be ready before the start is announced, because listeners receive it with
    // the notification.
    co_await initialize;

    auto startData = MakeContext();
    startData->Set("dailyDealGameData", Value(record));
    startData->Set("dailyDealGameDeck", Value(deck));
    _services.statistics->Increment("dailyDealAttempts", 1, External());
    // True only for the very first attempt counted, since the count was raised just above. The
    // start waits here until that notification has been dealt with.
    if (_services.statistics->Get("dailyDealAttempts") == 1) {
        auto first = NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(this, "DailyDealFirstAttempt"));
        co_await first;
    }
    // Set in the shared context before the start is announced, so that listeners already find the
    // game marked as a daily deal.
    External()->Set("isDailyDealGame", true);
    auto started =
        NotificationManager::PostAwaitableNotification(std::make_shared<Notification>(this, "DailyDealStarted", startData));
    co_await started;
    // Sent last, once the awaited start notification has completed and the new deck is already in
    // place for the next game.
    NotificationManager::Post(this, "RequestForfeit");
}

// The high card count and the reshuffle switch are read from the remote values each time, so a
// resumed deal uses today's settings, not those it was started with.
std::shared_ptr<DailyDealDeck> DailyDealService::MakeDeck(const DailyDealGameData& record) const {
    return std::make_shared<DailyDealDeck>(_services.remote->GetInt("dailyCalendar.hvCardCount", 4), record.gameDeckId,
                                           _services.handStorage, _services.remote->GetBool("dailyDeal.reshuffle", false));
}

// Answers true when a daily deal is running afterwards. It takes up the deal whose id
// StartDailyDealGame left in the store, without counting another attempt or announcing a start.
Runtime::Task<bool> DailyDealService::ResumeDailyDealGame() {
    if (Running().isActive) co_return true;
    auto& store = Runtime::KeyValueStore::Shared();
    const std::string gameId = store.GetString(DealInProgressKey);
    if (gameId.empty()) co_return false;
    const auto found = _dailyDealGames.find(gameId);
    // A deal can be resumed only while its record exists and is not completed; otherwise a day
    // already won would be opened again after a restart.
    if (found == _dailyDealGames.end() || !found->second || found->second->completionStatus) {
        LogLine("the daily deal " + gameId + " in progress has no open record; it is not taken up again");
        // Removed so that later starts do not check the same dead id again.
        store.DeleteKey(DealInProgressKey);
        co_return false;
    }
    RecordPtr record = found->second;
    auto deck = MakeDeck(*record);
    auto initialize = deck->Initialize();
    // The running deal is filled in only after this. If the deck fails to initialize, no deal is
    // active and the stored id stays for another try.
    co_await initialize;
    Running().isActive = true;
    Running().record = record;
    Running().deck = deck;
    // The day of resuming counts, not the day of the first start: a deal of May 3 taken up again
    // on May 4 earns the regular stamp.
    Running().startedOn = DailyDealCalendar::Today();
    // A deal that had not reached its first saved step is dealt again from its own hand.
    Spades::GameController::nextCustomDeck() = deck;
    External()->Set("isDailyDealGame", true);
    LogLine("taking up the daily deal game " + record->gameId + " that was being played");
    co_return true;
}

// Ends the deal without touching its record. Completion and stamp have to be set by their own
// calls, and whoever needs the current record, deck or stamp type must ask before this.
void DailyDealService::ExitDailyDealGame() {
    Runtime::KeyValueStore::Shared().DeleteKey(DealInProgressKey);
    Running().isActive = false;
    // Its store save also makes the removal of the deal's key durable, so a restart does not
    // resume a finished deal.
    SetLoadDefaultGameFlag(true);
    Running().record = nullptr;
    Running().deck = nullptr;
    External()->Set("isDailyDealGame", false);
    // Posted after the state is cleared: a listener that asks now gets no active deal, a null
    // record and a null deck.
    NotificationManager::Post(this, "DailyDealFinished");
}

// Leaves the daily deal first, so the forfeit request goes out when no daily deal is active any
// more.
void DailyDealService::FinishDailyDealGame() {
    ExitDailyDealGame();
    NotificationManager::Post(this, "RequestForfeit");
}

bool DailyDealService::IsActive() { return Running().isActive; }
DailyDealService::RecordPtr DailyDealService::GetCurrentGameData() const { return Running().record; }

// With no running deal the answer is Regular. A deal of May 3 started at 23:50 that day and won at
// 00:10 is still Jeweled, because the start day is compared and not the current one.
StampType DailyDealService::GetCurrentStampType() const {
    const RunningDeal& running = Running();
    if (!running.isActive || !running.record) return StampType::Regular;
    return DailyDealCalendar::SameDay(running.record->dateTime, running.startedOn) ? StampType::Jeweled
                                                                                    : StampType::Regular;
}
std::shared_ptr<DailyDealDeck> DailyDealService::GetCurrentDeck() const { return Running().deck; }

bool DailyDealService::GetLoadDefaultGameFlag() const { return Runtime::KeyValueStore::Shared().GetInt(SaveKey) == 1; }

// Saves the whole store, not just the flag; StartDailyDealGame and ExitDailyDealGame count on that
// for the key they change just before.
void DailyDealService::SetLoadDefaultGameFlag(bool value) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(SaveKey, value ? 1 : 0);
    store.Save();
    LogLine(std::string("Setting default load flag: ") + (value ? "True" : "False"));
}

// ---- remote values ----

template <class E>
E DailyDealService::ReadEnum(const std::string& variable, E defaultValue) {
    // The default's own name is the fallback text, so a variable that is not set leads back to the
    // default without an error in the log.
    const std::string text = _services.remote->GetString(variable, std::string(*Runtime::EnumName(defaultValue)));
    // A text can parse to a value that no enumerator has, such as a bare number; asking for its
    // name as well turns that away.
    if (auto parsed = Runtime::EnumParse<E>(text, true); parsed && Runtime::EnumName(*parsed)) return *parsed;
    _services.debug->LogError("Could not find enum value for: " + variable + " (" + text + "), defaulting to: " +
                                  std::string(*Runtime::EnumName(defaultValue)),
                              LogCategory);
    return defaultValue;
}

DailyDealEvaluationEvent DailyDealService::GetEvaluationEventType() {
    return ReadEnum("dailyCalendar.victoryConditionVariant", DailyDealEvaluationEvent::BidMet);
}

DailyDealResultDismissType DailyDealService::GetResultDismissType() {
    return ReadEnum("dailyDeal.resultDismissBehavior", DailyDealResultDismissType::Gameplay);
}

std::int32_t DailyDealService::GetExperienceReward() {
    return _services.remote->GetInt("experiencePointsEarned.dailyDeal", 100);
}

// Gives back a list with at least one entry, on which the callers depend: one divides by its
// length and the other falls back to its first element.
std::vector<std::int32_t> DailyDealService::ReadList(const std::string& variable, std::string_view fallback) {
    auto list = CalendarService::ParseIntList(_services.remote->GetString(variable, std::string(fallback)), variable,
                                              _services.debug.get());
    // An empty list parses without error but is of no use to the callers, so it is logged and then
    // treated like one that did not parse.
    if (list && list->empty()) {
        _services.debug->LogError("The remote list \"" + variable + "\" is empty; the default " +
                                      std::string(fallback) + " answers",
                                  LogCategory);
        list.reset();
    }
    // The built-in text is parsed without a logger. It must be a valid list with entries, since
    // the result is used below without another check.
    if (!list) list = CalendarService::ParseIntList(std::string(fallback), variable, nullptr);
    return *list;
}

std::vector<std::int32_t> DailyDealService::GetDifficultyConstants() {
    return ReadList("dailyDeal.difficultyConstants", DefaultDifficultyConstants);
}

// Picks from the difficulty constants by position, counted from 1: an index of 2 gives the second
// constant. An index outside the list is logged under the name of its source and the first
// constant is used, so bad remote data still yields a target.
std::int32_t DailyDealService::ConstantAt(std::int64_t oneBasedIndex, std::string_view from) {
    std::vector<std::int32_t> constants = GetDifficultyConstants();
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<std::int64_t>(constants.size())) {
        _services.debug->LogError(std::string(from) + " gave the difficulty index " + std::to_string(oneBasedIndex) +
                                      ", outside 1 to " + std::to_string(constants.size()) +
                                      "; the first difficulty constant answers",
                                  LogCategory);
        oneBasedIndex = 1;
    }
    return constants[static_cast<std::size_t>(oneBasedIndex - 1)];
}

std::int32_t DailyDealService::GetDifficultyConstantByPattern() {
    const std::vector<std::int32_t> pattern = ReadList("dailyDeal.difficultyPattern", DefaultDifficultyPattern);
    const std::int64_t created = _services.statistics->Get("dailyDealsCreated");
    const auto length = static_cast<std::int64_t>(pattern.size());
    // A floored remainder: no deal created yet still picks a pattern entry, never one before the list.
    const std::int64_t index = (((created - 1) % length) + length) % length;
    // With a pattern of three entries, the first deal created uses entry 0, the third entry 2 and
    // the fourth entry 0 again. With none created, -1 becomes 2, the last entry. The entry found
    // is itself a position in the constants, not the constant.
    return ConstantAt(pattern[static_cast<std::size_t>(index)], "dailyDeal.difficultyPattern");
}

std::int32_t DailyDealService::GetDifficultyConstantByWeight() {
    std::shared_ptr<const WeightedContentData> row;
    // The row is looked up only when both optional services are there. If anything is missing, the
    // pattern decides, so a weighted setting still gives a target.
    if (!_services.gameData || !_services.processor ||
        !_services.gameData->TryGetData<WeightedContentData>(WeightedContentName, row)) {
        _services.debug->LogError("No weighted difficulty row \"" + std::string(WeightedContentName) +
                                      "\"; the difficulty pattern answers",
                                  LogCategory);
        return GetDifficultyConstantByPattern();
    }
    // The draw takes the next value of _random, so two calls can give different constants for the
    // same day.
    const std::string text = _services.processor->GetResult(*row, _random, *External());
    std::int32_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text has to be a number: "2" gives 2, while "2x" or an empty text gives 0, which
    // ConstantAt rejects and answers with the first constant.
    if (error != std::errc() || end != text.data() + text.size()) result = 0;
    return ConstantAt(result, WeightedContentName);
}

// Works out the target afresh on each call from the current remote values and statistics, and does
// not store it in the record.
std::int32_t DailyDealService::GetBidTarget(std::int32_t highCardsInHand) {
    const DailyDealDifficultyType type = ReadEnum("dailyDeal.difficultyManagement", DailyDealDifficultyType::Pattern);
    const std::int32_t constant =
        type == DailyDealDifficultyType::Weighted ? GetDifficultyConstantByWeight() : GetDifficultyConstantByPattern();
    // Three high cards and a constant of 2 give a target of 5. The sum is not limited here, so the
    // constants alone decide how far it moves from the hand's strength.
    const std::int32_t target = highCardsInHand + constant;
    LogLine("Difficulty type for Daily Deal: " + std::string(*Runtime::EnumName(type)) + "\nDifficulty Constant: " +
            std::to_string(constant) + ", Bid Target: " + std::to_string(target) +
            ", HV cards: " + std::to_string(highCardsInHand));
    return target;
}

// ---- the calendar ----

std::vector<DailyDealService::RecordPtr> DailyDealService::GetMonthData(int monthIndex, int yearIndex) {
    // Months count from 1, unlike a zero-based index; 0 and 13 are refused.
    if (monthIndex < 1 || monthIndex > 12)
        throw std::out_of_range("monthIndex: Invalid month index. Months range is 1 - 12 inclusive");
    const Runtime::DateTime today = DailyDealCalendar::Today();
    std::vector<RecordPtr> month;
    // The result has one entry per day in calendar order, so day 1 is at position 0.
    const int days = DailyDealCalendar::DaysInMonth(yearIndex, monthIndex);
    month.reserve(static_cast<std::size_t>(days));
    for (int day = 1; day <= days; ++day) {
        const Runtime::DateTime date(yearIndex, monthIndex, day, 0, 0, 0, Runtime::DateTimeKind::Local);
        // By the day's key, so a record of the same month of another year never stands in for this one.
        if (auto found = _dailyDealGames.find(DailyDealCalendar::DayKey(date)); found != _dailyDealGames.end()) {
            // The table's own object, not a copy: changing it changes the stored record.
            month.push_back(found->second);
            continue;
        }
        auto placeholder = std::make_shared<DailyDealGameData>();
        placeholder->dateTime = date;
        placeholder->dayState = date < today    ? DayState::PastEligible
                                : date == today ? DayState::PresentDayNotStamped
                                                : DayState::FutureNotEligible;
        month.push_back(std::move(placeholder));
    }
    return month;
}

// Goes back from the current month and returns the first month that still has a day to play, as a
// date inside that month and not its first day.
Runtime::DateTime DailyDealService::GetDisplayMonth() {
    const std::int32_t past = _services.calendar->GetPastMonthsAvailable();
    const Runtime::DateTime floor = _services.calendar->GetFeatureUnlockDate();
    const Runtime::DateTime today = DailyDealCalendar::Today();
    Runtime::DateTime d = today;
    // The current month is step 0, so 2 past months mean up to three months are looked at.
    for (std::int32_t step = 0; step <= past && d >= DailyDealCalendar::DayOf(floor); ++step) {
        for (const RecordPtr& record : GetMonthData(d.Month(), d.Year())) {
            if (record->dateTime > today || record->completionStatus) continue;
            // Being open is not enough here: the day must also carry one of the two unstamped
            // states. HasEligibleDaysLeft tests only the date and the completion.
            if (record->dayState == DayState::PresentDayNotStamped || record->dayState == DayState::PastEligible)
                return d;
        }
        d = DailyDealCalendar::AddMonths(d, -1);
    }
    _services.debug->LogWarning("Could not find a month with available days within the range of (currentMonth - "
                                "pastMonthsAvailable). Returning current DateTime",
                                LogCategory);
    return today;
}

Runtime::DateTime DailyDealService::GetEarliestAvailableDay() {
    const Runtime::DateTime today = DailyDealCalendar::Today();
    const std::int32_t past = _services.calendar->GetPastMonthsAvailable();
    const Runtime::DateTime shifted = DailyDealCalendar::AddMonths(today, -past);
    // Always the first of a month: on May 17 with 2 past months available, the earliest day is
    // March 1.
    return Runtime::DateTime(shifted.Year(), shifted.Month(), 1, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// The time of day is dropped first, and both ends are included. Completion is not looked at, so a
// day already won passes too.
bool DailyDealService::IsPlayableDay(Runtime::DateTime day) {
    day = DailyDealCalendar::DayOf(day);
    return day <= DailyDealCalendar::Today() && day >= GetEarliestAvailableDay();
}

// Searches from today backwards, so today is offered first and then the most recent day not
// completed.
Runtime::DateTime DailyDealService::GetAvailableDay() {
    const Runtime::DateTime today = DailyDealCalendar::Today();
    const Runtime::DateTime limit = GetEarliestAvailableDay();
    for (Runtime::DateTime d = today; d >= limit; d = d.AddDays(-1)) {
        if (!IsDailyDealGameCompleted(d)) return d;
    }
    _services.debug->LogWarning("Could not find an available day between today: " +
                                    DailyDealCalendar::ShortDate(today) +
                                    " and release date: " + DailyDealCalendar::ShortDate(limit) +
                                    ", returning default",
                                LogCategory);
    // All days in range are completed; callers have to recognize the default date as no day at
    // all.
    return Runtime::DateTime();
}

Runtime::DateTime DailyDealService::GetLatestAvailableDayInMonth(Runtime::DateTime targetDate) {
    const Runtime::DateTime today = DailyDealCalendar::Today();
    Runtime::DateTime latest;
    // The month comes in ascending order, so the last match that overwrites the result is the
    // latest day.
    for (const RecordPtr& record : GetMonthData(targetDate.Month(), targetDate.Year()))
        if (record->dateTime <= today && !record->completionStatus) latest = record->dateTime;
    // No playable day in that month (callers ask only when there is one): the zero date.
    return latest;
}

// Days without a record count as open through their placeholders, so a month is used up only when
// all its days up to today are completed.
bool DailyDealService::HasEligibleDaysLeft(Runtime::DateTime targetDateTime) {
    const Runtime::DateTime today = DailyDealCalendar::Today();
    for (const RecordPtr& record : GetMonthData(targetDateTime.Month(), targetDateTime.Year()))
        if (record->dateTime <= today && !record->completionStatus) return true;
    return false;
}

bool DailyDealService::HasEligibleDaysLeft() {
    const Runtime::DateTime today = DailyDealCalendar::Today();
    const std::int32_t past = _services.calendar->GetPastMonthsAvailable();
    // Covers the same months as GetEarliestAvailableDay, the oldest first and the current one
    // last, with 0 months back included.
    for (std::int32_t back = past; back >= 0; --back)
        if (HasEligibleDaysLeft(DailyDealCalendar::AddMonths(today, -back))) return true;
    return false;
}

// Zero means a deal can be played now; otherwise it is the time to the next midnight, when a new
// day opens. At 21:30 that is normally two and a half hours.
Runtime::TimeSpan DailyDealService::GetTimeSpanUntilEligible() {
    if (HasEligibleDaysLeft()) {
        _services.debug->LogWarning("There are eligible days left; no time to wait", LogCategory);
        return Runtime::TimeSpan();
    }
    return DailyDealCalendar::StartOfTomorrow() - DailyDealCalendar::Now();
}

// ---- stamps ----

Runtime::Task<> DailyDealService::AddStampCountForMonth(Runtime::DateTime dateTime, std::int32_t incrementValue) {
    const std::string key = DailyDealCalendar::StampKey(dateTime);
    // Reads, then writes, with a wait in between: two overlapping calls for one month could both
    // read 4 and both write 5. CountStampInTurn therefore runs them one after the other; a direct
    // caller has to see to that itself.
    auto load = _services.stampStorage->Load(key);
    const std::int32_t count = co_await load;
    auto save = _services.stampStorage->Save(key, count + incrementValue);
    co_await save;
}

Runtime::Task<std::int32_t> DailyDealService::GetCurrentStampCount(Runtime::DateTime dateTime) {
    const std::string key = DailyDealCalendar::StampKey(dateTime);
    // With no stamp yet, or the last one finished, the stored count is current. Otherwise the read
    // must wait, or it would miss a stamp the day already shows.
    if (!_lastStamp.IsValid() || _lastStamp.IsCompleted()) return _services.stampStorage->Load(key);
    return CountAfter(_lastStamp, key);
}

// Both parameters are taken by value because the coroutine keeps using them after
// GetCurrentStampCount has returned.
Runtime::Task<std::int32_t> DailyDealService::CountAfter(Runtime::Task<> stamp, std::string key) {
    // A stamp on its way counts: the count is read once it has been added.
    try {
        co_await stamp;
    } catch (const std::exception&) {
        // Its failure is its caller's; the count is read as it stands.
    }
    auto load = _services.stampStorage->Load(std::move(key));
    co_return co_await load;
}

// Takes the id from the argument and changes the table's record, not the copy passed in. The
// returned task ends when the month's count has been raised; an unknown or future day gives a
// completed task and changes nothing.
Runtime::Task<> DailyDealService::SetGameStamp(DailyDealGameData dailyDealGameData, DayState dayState) {
    auto found = _dailyDealGames.find(dailyDealGameData.gameId);
    if (found == _dailyDealGames.end()) {
        _services.debug->LogError("Could not find data for: " + dailyDealGameData.gameId +
                                      ". Cannot SetGameStamp for data that does not exist",
                                  LogCategory);
        return Runtime::CompletedTask();
    }
    RecordPtr record = found->second;
    if (DailyDealCalendar::DayOf(record->dateTime) > DailyDealCalendar::Today()) {
        _services.debug->LogError("The daily deal of " + record->gameId + " lies in the future and is not stamped",
                                  LogCategory);
        return Runtime::CompletedTask();
    }
    // The day shows its stamp at once; the month's count is raised by one stamp at a time, so that two
    // wins in quick succession both count and each sees the count it made.
    record->dayState = dayState;
    SaveGameData(*record);
    LogLine("Setting stamp: " + std::string(Runtime::EnumName(dayState).value_or("?")) +
            " for daily deal game: " + record->gameId);
    // Each stamp waits for the one before it, and then becomes the one the next must wait for.
    // Since only the latest task is kept, the order of the two statements matters: the old task
    // must be handed over before it is replaced.
    Runtime::Task<> counted = CountStampInTurn(_lastStamp, record->dateTime);
    _lastStamp = counted;
    return counted;
}

// The earlier task comes in by value, as _lastStamp is overwritten while this one may still be
// waiting for it.
Runtime::Task<> DailyDealService::CountStampInTurn(Runtime::Task<> before, Runtime::DateTime day) {
    if (before.IsValid() && !before.IsCompleted()) {
        try {
            co_await before;
        } catch (const std::exception&) {
            // The earlier stamp's failure is its caller's; this one goes ahead.
        }
    }
    const std::string key = DailyDealCalendar::StampKey(day);
    // Read after the wait, so that it includes the earlier stamp. With a count of 4, two quick
    // wins report 4 to 5 and then 5 to 6.
    auto loadPrevious = _services.stampStorage->Load(key);
    const std::int32_t previous = co_await loadPrevious;
    auto add = AddStampCountForMonth(day, 1);
    co_await add;
    // Read back from the storage instead of adding 1 to the earlier value, so trophies and
    // listeners go by what was really stored.
    auto loadCurrent = _services.stampStorage->Load(key);
    const std::int32_t current = co_await loadCurrent;
    // Granted before the stamp is announced, so a listener to that notification already finds the
    // new trophies in GetGrantedTrophies.
    GrantTrophies(day, current);
    auto data = MakeContext();
    data->Set("previousStampCount", previous);
    data->Set("newStampCount", current);
    data->Set("date", DailyDealCalendar::DayOf(day));
    NotificationManager::Post(this, "DailyDealStampGranted", data);
}

// ---- trophies ----

namespace {

using Spades::TrophyType;
using TrophyTable = nlohmann::json;

// From lowest to highest; GradesIn and GrantTrophies go through this list and so return and pay
// grades in that order.
constexpr TrophyType Grades[] = {TrophyType::Bronze, TrophyType::Silver, TrophyType::Gold};

// These names are the stored form of the grades, so renaming an enumerator would make trophies
// already stored unrecognizable.
std::string GradeName(TrophyType grade) { return std::string(Runtime::EnumName(grade).value_or("None")); }

// The stored table, or an empty one (logged) when the entry does not read as an object.
TrophyTable ReadTrophies(IDebug& debug) {
    const std::string text = Runtime::KeyValueStore::Shared().GetString(DailyDealService::TrophiesKey);
    if (text.empty()) return TrophyTable::object();
    // Parsing without exceptions marks a broken text as discarded, which is not an object either,
    // so the one check below covers both broken and wrongly shaped entries.
    TrophyTable table = TrophyTable::parse(text, nullptr, false);
    if (!table.is_object()) {
        debug.LogError("The stored month trophies \"" + std::string(DailyDealService::TrophiesKey) +
                           "\" do not read; they start again empty",
                       DailyDealService::LogCategory);
        return TrophyTable::object();
    }
    return table;
}

void WriteTrophies(const TrophyTable& table) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(DailyDealService::TrophiesKey, table.dump());
    store.Save();
}

// The grades a month's list names, lowest first; what is not a grade is left out.
std::vector<TrophyType> GradesIn(const TrophyTable& month, const char* list) {
    std::vector<TrophyType> grades;
    // A month entry that is not an object is treated like one without the list, and both give no
    // grades.
    const auto found = month.is_object() ? month.find(list) : month.end();
    if (found == month.end() || !found->is_array()) return grades;
    // The outer loop goes over the grades, not the stored entries, so the result is in order and
    // names a grade once even if the list holds it twice.
    for (TrophyType grade : Grades)
        for (const auto& entry : *found)
            if (entry.is_string() && entry.get<std::string>() == GradeName(grade)) {
                grades.push_back(grade);
                break;
            }
    return grades;
}

bool Holds(const std::vector<TrophyType>& grades, TrophyType grade) {
    return std::find(grades.begin(), grades.end(), grade) != grades.end();
}

// "5-2024" back to the first day of May 2024; false for a key that is not a month.
bool MonthOfKey(const std::string& key, Runtime::DateTime& month) {
    int monthNumber = 0, year = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    // Reads the digits up to the dash: for "5-2024" the month is 5 and the rest, "2024", must be
    // the year to its very end.
    auto [dash, monthError] = std::from_chars(begin, end, monthNumber);
    if (monthError != std::errc() || dash == end || *dash != '-') return false;
    auto [last, yearError] = std::from_chars(dash + 1, end, year);
    // The number reader accepts a minus sign, so the ranges also turn away keys such as "-5-2024",
    // and they keep the date built below valid.
    if (yearError != std::errc() || last != end || monthNumber < 1 || monthNumber > 12 || year < 1 || year > 9999)
        return false;
    month = Runtime::DateTime(year, monthNumber, 1, 0, 0, 0, Runtime::DateTimeKind::Local);
    return true;
}

}  // namespace

// Compares the month's new stamp count with the level of each grade and grants those reached but
// not yet held. Calling it again with the same count grants nothing more, since the stored list is
// checked first.
void DailyDealService::GrantTrophies(Runtime::DateTime month, std::int32_t stampCount) {
    const Spades::TrophyRule rule{_services.calendar->GetTrophyCountPerMonth()};
    const std::int32_t days = DailyDealCalendar::DaysInMonth(month.Year(), month.Month());
    const std::string key = DailyDealCalendar::StampKey(month);
    TrophyTable table = ReadTrophies(*_services.debug);
    // Adds an empty entry for a new month, but only to this copy of the table; if nothing is
    // earned, the function returns without writing it.
    TrophyTable& entry = table[key];
    if (!entry.is_object()) entry = TrophyTable::object();
    const std::vector<TrophyType> granted = GradesIn(entry, "granted");
    std::vector<TrophyType> earned;
    for (TrophyType grade : Grades) {
        // Unless the rule has three grades, Gold is the only trophy of the month.
        if (!rule.HasThree() && grade != TrophyType::Gold) continue;
        // Each level is checked on its own, so a count that passes several levels at once earns
        // all of them in one call.
        if (stampCount < rule.LevelOf(grade, days) || Holds(granted, grade)) continue;
        earned.push_back(grade);
    }
    if (earned.empty()) return;
    // Stored before it is paid, so that nothing paid can be paid again.
    if (!entry["granted"].is_array()) entry["granted"] = TrophyTable::array();
    for (TrophyType grade : earned) entry["granted"].push_back(GradeName(grade));
    WriteTrophies(table);
    for (TrophyType grade : earned) {
        const ContextPtr& external = External();
        // A copy for each grade, so the trophy type set below neither stays in the shared context
        // nor carries over to the next grade.
        auto context = external ? std::make_shared<Context>(*external) : MakeContext();
        // Left out when Gold is the only grade, so listeners must not expect the type to be there.
        if (rule.HasThree()) context->Set("trophyType", GradeName(grade));
        _services.statistics->Increment("trophiesEarned", 1, context);
        LogLine("Trophy " + GradeName(grade) + " earned for " + key + " at " + std::to_string(stampCount) + " stamps");
        NotificationManager::Post(this, "TrophyEarned", context);
    }
}

// Gives the grades as their enum numbers, lowest first, the same form MarkTrophyAnnounced takes. A
// month with no entry gives an empty list.
std::vector<std::int32_t> DailyDealService::GetGrantedTrophies(Runtime::DateTime month) {
    const TrophyTable table = ReadTrophies(*_services.debug);
    const auto found = table.find(DailyDealCalendar::StampKey(month));
    std::vector<std::int32_t> grades;
    if (found == table.end()) return grades;
    for (TrophyType grade : GradesIn(*found, "granted")) grades.push_back(static_cast<std::int32_t>(grade));
    return grades;
}

// Lists trophies granted but not yet announced. Asking changes nothing: a trophy comes back on
// each call until MarkTrophyAnnounced is called for it.
std::vector<IDailyDealService::TrophyGrant> DailyDealService::GetUnannouncedTrophies() {
    const TrophyTable table = ReadTrophies(*_services.debug);
    std::vector<TrophyGrant> owed;
    for (const auto& [key, entry] : table.items()) {
        Runtime::DateTime month;
        // Keys that do not name a month are passed over, so one odd entry does not hold up the
        // others.
        if (!MonthOfKey(key, month)) continue;
        const std::vector<TrophyType> announced = GradesIn(entry, "announced");
        for (TrophyType grade : GradesIn(entry, "granted"))
            if (!Holds(announced, grade)) owed.push_back({month, static_cast<std::int32_t>(grade)});
    }
    // The table goes through its keys as text, where "10-2024" comes before "5-2024", so the
    // grants are put in order by date. The stable sort keeps the grades of one month from lowest
    // to highest.
    std::stable_sort(owed.begin(), owed.end(),
                     [](const TrophyGrant& a, const TrophyGrant& b) { return a.month < b.month; });
    return owed;
}

void DailyDealService::MarkTrophyAnnounced(Runtime::DateTime month, std::int32_t grade) {
    TrophyTable table = ReadTrophies(*_services.debug);
    const std::string key = DailyDealCalendar::StampKey(month);
    const auto found = table.find(key);
    const auto type = static_cast<TrophyType>(grade);
    // Any number can be cast to the grade type; requiring that the grade was granted also keeps
    // unknown numbers out of the stored list.
    if (found == table.end() || !Holds(GradesIn(*found, "granted"), type)) {
        _services.debug->LogWarning(
            "The trophy " + std::to_string(grade) + " of " + key + " was never granted; it is not marked announced",
            LogCategory);
        return;
    }
    // Marking twice is harmless: the second call neither adds an entry nor writes the store.
    if (Holds(GradesIn(*found, "announced"), type)) return;
    TrophyTable& entry = *found;
    // The first announcement of a month finds no list and creates it; the granted list stays as it
    // is, since GrantTrophies still needs it.
    if (!entry["announced"].is_array()) entry["announced"] = TrophyTable::array();
    entry["announced"].push_back(GradeName(type));
    WriteTrophies(table);
}

}  // namespace Tarnwick
