/*
 * Checks the snapshot of league participants that the player last saw, which the helper keeps in
 * preferences together with its tier. The fixture publishes a running league through the service
 * container, where the static helper finds it. After its first use the helper reacts to the
 * league's re-ranking by storing the standings from before the sort. A snapshot counts only while
 * it is readable and its tier matches the league's.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/SceneManager.h"
#include "tests/foundation/support/ScopedServices.h"

namespace LeagueTests {
namespace {

using Helper = OfflineLeagueParticipantDataHelper;
// The largest value makes a missing rank compare as worse than any real one.
constexpr std::int32_t NoRank = std::numeric_limits<std::int32_t>::max();

// The player starts fifth of nine with 55 points in tier 1. Members are destroyed in reverse
// order, so the league pointer and the services go before the world they were built from.
class OfflineLeagueParticipantDataHelperTest : public ::testing::Test {
protected:
    OfflineLeagueParticipantDataHelperTest() {
        loop.Scenes().CreateScene("Test");
        services.container->AddService<IDebug>(world.debug);
        league = std::shared_ptr<OfflineLeague>(world.MakeLeague().release());
        services.container->AddService<IOfflineLeague>(league);
        SeasonBuilder builder(LeagueWorld::Today());
        builder.Bots(1, {90, 80, 70, 60}).Player(1, 55).Bots(1, {50, 40, 30, 20});
        league->Restore(builder.season);
    }
    Runtime::FrameLoop loop;
    LeagueWorld world;
    TestSupport::ScopedServices services;
    std::shared_ptr<OfflineLeague> league;
};

// A tier of -1 marks that nothing is stored.
TEST_F(OfflineLeagueParticipantDataHelperTest, WithoutASnapshotThereIsNoLastRank) {
    EXPECT_FALSE(Helper::IsSnapshotAvailable());
    EXPECT_EQ(Helper::LastPlayerRank(), NoRank);
    EXPECT_EQ(Helper::Tier(), -1);
}

// The first 30 points give 85, which is second place, yet the snapshot shows the player at index 4
// with rank 5 and the new score. The next 30 give 115 and first place, but the stored snapshot
// stays until it is saved explicitly.
TEST_F(OfflineLeagueParticipantDataHelperTest, TheTierBeforeAReRankIsKeptAndLaterReRanksLeaveIt) {
    Helper::Tier();              // first use: from now on the helper listens
    league->AddPlayerScore(30);  // 85: second, but the snapshot is from before the sort
    ASSERT_TRUE(Helper::IsSnapshotAvailable());
    EXPECT_EQ(Helper::LastPlayerRank(), 5);
    EXPECT_EQ(Helper::GetLastSeenParticipants()[4].score, 85);
    league->AddPlayerScore(30);
    EXPECT_EQ(Helper::LastPlayerRank(), 5);
    Helper::SaveCurrentSnapshot();
    EXPECT_EQ(Helper::LastPlayerRank(), 1);
    // Written through the queue, and read back by a fresh process.
    PrefsManager::InternalSave();
    // Simulates a restart: process-wide state is dropped, so a notification manager is installed
    // again before the helper is used. What it returns then must come from the saved preferences.
    Tarnwick::ProcessState::ResetForTests();
    NotificationManager::SetStatic(std::make_shared<NotificationManager>(world.debug, nullptr));
    EXPECT_EQ(Helper::Tier(), 1);
    EXPECT_EQ(Helper::LastPlayerRank(), 1);
    EXPECT_EQ(Helper::Participants().size(), 9u);
}

// The participants are still stored after the tier is changed; the mismatch with the league's tier
// 1 alone makes them unavailable. Clearing removes both parts.
TEST_F(OfflineLeagueParticipantDataHelperTest, ASnapshotOfAnotherTierIsNotAvailable) {
    Helper::SaveCurrentSnapshot();
    EXPECT_TRUE(Helper::IsSnapshotAvailable());
    Helper::SetTier(2);  // as if the player had moved on since
    EXPECT_FALSE(Helper::IsSnapshotAvailable());
    EXPECT_EQ(Helper::LastPlayerRank(), NoRank);
    Helper::ClearLastSeenParticipants();
    EXPECT_EQ(Helper::Tier(), -1);
    EXPECT_TRUE(Helper::Participants().empty());
}

TEST_F(OfflineLeagueParticipantDataHelperTest, AnUnreadableSnapshotIsLoggedAndCountsAsNone) {
    world.store->SetString(Helper::ParticipantsKey, "[{\"rank\":");
    // The tier matches the league's, so the broken participant list is the one reason for the
    // refusal.
    world.store->SetInt(Helper::TierKey, 1);
    EXPECT_FALSE(Helper::IsSnapshotAvailable());
    EXPECT_EQ(world.debug->Errors().size(), 1u);
    // Valid JSON without a list gives an empty result.
    world.store->SetString(Helper::ParticipantsKey, "null");
    EXPECT_TRUE(Helper::Participants().empty());
}

}  // namespace
}  // namespace LeagueTests
