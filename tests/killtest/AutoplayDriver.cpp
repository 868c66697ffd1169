// The crash test's driver: whole games played headless on a data folder by the computer in every
// seat (the player's seat still counts as the player's), on the real start-up and the real SQLite
// store, so that scripts/kill_test.py can kill it with SIGKILL at any moment and start it again.
//
// Each checkpoint of the table writes a ledger into the store, in the checkpoint's own commit: what
// the game had paid by then (statistics, inventory, league points, daily-deal records), the saved game
// it resumes from, and the rounds and games it saw end. A start on a folder that holds a ledger first
// checks the invariants against what the store gives back:
//   - the game resumes from the checkpoint's saved game (the last completed trick or step);
//   - everything paid equals what the last checkpoint had paid: never more (a round scored again),
//     never less (a payment lost);
//   - the lifetime round and game counters grew by exactly the rounds and games seen to end, and
//     each game's rounds were scored in order, each once.
// Every breach is printed as a line starting "VIOLATION"; `--check` only checks and exits (1 on a
// breach, without starting the game). Progress goes to standard output line by line ("phase <name>", "game <n> over"), so the
// script can tell in which phase each kill landed.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/launch/LaunchScenes.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "dailydeal/IDailyDealService.h"
#include "meta/IOfflineLeague.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolderLock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/time/WallClock.h"
#include "table/GameController.h"
#include "tests/app/launch/HeadlessTable.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace {

using namespace Tarnwick;
using Json = nlohmann::ordered_json;
using Snapshot = std::map<std::string, std::int64_t>;

constexpr const char* LedgerKey = "autoplay.ledger";
constexpr const char* RecoveryKey = "recoverySlot";
constexpr auto FrameStep = std::chrono::milliseconds(250);
// The calendar moves on by this much with every finished game, so that daily goals renew and league
// seasons close over a long run; it is read back from the ledger, so a restart keeps the same date.
constexpr int HoursPerGame = 6;

struct Options {
    std::filesystem::path data;
    int games = 4;
    std::uint64_t seed = 1;
    bool checkOnly = false;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--data") options.data = next();
        else if (arg == "--games") options.games = std::atoi(next().c_str());
        else if (arg == "--seed") options.seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (arg == "--check") options.checkOnly = true;
        else return std::nullopt;
    }
    if (options.data.empty()) return std::nullopt;
    return options;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// What the games have paid, read from the store as it stands (the table's writes of a frame applied):
// the same reading at a checkpoint, where it is about to be committed, and at a start, before the
// start-up has touched anything.
std::string StoredText(std::string_view key) { return Runtime::KeyValueStore::Shared().GetString(key); }

Json StoredJson(std::string_view key) {
    const std::string text = StoredText(key);
    if (text.empty()) return Json();
    return Json::parse(text, nullptr, false);
}

std::int64_t Amount(const Json& entry) { return entry.value("amount", std::int64_t{0}); }

Snapshot TakeSnapshot() {
    Snapshot snapshot;
    const Json statistics = StoredJson("Statistics");
    if (statistics.is_array())
        for (const Json& entry : statistics)
            if (entry.is_object()) snapshot["stat." + entry.value("name", std::string())] = Amount(entry);
    const Json inventory = StoredJson("localInventory");
    if (inventory.is_object())
        for (const auto& [type, items] : inventory.items())
            if (items.is_array())
                for (const Json& item : items)
                    if (item.is_object()) snapshot["item." + type] += Amount(item);
    const Json league = StoredJson("Offline League");
    if (league.is_object() && league.contains("participants") && league["participants"].is_array())
        for (const Json& participant : league["participants"])
            if (participant.is_object() && participant.value("isPlayer", false))
                snapshot["league.score"] = participant.value("score", std::int64_t{0});
    const std::string dailyDeals = StoredText("AllDailyDealGameData");
    if (!dailyDeals.empty())
        snapshot["dailyDeal.records"] = static_cast<std::int64_t>(std::hash<std::string>{}(dailyDeals) & 0x7fffffffffff);
    return snapshot;
}

Json ToJson(const Snapshot& snapshot) {
    Json json = Json::object();
    for (const auto& [name, value] : snapshot) json[name] = value;
    return json;
}

Snapshot FromJson(const Json& json) {
    Snapshot snapshot;
    for (const auto& [name, value] : json.items()) snapshot[name] = value.get<std::int64_t>();
    return snapshot;
}

// The stored recovery save: the game a start resumes.
std::string RecoveryFrame() {
    const Json saves = StoredJson("spadesSavedGames");
    if (!saves.is_object() || !saves.contains(RecoveryKey)) return {};
    const Json& save = saves[RecoveryKey];
    return save.value("guid", std::string()) + " " + (save.contains("savedFrame") ? save["savedFrame"].dump() : "{}");
}

// The ledger as the last checkpoint committed it.
struct Ledger {
    bool present = false;
    Snapshot baseline;
    Snapshot paid;
    std::string save;
    std::int64_t rounds = 0;
    std::int64_t games = 0;
    std::int64_t starts = 0;
    std::int64_t checkpoints = 0;
    // The last round scored of each of the last few hundred games, by guid: a game set aside for a daily
    // deal goes on later where it stood.
    std::vector<std::pair<std::string, std::int64_t>> lastRounds;

    static Ledger Read() {
        Ledger ledger;
        const std::string text = Runtime::KeyValueStore::Shared().GetString(LedgerKey);
        if (text.empty()) return ledger;
        const Json json = Json::parse(text);
        ledger.present = true;
        ledger.baseline = FromJson(json.at("baseline"));
        ledger.paid = FromJson(json.at("paid"));
        ledger.save = json.at("save").get<std::string>();
        ledger.rounds = json.at("rounds").get<std::int64_t>();
        ledger.games = json.at("games").get<std::int64_t>();
        ledger.starts = json.at("starts").get<std::int64_t>();
        ledger.checkpoints = json.at("checkpoints").get<std::int64_t>();
        for (const Json& entry : json.at("lastRounds"))
            ledger.lastRounds.emplace_back(entry.at(0).get<std::string>(), entry.at(1).get<std::int64_t>());
        return ledger;
    }

    // Into the store's pending writes: the checkpoint's commit makes it durable with the rest.
    void Write() const {
        Json json;
        json["baseline"] = ToJson(baseline);
        json["paid"] = ToJson(paid);
        json["save"] = save;
        json["rounds"] = rounds;
        json["games"] = games;
        json["starts"] = starts;
        json["checkpoints"] = checkpoints;
        json["lastRounds"] = Json::array();
        for (const auto& [guid, round] : lastRounds) json["lastRounds"].push_back(Json::array({guid, round}));
        Runtime::KeyValueStore::Shared().SetString(LedgerKey, json.dump());
    }
};

// The remote variables of an installation with the calendar switched on: the shipped ones and the
// calendar, cached as the back end would have left them.
void CacheRemoteVariablesWithTheCalendarOn(const std::filesystem::path& persistent) {
    const std::filesystem::path cached = persistent / "Orrenvale" / "clientConfiguration.json";
    if (std::filesystem::exists(cached)) return;
    std::ifstream in(std::filesystem::path(SPADES_RESOURCES_DIR) / "Orrenvale" / "clientConfiguration.json");
    std::stringstream text;
    text << in.rdbuf();
    Json json = Json::parse(text.str());
    Json variables = Json::array();
    for (const Json& variable : json["variables"])
        if (variable.value("name", "") != "dailyCalendar.active") variables.push_back(variable);
    variables.push_back({{"name", "dailyCalendar.active"}, {"type", "Bool"}, {"value", true}});
    json["variables"] = variables;
    std::filesystem::create_directories(cached.parent_path());
    std::ofstream(cached) << json.dump();
}

class Driver {
public:
    explicit Driver(Options options) : _options(std::move(options)) {}

    int Run() {
        const Runtime::DataFolders folders(_options.data / "persistent", SPADES_RESOURCES_DIR, _options.data / "temp");
        std::filesystem::create_directories(folders.PersistentData());
        Runtime::DataFolders::SetCurrent(folders);
        auto lock = Runtime::DataFolderLock::TryAcquire(folders.PersistentData());
        if (!lock) {
            Say("cannot start: " + lock.Error().message);
            return 2;
        }
        Runtime::Files::RemoveStaleTemporaries(folders.PersistentData());
        auto opened = Runtime::SqliteKeyValueStore::Open(folders.PersistentData() /
                                                         Runtime::SqliteKeyValueStore::DefaultFileName);
        if (!opened.store) {
            Say("cannot start: " + opened.message);
            return 2;
        }
        Runtime::KeyValueStore::SetShared(std::shared_ptr<Runtime::IKeyValueStore>(std::move(opened.store)));
        _ledger = Ledger::Read();
        if (!_ledger.present) CacheRemoteVariablesWithTheCalendarOn(folders.PersistentData());
        _stored = TakeSnapshot();
        _storedSave = RecoveryFrame();
        if (_options.checkOnly) {
            // The folder as it was left: nothing starts, so nothing changes it.
            CheckOnStart();
            Runtime::KeyValueStore::SetShared(nullptr);
            return _violations == 0 ? 0 : 1;
        }

        auto calendar = std::make_shared<Runtime::ManualWallClock>(
            Runtime::DateTime(2027, 3, 1, 9, 0, 0, Runtime::DateTimeKind::Utc) +
            Runtime::TimeSpan::FromHours(static_cast<double>(HoursPerGame * _ledger.games)));
        Runtime::WallClock::SetCurrent(calendar);
        _calendar = calendar;

        Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            if (level == Runtime::LogLevel::Error) {
                ++_errors;
                std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(std::min<std::size_t>(text.size(), 400)),
                             text.data());
            }
        });

        Runtime::FrameLoop loop;
        SceneManagement::Loading::LaunchScenes::RegisterTemplates(Runtime::AssetSystem::Current().Templates());
        SceneManagement::Loading::LaunchScenes::Settings settings;
        settings.placeholderAdScreen = false;
        AppTests::RegisterHeadlessTableScenes(loop.Scenes(), settings,
                                              _options.seed * 1000003ULL + static_cast<std::uint64_t>(_ledger.starts));
        Observe();
        // The start-up's own writes (a new day's goals and login reward) land with the ledger that
        // accepts them, so that a kill during the start-up cannot pass them off as a game's payment.
        _startupHold = std::make_unique<Runtime::KeyValueStore::SaveHold>();
        Say("phase launch");
        loop.Scenes().LoadScene(SceneManagement::Loading::LaunchScenes::LaunchSceneName);

        bool checked = false;
        for (long long frame = 0; !loop.IsQuitting(); ++frame) {
            loop.GetManualClock().Advance(FrameStep);
            loop.RunFrame();
            auto* controller = Spades::GameController::instance();
            if (!controller) continue;
            // Every table the game loads (a deal's start reloads it) writes the ledger at its checkpoints.
            if (!controller->beforeCheckpointCommit) controller->beforeCheckpointCommit = [this] { Checkpoint(); };
            if (!checked && controller->IsStarted()) {
                checked = true;
                CheckOnStart();
            }
            ClosePopups();
            StartTheLeagueOnceUnlocked();
            if (checked) StartADealNowAndThen();
            if (checked && _ledger.games >= _gamesAtStart + _options.games) {
                Say("reached " + std::to_string(_ledger.games) + " games");
                loop.RequestQuit();
                break;
            }
            if (frame > 4'000'000) {
                Say("VIOLATION: the table stalled");
                _violations++;
                break;
            }
        }
        const bool saved = SceneManagement::Loading::LaunchScenes::Close(loop);
        Runtime::KeyValueStore::SetShared(nullptr);
        Say("errors logged " + std::to_string(_errors));
        if (!saved) Say("VIOLATION: the store could not be saved at exit");
        return _violations == 0 && saved ? 0 : 1;
    }

private:
    void Violation(const std::string& text) {
        ++_violations;
        Say("VIOLATION: " + text);
    }

    void Observe() {
        NotificationManager::AddObserver("BiddingStart", _anchor, [](const NotificationPtr&) { Say("phase bidding"); });
        NotificationManager::AddObserver("BiddingOver", _anchor, [](const NotificationPtr&) { Say("phase play"); });
        NotificationManager::AddObserver("RoundOver", _anchor, [this](const NotificationPtr& n) {
            Say("phase roundover");
            std::int32_t round = 0;
            if (!n->data || !n->data->TryGetAs("round", round)) return;
            ++_pendingRounds;
            std::string guid;
            if (n->data) n->data->TryGetAs("gameGuid", guid);
            auto last = std::find_if(_lastRounds.begin(), _lastRounds.end(),
                                     [&](const auto& entry) { return entry.first == guid; });
            const std::int64_t before = last == _lastRounds.end() ? 0 : last->second;
            if (round != before + 1)
                Violation("game " + guid + " scored round " + std::to_string(round) + " after round " +
                          std::to_string(before));
            if (last != _lastRounds.end()) _lastRounds.erase(last);
            _lastRounds.emplace_back(guid, round);
            if (_lastRounds.size() > 512) _lastRounds.erase(_lastRounds.begin());
        });
        NotificationManager::AddObserver("SpadesGameResults", _anchor, [this](const NotificationPtr&) {
            Say("phase gameover");
            ++_pendingGames;
        });
        // From the moment the season starts closing: the kills aimed at a close land inside it.
        NotificationManager::AddObserver("OfflineLeaguePreClose", _anchor,
                                         [](const NotificationPtr&) { Say("phase leagueclose"); });
    }

    void CheckOnStart() {
        const Snapshot& now = _stored;
        _gamesAtStart = _ledger.games;
        ++_ledger.starts;
        if (!_ledger.present) {
            _ledger.present = true;
            _ledger.baseline = now;
            _ledger.paid = now;
            _ledger.save = _storedSave;
            AcceptStartUp();
            Say("checked first start");
            return;
        }
        const int before = _violations;
        const std::string& save = _storedSave;
        if (save != _ledger.save)
            Violation("the game did not resume at the last checkpoint:\n  saved " + save.substr(0, 300) +
                      "\n  ledger " + _ledger.save.substr(0, 300));
        std::set<std::string> names;
        for (const auto& [name, value] : now) names.insert(name);
        for (const auto& [name, value] : _ledger.paid) names.insert(name);
        for (const std::string& name : names) {
            const auto stored = now.contains(name) ? now.at(name) : 0;
            const auto expected = _ledger.paid.contains(name) ? _ledger.paid.at(name) : 0;
            if (stored != expected)
                Violation(name + " is " + std::to_string(stored) + " where the last checkpoint had paid " +
                          std::to_string(expected));
        }
        const auto counter = [&](const std::string& name) {
            const auto value = now.contains(name) ? now.at(name) : 0;
            const auto base = _ledger.baseline.contains(name) ? _ledger.baseline.at(name) : 0;
            return value - base;
        };
        if (counter("stat.lifetimeRoundCount") != _ledger.rounds)
            Violation("lifetimeRoundCount grew by " + std::to_string(counter("stat.lifetimeRoundCount")) + " over " +
                      std::to_string(_ledger.rounds) + " rounds scored");
        if (counter("stat.lifetimeGameCount") != _ledger.games)
            Violation("lifetimeGameCount grew by " + std::to_string(counter("stat.lifetimeGameCount")) + " over " +
                      std::to_string(_ledger.games) + " games finished");
        _lastRounds = _ledger.lastRounds;
        AcceptStartUp();
        const Json saves = StoredJson("spadesSavedGames");
        if (saves.is_object())
            for (const auto& [key, savedGame] : saves.items())
                Say("saved " + key + ": " + savedGame.value("guid", std::string()) + " round " +
                    std::to_string(savedGame["savedFrame"].value("round", 0)));
        Say(std::string(_violations == before ? "checked ok" : "checked with violations") + " after " +
            std::to_string(_ledger.checkpoints) + " checkpoints, " + std::to_string(_ledger.rounds) + " rounds, " +
            std::to_string(_ledger.games) + " games; resuming " + (save.empty() ? std::string("no game") : save.substr(0, 48)) +
            (_ledger.lastRounds.empty() ? std::string()
                                        : " after round " + std::to_string(_ledger.lastRounds.back().second) + " of " +
                                              _ledger.lastRounds.back().first));
    }

    void AcceptStartUp() {
        if (_options.checkOnly) return;
        PrefsManager::InternalSave();
        _ledger.paid = TakeSnapshot();
        _ledger.save = RecoveryFrame();
        _ledger.Write();
        PrefsManager::Commit();
        _startupHold.reset();
    }

    void Checkpoint() {
        _ledger.paid = TakeSnapshot();
        _ledger.save = RecoveryFrame();
        _ledger.rounds += std::exchange(_pendingRounds, 0);
        const std::int64_t gamesBefore = _ledger.games;
        _ledger.games += std::exchange(_pendingGames, 0);
        _ledger.lastRounds = _lastRounds;
        ++_ledger.checkpoints;
        _ledger.Write();
        if (_ledger.games != gamesBefore) {
            Say("game " + std::to_string(_ledger.games) + " over");
            _calendar->Set(Runtime::DateTime(2027, 3, 1, 9, 0, 0, Runtime::DateTimeKind::Utc) +
                           Runtime::TimeSpan::FromHours(static_cast<double>(HoursPerGame * _ledger.games)));
        }
    }

    void ClosePopups() {
        if (auto* popups = Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup && !popup->IsClosing()) popup->Close().Forget();
    }

    // Every third game a daily deal, started as the calendar starts it. Its result screens are not
    // there to choose from, so the table waits its time for the choice and leaves the deal.
    void StartADealNowAndThen() {
        if (_ledger.games == 0 || _ledger.games % 3 != 0 || _ledger.games == _gamesAtDealStart) return;
        auto service = GameSystems::Get<IDailyDealService>();
        if (service->IsActive()) return;
        _gamesAtDealStart = _ledger.games;
        const Runtime::DateTime day = service->GetAvailableDay();
        if (day == Runtime::DateTime{}) return;
        Say("phase dailydeal");
        _dealStart = service->StartDailyDealGame(day);
    }

    // The league asks for a name before its first season; the name screen's choice is made here, as
    // the whole-game tests make it.
    void StartTheLeagueOnceUnlocked() {
        auto league = GameSystems::Get<IOfflineLeague>();
        if (league->IsActive() || _ledger.games == _gamesAtLeagueCheck) return;
        _gamesAtLeagueCheck = _ledger.games;
        if (!GameSystems::Get<IConditionSystem>()->Evaluate("offlineLeagueUnlocked", Context())) return;
        auto avatar = GameSystems::Get<IAvatarManager>()->GetAvatar(IAvatarManager::AvatarType::Player);
        league->StartLeague("Autoplay Player", avatar ? avatar->name : std::string());
    }

    Options _options;
    Ledger _ledger;
    // The store as this start found it.
    Snapshot _stored;
    std::string _storedSave;
    std::shared_ptr<Runtime::ManualWallClock> _calendar;
    std::unique_ptr<Runtime::KeyValueStore::SaveHold> _startupHold;
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
    std::int64_t _pendingRounds = 0;
    std::int64_t _pendingGames = 0;
    std::vector<std::pair<std::string, std::int64_t>> _lastRounds;
    std::int64_t _gamesAtLeagueCheck = -1;
    std::int64_t _gamesAtStart = 0;
    std::int64_t _gamesAtDealStart = -1;
    Runtime::Task<> _dealStart;
    int _violations = 0;
    int _errors = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::fputs("usage: spades_autoplay --data DIR [--games N] [--seed S] [--check]\n"
                   "  --games N  stop once N more games are over (4)\n", stderr);
        return 2;
    }
    try {
        return Driver(*options).Run();
    } catch (const std::exception& error) {
        Say(std::string("VIOLATION: the driver failed: ") + error.what());
        return 1;
    }
}
