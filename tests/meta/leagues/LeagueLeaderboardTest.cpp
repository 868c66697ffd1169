/*
 * Checks the league board as a player meets it: the order of rows and zone separators, what a row
 * shows, where the list scrolls and how a rank-up moves rows. The tests that need a window first
 * set flags, profile and saved values on a world, then call StartLeague, then open the window and
 * look up its components. Time advances through Seconds, so an animation check depends on the sum
 * of the calls before it. The rank-up tests add a second source, the Helper's snapshot of the tier
 * last seen, which the board shows first when it is usable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "tests/meta/leagues/LeaguesTestSupport.h"

namespace {

using namespace LeaguesTests;
using Helper = Tarnwick::OfflineLeagueParticipantDataHelper;

// What a row's badge shows: its medal's place, or its number.
std::string Badge(const PlayerInfoBar& row) {
    // The sprite is compared with the row's own three medal images. An active image with some
    // other sprite gives "medal?", which equals no rank number, so a comparison with an expected
    // rank fails instead of passing by chance.
    if (row.rankImage->GetGameObject().ActiveSelf()) {
        const auto& sprite = row.rankImage->GetSprite();
        if (sprite == row.firstRankImage) return "1";
        if (sprite == row.secondRankImage) return "2";
        if (sprite == row.thirdRankImage) return "3";
        return "medal?";
    }
    // With the medal image inactive the number text is the badge, so the same helper serves ranks
    // on both sides of third place.
    return row.rankText->GetText();
}

std::vector<std::string> Ranks(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// "Player" stands where "Rank 4" would be. Ten rows and two separators make twelve children: a
// promotion zone of 3 puts its separator after rank 3, and a demotion zone of 3 among ten rows
// puts its separator after rank 10 - 3 = 7.
const std::vector<std::string> BothZones = Ranks({"Rank 1", "Rank 2", "Rank 3", "PromotionZone", "Player", "Rank 5",
                                                  "Rank 6", "Rank 7", "DemotionZone", "Rank 8", "Rank 9", "Rank 10"});
// The same tier with nowhere to be promoted to: one child fewer, and the rows below rank 3 sit one
// index earlier than in BothZones.
const std::vector<std::string> DemotionOnly = Ranks({"Rank 1", "Rank 2", "Rank 3", "Player", "Rank 5", "Rank 6",
                                                     "Rank 7", "DemotionZone", "Rank 8", "Rank 9", "Rank 10"});

// One league setup and the board's children expected from it, top to bottom, separators included.
struct BoardCase {
    const char* name;
    std::int32_t tier;
    bool incrementalTiers;
    // Saved as the Gold tier's increment in all cases. It matters for tier 3 with incrementalTiers
    // on, where 2 still leaves a promotion zone and 10 does not.
    std::int32_t increment;
    std::int32_t promotion;
    std::int32_t demotion;
    std::vector<std::string> children;
};

// The player has 650 points among bots of 900 down to 100: rank 4 of 10.
TEST(LeagueLeaderboard, RowsSeparatorsAndRanksFollowTheTiersZones) {
    // With zones of 5 and 5 among ten rows, both separators would fall in the gap after rank 5;
    // the expected list has the promotion one there and no demotion one. A demotion count of 0
    // gives no demotion separator.
    const std::vector<BoardCase> cases = {
        {"a middle tier", 2, false, 0, 3, 3, BothZones},
        {"the last tier without increments", 3, false, 0, 3, 3, DemotionOnly},
        {"the last tier with increments below the cap", 3, true, 2, 3, 3, BothZones},
        {"the last tier at the increments' cap", 3, true, 10, 3, 3, DemotionOnly},
        {"a promotion zone meeting the demotion zone", 2, false, 0, 5, 5,
         Ranks({"Rank 1", "Rank 2", "Rank 3", "Player", "Rank 5", "PromotionZone", "Rank 6", "Rank 7", "Rank 8",
                "Rank 9", "Rank 10"})},
        {"no demotion zone", 2, false, 0, 3, 0,
         Ranks({"Rank 1", "Rank 2", "Rank 3", "PromotionZone", "Player", "Rank 5", "Rank 6", "Rank 7", "Rank 8",
                "Rank 9", "Rank 10"})},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeaguesWorld world;
        world.leagueWorld.remote->bools["offlineLeague.incrementalTiers.active"] = c.incrementalTiers;
        world.leagueWorld.store->SetInt(Tarnwick::OfflineLeague::GetTierIncrementSaveKey("Gold"), c.increment);
        world.StartLeague(c.tier, 650, {900, 800, 700, 600, 500, 400, 300, 200, 100}, c.promotion, c.demotion);
        // A failed ASSERT returns from the whole test, so the remaining cases are not run; the
        // EXPECT checks let the loop go on.
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_EQ(world.BoardChildren(), c.children);
        auto* view = world.Find<LeagueContainerView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->PlayerRank(), 4);
        for (std::int32_t rank = 1; rank <= 10; ++rank) {
            const std::string expected = rank == 4 ? "Player" : "Rank " + std::to_string(rank);
            // The expected index counts separators too. In BothZones rank 3 is at index 2, the
            // player at 4 because the promotion separator takes 3, and rank 8 at 9 because the
            // demotion separator takes 8.
            const auto at = std::find(c.children.begin(), c.children.end(), expected) - c.children.begin();
            EXPECT_EQ(view->RankToIndex(rank), at) << "rank " << rank;
            ASSERT_NE(view->RowAtRank(rank), nullptr) << "rank " << rank;
            EXPECT_EQ(view->RowAtRank(rank)->Name(), expected);
        }
        // Rows are numbered from 1 to 10, so ranks on either side of that range must give null and
        // not the nearest row. Callers have to check the result.
        EXPECT_EQ(view->RowAtRank(0), nullptr);
        EXPECT_EQ(view->RowAtRank(12), nullptr);
        // Opening the window has a side effect: it records the tier it showed, which a later
        // rank-up starts from.
        EXPECT_EQ(Helper::LastPlayerRank(), 4) << "the tier as shown is the last seen";
    }
}

TEST(LeagueLeaderboard, TheRowsShowMedalsNamesPointsAndThePlayersOwnNameAndAvatar) {
    LeaguesWorld world;
    world.profile->name = "Ada";
    auto chosen = std::make_shared<Tarnwick::GenericDisplayData>();
    chosen->icon = Picture("chosenAvatar");
    world.avatars->player = chosen;
    world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    std::vector<PlayerInfoBar*> rows = world.FindAll<PlayerInfoBar>();
    // The checks below index rows directly, so the test has to stop here if the number differs.
    ASSERT_EQ(rows.size(), 10u);
    auto medal = [](PlayerInfoBar* row) { return row->rankImage->GetGameObject().ActiveSelf(); };
    EXPECT_TRUE(medal(rows[0]) && medal(rows[1]) && medal(rows[2]));
    EXPECT_EQ(rows[0]->rankImage->GetSprite(), rows[0]->firstRankImage);
    EXPECT_EQ(rows[2]->rankImage->GetSprite(), rows[2]->thirdRankImage);
    EXPECT_FALSE(medal(rows[4]));
    EXPECT_EQ(rows[4]->rankText->GetText(), "5");
    EXPECT_TRUE(rows[4]->rankText->GetGameObject().ActiveSelf());
    EXPECT_EQ(rows[0]->playerNameText->GetText(), "t2-11");
    EXPECT_EQ(rows[0]->PointsText()->GetText(), "900");
    ASSERT_NE(rows[0]->avatarImage->GetSprite(), nullptr);
    EXPECT_EQ(rows[0]->avatarImage->GetSprite()->Name(), "avatar1") << "a bot's avatar is its display row's";

    PlayerInfoBar* player = rows[3];
    EXPECT_TRUE(player->IsPlayerRow());
    EXPECT_EQ(player->GetGameObject().Name(), "Player");
    EXPECT_EQ(player->playerNameText->GetText(), "Ada") << "the one name source, not the league's record";
    EXPECT_EQ(player->avatarImage->GetSprite(), chosen->icon);
    EXPECT_EQ(player->PointsText()->GetText(), "650");
    EXPECT_NE(player->barBackgroundImage->GetColor(), rows[0]->barBackgroundImage->GetColor());

    // A new avatar choice reaches the player's row only.
    auto next = std::make_shared<Tarnwick::GenericDisplayData>();
    next->icon = Picture("nextAvatar");
    world.avatars->player = next;
    // The avatar is compared straight after the post, with no time advanced, so the row has to
    // refresh while the notification is being delivered.
    Tarnwick::NotificationManager::Post(nullptr, PlayerInfoBar::CosmeticChoiceUpdated);
    EXPECT_EQ(player->avatarImage->GetSprite(), next->icon);
    EXPECT_EQ(rows[0]->avatarImage->GetSprite()->Name(), "avatar1");
}

TEST(LeagueLeaderboard, APlayerWithoutANameSeesTheLeaguesNameAndABotWithoutAvatarRowIsLogged) {
    LeaguesWorld world;
    auto season = world.Season();
    // The two tier 1 bots take indexes 0 and 1 and the player 2, so index 3 is the first tier 2
    // bot, the one the error calls t2-3. The tier 1 bots must not appear: ten rows and two
    // separators give the twelve children checked below.
    season.Bots(1, {90, 80}).Player(2, 650).Bots(2, {900, 800, 700, 600, 500, 400, 300, 200, 100});
    season.season.participants[3]->displayDataName = "noSuchAvatar";
    world.StartLeague(season.season);
    ASSERT_NE(world.Open(), nullptr);
    // No profile name is set in this world, so the row falls back to the name in the league's own
    // record.
    EXPECT_EQ(world.Find<LeagueContainerView>()->PlayerObject()->GetComponent<PlayerInfoBar>()->playerNameText->GetText(),
              "me");
    EXPECT_FALSE(world.ErrorsContaining("could not find display data for: t2-3").empty());
    EXPECT_EQ(world.BoardChildren().size(), 12u) << "the row is still shown, without an avatar";
}

// The viewport shows about seven rows: the player at the bottom of the tier is scrolled into view, the
// player at the top leaves the list where it starts.
TEST(LeagueLeaderboard, ThePlayersRowIsScrolledIntoView) {
    // Against bots of 100 to 900, 50 points put the player last, at rank 10, and 5000 points put
    // them first.
    for (const std::int64_t score : {50, 5000}) {
        SCOPED_TRACE(score);
        LeaguesWorld world;
        world.StartLeague(2, score);
        ASSERT_NE(world.Open(), nullptr);
        world.Seconds(0.5);
        auto* view = world.Find<LeagueContainerView>();
        Runtime::GameObject* player = view->PlayerObject();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(view->IsTargetVisible(player->GetTransform()));
        const float contentY = view->leagueContainer->AnchoredPosition().y;
        // Scrolling down the list moves the content up, so its y grows from 0. The bottom player
        // needs more than 100 units of it, the top one none.
        if (score == 50)
            EXPECT_GT(contentY, 100);
        else
            EXPECT_FLOAT_EQ(contentY, 0);
        EXPECT_FALSE(view->contentSizeFitter->IsEnabled()) << "the content's height is fixed once shown";
    }
}

TEST(LeagueLeaderboard, MovesLastHalfASecondPlusAFifthPerFurtherRankUpToASecond) {
    LeagueContainerView view;
    // One rank takes 0.5 s and two take 0.5 + 0.2 = 0.7 s. Six would take 0.5 + 5 * 0.2 = 1.5 s
    // and are held at 1.0, as are forty.
    EXPECT_NEAR(view.MoveDuration(1), 0.5, 1e-6);
    EXPECT_NEAR(view.MoveDuration(2), 0.7, 1e-6);
    EXPECT_NEAR(view.MoveDuration(6), 1.0, 1e-6);
    EXPECT_NEAR(view.MoveDuration(40), 1.0, 1e-6);
    // Counting over one rank may give zero or a negative duration, so a caller must treat anything
    // up to zero as no count at all.
    EXPECT_LE(LeagueContainerView::RankCountDuration(1), 0.0);
    EXPECT_DOUBLE_EQ(LeagueContainerView::RankCountDuration(2), 0.0);
    EXPECT_NEAR(LeagueContainerView::RankCountDuration(6), 0.667, 0.001);
}

struct MoveCase {
    std::int32_t oldRank;
    std::int64_t newScore;  // the player's score now, which makes the new rank
    std::int32_t newRank;
    double duration;
};

// Opened for a rank-up, the board shows the tier as last seen, then the player's row rises over its
// duration drawn above the rows it passes, which each step down one place, and its points count up.
TEST(LeagueLeaderboard, ARankUpMovesThePlayersRowAndShiftsTheRowsItPasses) {
    for (const MoveCase& c : {MoveCase{7, 850, 2, 1.0}, MoveCase{5, 650, 4, 0.5}}) {
        SCOPED_TRACE(c.oldRank);
        LeaguesWorld world;
        // The last seen tier: the player at c.oldRank.
        std::vector<std::int64_t> bots = {900, 800, 700, 600, 500, 400, 300, 200, 100};
        // Fifty points under the bot one place above gives exactly the old rank. For rank 7 that
        // is bots[5] - 50 = 350, with six bots ahead; for rank 5 it is bots[3] - 50 = 550, with
        // four ahead. It needs an old rank from 2 to 10, as rank 1 has no bot above to index.
        const std::int64_t oldScore = bots[static_cast<std::size_t>(c.oldRank - 2)] - 50;
        auto& league = world.StartLeague(2, oldScore, bots);
        // The snapshot must be saved before Restore replaces the season, or old and new rank would
        // be the same and there would be nothing to move.
        Helper::SaveCurrentSnapshot();
        ASSERT_EQ(Helper::LastPlayerRank(), c.oldRank);
        league.Restore(world.Season().Bots(1, {90}).Player(2, c.newScore).Bots(2, bots).season);
        ASSERT_EQ(league.GetPlayerRank(), c.newRank);
        int rankUpPosts = 0;
        auto owner = std::make_shared<int>(0);
        Tarnwick::NotificationManager::AddObserver(LeaguesPopup::RankUpNotification, owner,
                                                   [&rankUpPosts](const Tarnwick::NotificationPtr&) { ++rankUpPosts; });

        // The window is shown through the manager here because the context has to carry
        // showAnimation, which asks for the rank-up. The task is forgotten and the test advances
        // time itself.
        world.manager->ShowPopup(PopupType::Window, LeaguesTemplates::PopupId,
                                 Tarnwick::MakeContext({{"showAnimation", true}}), {}, 1.0f)
            .Forget();
        world.Seconds(0.1);
        auto* view = world.Find<LeagueContainerView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->PlayerRank(), c.oldRank) << "built from the last seen tier";
        Runtime::GameObject* player = view->PlayerObject();
        ASSERT_NE(player, nullptr);
        auto* bar = player->GetComponent<PlayerInfoBar>();
        EXPECT_EQ(bar->PointsText()->GetText(), std::to_string(oldScore));
        const float from = player->GetTransform().AnchoredPosition().y;
        // RankToIndex turns a rank into a place in CachedPositions, whose entries pair a row with
        // its y. The targets are read before the move, while the row at the new rank is still the
        // one to be passed; it should end one rank lower.
        const float to = view->CachedPositions()[static_cast<std::size_t>(view->RankToIndex(c.newRank))].second;
        Runtime::GameObject* passed = view->RowAtRank(c.newRank);
        const float passedTo = view->CachedPositions()[static_cast<std::size_t>(view->RankToIndex(c.newRank + 1))].second;

        // With the 0.1 s above this reaches 1.95 s, just short of the two-second wait. The next
        // step goes to 2 s plus half the move, and the one after it ends 0.1 s past the move.
        world.Seconds(1.85);
        EXPECT_EQ(rankUpPosts, 0);
        EXPECT_FLOAT_EQ(player->GetTransform().AnchoredPosition().y, from) << "nothing moves for two seconds";
        world.Seconds(0.05 + c.duration / 2);
        EXPECT_EQ(rankUpPosts, 1);
        EXPECT_TRUE(view->IsMoving());
        const float halfway = player->GetTransform().AnchoredPosition().y;
        EXPECT_GT(halfway, from);
        EXPECT_LT(halfway, to);
        // Later siblings are drawn on top, so the player's row has to be last. The one before it
        // must be a row, not a separator: separators keep their places while rows pass.
        const auto& siblings = player->Parent()->Children();
        EXPECT_EQ(siblings.back(), player) << "the player's row is drawn over the others";
        EXPECT_EQ(siblings[siblings.size() - 2]->Name().substr(0, 5), "Rank ") << "then the rows it passes";
        // The layout places children in sibling order, which the move has changed for drawing.
        // Left on, it would fight the animation, so it comes back once the order matches the new
        // ranks.
        EXPECT_FALSE(view->verticalLayout->IsEnabled());
        world.Shot("leagues_rankup_from_" + std::to_string(c.oldRank) + ".png");

        world.Seconds(c.duration / 2 + 0.1);
        EXPECT_FALSE(view->IsMoving());
        EXPECT_FLOAT_EQ(player->GetTransform().AnchoredPosition().y, to);
        EXPECT_FLOAT_EQ(passed->GetTransform().AnchoredPosition().y, passedTo);
        world.Seconds(1.1);
        EXPECT_EQ(bar->PointsText()->GetText(), std::to_string(c.newScore)) << "the points counted up";
        // The two cases cover both kinds of badge: ranks 2 and 3 are read from medals, 4 and 5
        // from the number text.
        EXPECT_EQ(Badge(*bar), std::to_string(c.newRank));
        EXPECT_EQ(Badge(*passed->GetComponent<PlayerInfoBar>()), std::to_string(c.newRank + 1));
        EXPECT_TRUE(view->verticalLayout->IsEnabled());
        EXPECT_EQ(player->SiblingIndex(), static_cast<std::size_t>(view->RankToIndex(c.newRank)));
        EXPECT_EQ(passed->SiblingIndex(), static_cast<std::size_t>(view->RankToIndex(c.newRank + 1)));
        world.Seconds(0.2);
        EXPECT_FLOAT_EQ(player->GetTransform().AnchoredPosition().y, to) << "the layout keeps the new places";
        EXPECT_TRUE(world.ErrorsContaining("rank move").empty());
    }
}

TEST(LeagueLeaderboard, AMoveWithRanksOutsideTheRowsShownIsLoggedAndMovesNothing) {
    LeaguesWorld world;
    world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    auto* view = world.Find<LeagueContainerView>();
    std::vector<float> before;
    for (const auto& [row, y] : view->CachedPositions()) before.push_back(row->GetTransform().AnchoredPosition().y);
    // The pairs cover an old rank under 1, one past the tenth row, a new rank past it, the largest
    // 32-bit value, where adding one would overflow, and two negatives. One logged error is
    // expected for each of the five.
    const std::pair<std::int32_t, std::int32_t> moves[] = {{0, 3}, {11, 2}, {4, 40}, {2147483647, 1}, {-5, -9}};
    for (const auto& [oldRank, newRank] : moves) view->MoveToRank(oldRank, newRank);
    // Longer than the longest move of one second, so a move started by mistake would have shifted
    // the rows by the time they are compared.
    world.Seconds(1.5);
    EXPECT_EQ(world.ErrorsContaining("falls outside the 10 rows shown").size(), 5u);
    std::vector<float> after;
    for (const auto& [row, y] : view->CachedPositions()) after.push_back(row->GetTransform().AnchoredPosition().y);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(view->verticalLayout->IsEnabled());
}

// A snapshot of another tier, or one the player is missing from, gives the live tier without a move.
TEST(LeagueLeaderboard, ARankUpWithoutAUsableSnapshotShowsTheLiveTier) {
    for (const bool otherTier : {true, false}) {
        SCOPED_TRACE(otherTier ? "another tier" : "no player in it");
        LeaguesWorld world;
        world.StartLeague(2, 650);
        std::vector<Tarnwick::OfflineLeagueParticipant> seen = {{"x", 1, 10, "", false}, {"y", 2, 5, "", false}};
        // The first case has the player but is saved under tier 1 while the live tier is 2; the
        // second has the right tier but no player. Each fails one condition alone.
        if (otherTier) seen.push_back({"me", 3, 1, "", true});
        Helper::SetParticipants(seen);
        Helper::SetTier(otherTier ? 1 : 2);
        world.manager->ShowPopup(PopupType::Window, LeaguesTemplates::PopupId,
                                 Tarnwick::MakeContext({{"showAnimation", true}}), {}, 1.0f)
            .Forget();
        // Two seconds of waiting and at most one of moving fit into this time.
        world.Seconds(3.5);
        auto* view = world.Find<LeagueContainerView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->PlayerRank(), 4) << "the live tier";
        EXPECT_EQ(world.BoardChildren().size(), 12u);
        EXPECT_FALSE(view->IsMoving());
        // A snapshot of another tier is passed over silently, while one of the right tier without
        // the player is logged once.
        EXPECT_EQ(world.ErrorsContaining("rows last seen").size(), otherTier ? 0u : 1u);
    }
}

}  // namespace
