// What a killed process would find: every commit of the store, as the headless table plays its first
// game. The table makes a round's payments durable only together with the saved game they belong to,
// so no commit may hold a round's payments with a saved game that would play that round again, and
// the bids are saved when the bidding ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/KeyValueTable.h"
#include "tests/app/launch/HeadlessTable.h"
#include "tests/app/launch/LaunchWorld.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace {

using AppTests::LaunchWorld;
using Json = nlohmann::json;

// A store that remembers, at each save that makes its writes durable, what a restart would read.
class CommitRecordingStore final : public Runtime::IKeyValueStore {
public:
    struct Commit {
        std::int64_t roundsPaid = 0;
        bool hasSave = false;
        // The saved game's round, and whether it stands between two rounds (the round's scores are in
        // it) or inside one.
        std::int64_t savedRound = 0;
        bool betweenRounds = false;
        std::vector<std::int32_t> savedBids;
    };

    std::optional<Runtime::KeyValue> Find(std::string_view key) const override { return _table.Find(key); }
    bool HasKey(std::string_view key) const override { return _table.Has(key); }
    void Set(std::string_view key, Runtime::KeyValue value) override { _table.Set(key, std::move(value)); }
    void DeleteKey(std::string_view key) override { _table.Erase(key); }
    void DeleteAll() override { _table.Clear(); }
    bool Save() override {
        if (Runtime::KeyValueStore::DeferSave(*this)) return true;
        commits.push_back(Read());
        return true;
    }

    std::vector<Commit> commits;

private:
    Commit Read() const {
        Commit commit;
        const Json statistics = Json::parse(GetString("Statistics", "[]"), nullptr, false);
        if (statistics.is_array())
            for (const Json& entry : statistics)
                if (entry.is_object() && entry.value("name", "") == "lifetimeRoundCount")
                    commit.roundsPaid = entry.value("amount", std::int64_t{0});
        const Json saves = Json::parse(GetString("spadesSavedGames", "{}"), nullptr, false);
        if (saves.is_object() && saves.contains("recoverySlot")) {
            const Json& frame = saves["recoverySlot"]["savedFrame"];
            commit.hasSave = true;
            commit.savedRound = frame.value("round", std::int64_t{0});
            bool handsEmpty = true, unbid = true;
            for (const Json& seat : frame["playerFrames"]) {
                handsEmpty = handsEmpty && seat.value("hand", Json::array()).empty();
                const std::int32_t bid = seat.value("bid", 0);
                unbid = unbid && bid < 0;
                commit.savedBids.push_back(bid);
            }
            commit.betweenRounds = handsEmpty && unbid;
        }
        return commit;
    }

    Runtime::KeyValueTable _table;
};

TEST(Checkpoints, EveryCommitHoldsTheRoundsItsSavedGameHasScoredAndTheBidsAreSavedWhenTheBiddingEnds) {
    LaunchWorld world;
    auto store = std::make_shared<CommitRecordingStore>();
    store->SetInt(std::string(OrrenvaleSDK::Services::Configuration::ConfigurationService::VariablesEverLoadedKey), 1);
    Runtime::KeyValueStore::SetShared(store);
    Tarnwick::SceneManagement::Loading::LaunchScenes::Settings settings;
    settings.placeholderAdScreen = false;
    AppTests::RegisterHeadlessTableScenes(world.loop.Scenes(), settings);
    world.loop.Scenes().LoadScene(Tarnwick::SceneManagement::Loading::LaunchScenes::LaunchSceneName);
    ASSERT_GT(world.RunUntilLaunched(20000), 0);

    auto anchor = std::make_shared<int>(0);
    int roundsOver = 0, gamesOver = 0;
    std::size_t commitsAtFirstBiddingOver = 0;
    Tarnwick::NotificationManager::AddObserver("RoundOver", anchor, [&](const Tarnwick::NotificationPtr&) { ++roundsOver; });
    Tarnwick::NotificationManager::AddObserver("SpadesGameResults", anchor,
                                               [&](const Tarnwick::NotificationPtr&) { ++gamesOver; });
    Tarnwick::NotificationManager::AddObserver("BiddingOver", anchor, [&](const Tarnwick::NotificationPtr&) {
        if (commitsAtFirstBiddingOver == 0) commitsAtFirstBiddingOver = store->commits.size() + 1;
    });
    // A game of a few rounds: game time, a quarter second a frame, bounds the wait.
    for (int frame = 0; frame < 40000 && gamesOver == 0; ++frame) {
        world.Step(std::chrono::milliseconds(250));
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup && !popup->IsClosing()) popup->Close().Forget();
    }
    ASSERT_EQ(gamesOver, 1);
    ASSERT_GE(roundsOver, 2);

    // The first bidding's end is a commit that holds every seat's bid.
    ASSERT_GT(commitsAtFirstBiddingOver, 0u);
    bool bidsSaved = false;
    for (std::size_t i = commitsAtFirstBiddingOver - 1; i < store->commits.size() && !bidsSaved; ++i) {
        const auto& commit = store->commits[i];
        if (!commit.hasSave) continue;
        bidsSaved = true;
        for (std::int32_t bid : commit.savedBids) EXPECT_GE(bid, 0) << "commit " << i;
    }
    EXPECT_TRUE(bidsSaved) << "no saved game after the first bidding";

    std::int64_t betweenRoundsCommits = 0;
    for (std::size_t i = 0; i < store->commits.size(); ++i) {
        const auto& commit = store->commits[i];
        if (!commit.hasSave) {
            // Before the first save of the game, and after the game is over.
            EXPECT_TRUE(commit.roundsPaid == 0 || commit.roundsPaid == roundsOver)
                << "commit " << i << " holds " << commit.roundsPaid << " rounds and no saved game";
            continue;
        }
        const std::int64_t scored = commit.betweenRounds ? commit.savedRound : commit.savedRound - 1;
        betweenRoundsCommits += commit.betweenRounds ? 1 : 0;
        EXPECT_EQ(commit.roundsPaid, scored) << "commit " << i << ": a restart would resume round "
                                             << commit.savedRound << (commit.betweenRounds ? " scored" : " unscored");
    }
    EXPECT_GT(betweenRoundsCommits, 0) << "no commit between two rounds";
}

}  // namespace
