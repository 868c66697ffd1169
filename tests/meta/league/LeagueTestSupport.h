/*
 * Stands in for the services around an OfflineLeague with fakes that a test fills and reads
 * directly. A LeagueWorld swaps its own clock, key-value store and notification manager into the
 * process-wide slots, so it has to exist before the league is made. The test then adjusts the
 * league row, the fakes or the stored season, often through SeasonBuilder, and calls MakeLeague,
 * which files the rows and passes the shared fakes to a new service. After that the test moves the
 * clock and looks at what the storage fake kept and what Record collected.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "meta/league/IOfflineLeagueBotAestheticsProvider.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/league/IOfflineLeagueStorage.h"
#include "meta/league/OfflineLeague.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/OfflineLeagueData.h"
#include "rules/data/WeightedContentData.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/values/IStatistics.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/runtime/time/ScopedTimeZone.h"

namespace LeagueTests {

using namespace Tarnwick;
using Participant = IOfflineLeagueStorage::StoredOfflineLeagueParticipant;
using StoredLeague = IOfflineLeagueStorage::StoredOfflineLeague;
using Difficulty = IOfflineLeagueStorage::Difficulty;

using TestDoubles::FakeStatistics;

// Remote variables set by the test; every other name gives the caller's default.
class FakeRemoteValues final : public IOfflineLeagueRemoteValues {
public:
    bool GetBool(const std::string& name, bool defaultValue) const override { return Find(bools, name, defaultValue); }
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override {
        return Find(ints, name, defaultValue);
    }
    double GetDouble(const std::string& name, double defaultValue) const override {
        return Find(doubles, name, defaultValue);
    }
    std::string GetString(const std::string& name, const std::string& defaultValue) const override {
        return Find(strings, name, defaultValue);
    }
    bool IsReady() const override { return ready; }

    // The getters do not look at this flag, so values set in the maps are served even while it is
    // false.
    bool ready = true;
    std::map<std::string, bool> bools;
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, double> doubles;
    std::map<std::string, std::string> strings;

private:
    // Presence decides, not the value: with bools["x"] = false and a default of true the result is
    // false. T comes from the default's type, and the result is a copy, so it stays valid when the
    // map changes later.
    template <class Map, class T>
    static T Find(const Map& map, const std::string& name, T defaultValue) {
        auto found = map.find(name);
        return found == map.end() ? defaultValue : found->second;
    }
};

// The rows' remote overrides, by name.
class FakeValueFetcher final : public IValueFetcher {
public:
    // Fetches that take a context give 0 whatever they are asked; only the two static-key lookups
    // read the maps.
    std::int64_t FetchValue(std::string_view, const Context&, std::string_view) override { return 0; }
    std::int64_t FetchValue(float, std::string_view, const Context&, std::string_view, std::string_view) override {
        return 0;
    }
    // The default's type picks the overload and with it the map: an integer default reads ints and
    // a double default reads doubles, so an override filed in the other map is not seen. The key
    // is copied into a string because these maps cannot be searched by string_view.
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
        auto found = ints.find(std::string(key));
        return found == ints.end() ? defaultValue : found->second;
    }
    double FetchFromStaticKey(std::string_view key, double defaultValue) override {
        auto found = doubles.find(std::string(key));
        return found == doubles.end() ? defaultValue : found->second;
    }
    std::int64_t ModifiedValue(float, std::int64_t value, std::string_view) override { return value; }
    std::int64_t FetchOutsideContext(std::string_view, std::string_view) override { return 0; }

    std::map<std::string, std::int64_t> ints;
    std::map<std::string, double> doubles;
};

// Every condition passes.
class PassingConditions final : public IConditionSystem {
public:
    // The arguments are ignored in all four overloads, so an empty list passes too and the bool
    // flag changes nothing.
    bool Evaluate(std::string_view, const Context&) override { return true; }
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const ConditionData>, const Context&, bool) override { return true; }
};

// Rows filed by exact class and name, in filing order.
class FakeGameData final : public IGameData {
public:
    template <class T>
    void Add(T row) {
        // The row arrives by value and is stored as const, so later changes to the caller's object
        // do not reach the filed row until it is added again.
        auto shared = std::make_shared<const T>(std::move(row));
        auto& rows = _rows[typeid(T)];
        // A row of the same name is replaced in its old position, so adding twice leaves one row
        // and keeps the order. The pointer is swapped and the old row is not modified, so whoever
        // still holds the old row keeps its values.
        for (auto& existing : rows) {
            if (existing->name == shared->name) {
                existing = shared;
                return;
            }
        }
        rows.push_back(shared);
    }
    // Files a row under another class than its own, as the display registry files its rows.
    template <class Filed>
    void AddFiledAs(std::shared_ptr<const DataDefinition> row) {
        // There is no replacement by name here: two rows of one name both stay, and a lookup by
        // name finds the first.
        _rows[typeid(Filed)].push_back(std::move(row));
    }

    // Rows come only from Add and AddFiledAs, so a call to this throws instead of passing for an
    // empty load.
    Runtime::Task<GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        throw std::logic_error("FakeGameData does not load");
    }
    // Gives nothing even when rows are filed; they can be reached only through the lookups by
    // type.
    std::vector<std::shared_ptr<const DataDefinition>> GetAll() override { return {}; }
    bool HaveDataWithName(std::string_view, std::span<const std::type_index>) override { return false; }

protected:
    // The middle argument is ignored, and a missing row gives null here just as in FindDataOfType.
    std::shared_ptr<const DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                        std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override {
        // Indexing creates an empty list for a class that was never filed, so an unknown class
        // ends in null and not in an error.
        for (const auto& row : _rows[type])
            if (row->name == name) return row;
        return nullptr;
    }
    std::vector<std::shared_ptr<const DataDefinition>> AllOfType(std::type_index type) override { return _rows[type]; }

private:
    std::map<std::type_index, std::vector<std::shared_ptr<const DataDefinition>>> _rows;
};

// Keeps every save; Load hands out `stored`.
class MemoryLeagueStorage final : public IOfflineLeagueStorage {
public:
    // The task is already complete when returned. Save does not write to `stored`, so a later Load
    // gives the same season again unless the test assigns a new one, for example from the last
    // entry of `saves`.
    Runtime::Task<StoredOfflineLeague> Load() override { return Runtime::FromResult(StoredOfflineLeague(stored)); }
    void Save(const StoredOfflineLeague& storedData) override {
        // The save is recorded before the callback runs, so onSave already finds it at the end of
        // `saves`.
        saves.push_back(storedData);
        if (onSave) onSave(storedData);
    }

    StoredOfflineLeague stored;
    std::vector<StoredOfflineLeague> saves;
    std::function<void(const StoredOfflineLeague&)> onSave;
};

// Bots named in order of making: "bot01", "bot02", ...
class NumberedBots final : public IOfflineLeagueBotAestheticsProvider {
public:
    void SetupAestheticsForBot(Participant& participant, const OfflineLeagueData&) override {
        ++made;
        // Names are padded to two digits but avatars are not: the ninth bot is "bot09" with
        // "avatar9", the tenth "bot10" with "avatar10". The counter goes up first, so numbering
        // starts at 1.
        participant.name = (made < 10 ? "bot0" : "bot") + std::to_string(made);
        participant.displayDataName = "avatar" + std::to_string(made);
    }
    int made = 0;
};

inline OfflineLeagueTierData Tier(std::int32_t number, std::string name) {
    OfflineLeagueTierData tier;
    tier.number = number;
    tier.name = std::move(name);
    return tier;
}

inline OfflineLeagueBotScoreTypeData ScoreType(std::string name,
                                               std::vector<OfflineLeagueBotScoreTypeData::ScoringData> steps) {
    OfflineLeagueBotScoreTypeData row;
    row.name = std::move(name);
    row.scoring = std::move(steps);
    return row;
}

// A running season with bots of fixed scores: their score type has no steps, so they never move, and
// a new season gives every bot 0 (the player then leads on the tie).
class SeasonBuilder {
public:
    // The size and zones match the league row that LeagueWorld sets up, so change both together.
    // Player and Bots do not touch currentSize; it stays 10 however many participants are added.
    explicit SeasonBuilder(Runtime::DateTime start) {
        season.isOpen = true;
        season.startTimeStamp = start;
        season.lastPlayerRankChange = start;
        season.currentCached = true;
        season.isFirstUserBegginerLeague = false;
        season.currentSize = 10;
        season.currentPromotionZone = 3;
        season.currentDemotionZone = 3;
    }
    // Appends without looking for an existing player, so call it once per season.
    SeasonBuilder& Player(std::int32_t tier, std::int64_t score) {
        auto player = std::make_shared<Participant>();
        player->name = "me";
        player->displayDataName = "myAvatar";
        player->isPlayer = true;
        player->tier = tier;
        player->score = score;
        season.participants.push_back(player);
        return *this;
    }
    SeasonBuilder& Bots(std::int32_t tier, const std::vector<std::int64_t>& scores) {
        for (std::int64_t score : scores) {
            auto bot = std::make_shared<Participant>();
            // The number is the count of participants so far and runs on across tiers, which keeps
            // names unique. Player(2, 50).Bots(2, {90, 80}).Bots(1, {10}) gives "t2-1", "t2-2" and
            // "t1-3"; without the player the first bot would get 0.
            bot->name = "t" + std::to_string(tier) + "-" + std::to_string(season.participants.size());
            bot->tier = tier;
            bot->score = score;
            // Must match the name of the score type that MakeLeagueWith files without steps.
            bot->accumulationType = "still";
            season.participants.push_back(bot);
        }
        return *this;
    }
    StoredLeague season;
};

// Everything a league needs, headless: a manual wall clock in a fixed zone (UTC+1, no summer time),
// an in-memory key-value store and bus, and fakes for every service.
class LeagueWorld {
public:
    // In this notation the offset counts westwards, so "CET-1" lies one hour ahead of UTC.
    LeagueWorld() : _zone("CET-1") {
        // Both setters hand back what was installed before; the destructor needs it to put the
        // outer state back.
        _previousClock = Runtime::WallClock::SetCurrent(clock);
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::ProcessState::ResetForTests();
        // A new manager for each world keeps notifications away from observers of an earlier
        // world, whose callbacks hold a pointer to that world.
        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        // 10:00 local on 27 December 2026.
        clock->Set(Runtime::DateTime(2026, 12, 27, 9, 0, 0, Runtime::DateTimeKind::Utc));
        league.name = "offlineLeagueExtended";
        league.size = 10;
        league.promotionZone = 3;
        league.demotionZone = 3;
        league.duration = 1.0f;
        league.tiers = {Tier(1, "Bronze"), Tier(2, "Silver"), Tier(3, "Gold")};
        // Equal minimum and maximum leave each cap a single possible value, so scores do not
        // depend on a draw here.
        league.cap.easyScoreMin = league.cap.easyScoreMax = 100000;
        league.cap.midScoreMin = league.cap.midScoreMax = 100000;
        league.cap.hardScoreMin = league.cap.hardScoreMax = 100000;
    }
    // The reset comes first, while this world's clock and store are still installed. Those are
    // then put back in reverse order, so worlds that overlap must end in the reverse order of
    // their making.
    ~LeagueWorld() {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
        Runtime::WallClock::SetCurrent(_previousClock);
    }
    // A copy would put the clock and store back a second time, and the recorded observers point at
    // this one object.
    LeagueWorld(const LeagueWorld&) = delete;
    LeagueWorld& operator=(const LeagueWorld&) = delete;

    // Files the league row and makes a service over the world's fakes (the row can be changed first).
    std::unique_ptr<OfflineLeague> MakeLeague(std::uint64_t seed = 7) { return MakeLeagueWith(storage, seed); }
    std::unique_ptr<OfflineLeague> MakeLeagueWith(std::shared_ptr<IOfflineLeagueStorage> leagueStorage,
                                                  std::uint64_t seed = 7) {
        // Files a copy of `league`, so edits made after this call take effect only with the next
        // one. Calling again replaces the row, and a second service on the same storage can act as
        // a later launch.
        gameData->Add(league);
        gameData->Add(ScoreType("still", {}));
        auto made = std::make_unique<OfflineLeague>(
            OfflineLeague::Services{gameData, valueFetcher, std::move(leagueStorage), debug,
                                    std::make_shared<PassingConditions>(), statistics, bots, remote});
        // Seeding before the service is handed out makes its random draws repeat from run to run.
        made->SeedRandom(seed);
        return made;
    }

    // Local midnight of the test's day, when seasons opened today start.
    static Runtime::DateTime Today() { return Runtime::DateTime(2026, 12, 27, 0, 0, 0, Runtime::DateTimeKind::Local); }
    // The day is a day of December 2026 and the time is in the world's zone: SetLocal(28, 0, 30)
    // is 23:30 UTC on the 27th.
    void SetLocal(int day, int hour, int minute = 0) {
        clock->Set(Runtime::DateTime(2026, 12, day, hour, minute, 0, Runtime::DateTimeKind::Local));
    }

    // Records the notifications of the given names, in order, with their data.
    void Record(std::initializer_list<std::string> names) {
        for (const auto& name : names) {
            // Only what is posted after this call is collected. The callback writes into this
            // world, so nothing may be posted to it once the world is gone.
            NotificationManager::AddObserver(name, _observerOwner, [this](const NotificationPtr& notification) {
                posted.push_back({notification->name, notification->data});
            });
        }
    }
    std::vector<std::string> PostedNames() const {
        std::vector<std::string> names;
        for (const auto& [name, data] : posted) names.push_back(name);
        return names;
    }
    // Searches from the newest entry back and throws when there is none, so a test stops with the
    // missing name. The reference points into `posted`; copy it before anything else is posted, as
    // growth of the vector can invalidate it.
    const ContextPtr& Last(const std::string& name) const {
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (it->first == name) return it->second;
        throw std::logic_error("nothing posted as " + name);
    }

    // Declared first, so the zone is set before the other members are made and given back after
    // they are destroyed.
    RuntimeTests::ScopedTimeZone _zone;
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<FakeGameData> gameData = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeValueFetcher> valueFetcher = std::make_shared<FakeValueFetcher>();
    std::shared_ptr<MemoryLeagueStorage> storage = std::make_shared<MemoryLeagueStorage>();
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    std::shared_ptr<NumberedBots> bots = std::make_shared<NumberedBots>();
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    OfflineLeagueData league;
    std::vector<std::pair<std::string, ContextPtr>> posted;

private:
    std::shared_ptr<Runtime::WallClock> _previousClock;
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    // The number is never read; the pointer only serves as the owner passed to AddObserver and
    // lives as long as the world.
    std::shared_ptr<int> _observerOwner = std::make_shared<int>(0);
};

}  // namespace LeagueTests
