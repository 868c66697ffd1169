/*
 * Runs the league actions by name and checks what they do to the league, the popups, the
 * statistics, the log and the context they are given. Fire starts the plain form and Await the
 * awaitable one, and the two may differ: in popup layer, in the steps that follow or in who hears
 * a notification. Popup tests run PopupTests::ShowFrames + 2 frames before they look for an open
 * popup. Whether a rank-up is waiting to be shown is static state in OfflineLeagueRankUpAnimation,
 * cleared when the window is opened.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/actions/league/IPlayerProfileName.h"
#include "content/actions/league/OfflineLeagueRankUpAnimation.h"
#include "foundation/core/NotificationManager.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/league/OfflineLeagueTier.h"
#include "tests/content/actions/ActionWorld.h"

namespace ActionWorldTests {
namespace {

using Tarnwick::Spades::PopupType;
using Triggers = Tarnwick::Actions::RankUpAnimationTriggers;

class NamedProfile final : public Tarnwick::Actions::IPlayerProfileName {
public:
    std::optional<std::string> name;
    std::optional<std::string> PlayerName() const override { return name; }
};

// The player's avatar is "Avatar.Fox"; nothing else is asked.
class FoxAvatar final : public Tarnwick::IAvatarManager {
public:
    DisplayDataPtr GetAvatar(AvatarType type) override {
        // A wrong type fails the running test but still returns the fox, so the action under test
        // goes on.
        EXPECT_EQ(type, AvatarType::Player);
        auto fox = std::make_shared<Tarnwick::GenericDisplayData>();
        fox->name = "Avatar.Fox";
        return fox;
    }
    std::vector<DisplayDataPtr> GetAllAvatars() override { return {}; }
    bool IsUnlocked(const std::string&) override { return true; }
    DisplayDataPtr RandomlyUnlockNewAvatar() override { return nullptr; }
    void SetAvatar(AvatarType, const std::string&) override {}
    std::int32_t GetNumLocked() override { return 0; }
    bool IsUnlockButtonEnabled() override { return false; }
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged) override { return {}; }
    void UnsubscribeAvatarChanged(Runtime::Subscription&) override {}
};

class LeagueActionsTest : public ::testing::Test, public ActionWorld {
protected:
    LeagueActionsTest() { services->AddService<Tarnwick::IAvatarManager>(std::make_shared<FoxAvatar>()); }
};

TEST_F(LeagueActionsTest, RegistersEveryNameInItsMapsWithTheSameObjectInBoth) {
    // Names in this list must lead to one object from both maps. Being listed does not promise
    // that both forms run: "WinStreakUnlocked" throws when fired plain.
    const std::vector<std::string> both{"OfflineLeagueTryBotProgress",  "OfflineLeagueAddPlayerScore",
                                        "PushLeaguePromotionPopup",     "StartOfflineLeagueOnboarding",
                                        "OfflineLeagueRankUpAnimation", "OfflineLeagueRankUpAnimationPrepare",
                                        "PlayerGamesByDayPromoteDay",   "PlayerGamesByDayIncrementToday",
                                        "LevelUpNotification",          "WinStreakUnlocked"};
    const std::vector<std::string> plainOnly{
        "ReplayRoundTriggered",         "OfflineLeagueHandleWinStreak", "DailyGoalComplete",
        "ResetPlayersPassedThisLeague", "TrackPlayersPassedThisLeague", "TrackPlayersPassedThisGame"};
    for (const auto& name : both) {
        ASSERT_TRUE(plain.contains(name)) << name;
        ASSERT_TRUE(awaitable.contains(name)) << name;
        // The maps hold different interfaces, so the plain pointer is cast across before the
        // addresses are compared; an action that is not awaitable would give null.
        EXPECT_EQ(dynamic_cast<Tarnwick::IAwaitableAction*>(plain.at(name).get()), awaitable.at(name).get()) << name;
    }
    for (const auto& name : plainOnly) {
        EXPECT_TRUE(plain.contains(name)) << name;
        EXPECT_FALSE(awaitable.contains(name)) << name;
    }
}

// The plain and the awaited score take different ways into the league: 30 lands in `scores` at
// once, 40 in `awaitedScores`, where the action stays open until the test releases it.
TEST_F(LeagueActionsTest, BotProgressAndPlayerScoreReachTheLeagueAndTheAwaitedScoreWaitsForIt) {
    Fire("OfflineLeagueTryBotProgress");
    auto progress = Await("OfflineLeagueTryBotProgress");
    EXPECT_TRUE(progress.IsCompleted());
    EXPECT_EQ(league->botProgressions, 2);

    Fire("OfflineLeagueAddPlayerScore", 30);
    EXPECT_EQ(league->scores, std::vector<std::int64_t>{30});
    auto scoring = Await("OfflineLeagueAddPlayerScore", 40);
    loop.RunFrames(2);
    EXPECT_EQ(league->awaitedScores, std::vector<std::int64_t>{40});
    EXPECT_FALSE(scoring.IsCompleted());
    league->scoreRelease.TrySetResult();
    loop.RunFrames(1);
    EXPECT_TRUE(scoring.IsCompletedSuccessfully());
}

// The content becomes "UnlockableType" and the name of the tier under "nextTier" becomes
// "LeagueTier". Both are written into the caller's context, where the test reads them back.
TEST_F(LeagueActionsTest, PromotionPopupNamesTheNextTierAndTheAwaitedFormEndsWhenItCloses) {
    auto context = MakeContext({{"nextTier", Tarnwick::OfflineLeagueTier{"Gold", 3, false, 0}}});
    auto showing = Await("PushLeaguePromotionPopup", 0, "LeaguePromotion", context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ASSERT_NE(Open(PopupType::PriorityPopup, "Popup.UniversalUnlockPopup"), nullptr);
    EXPECT_EQ(context->Get("UnlockableType"), Tarnwick::Value(std::string("LeaguePromotion")));
    EXPECT_EQ(context->Get("LeagueTier"), Tarnwick::Value(std::string("Gold")));
    EXPECT_FALSE(showing.IsCompleted());
    Close(PopupType::PriorityPopup, "Popup.UniversalUnlockPopup");
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
}

// Two ways to have no tier: a missing key logs an error, once for Fire and once for Await, while a
// value of another type (4) is passed over without a line, so the error count stays at 2.
TEST_F(LeagueActionsTest, PromotionPopupWithoutATierIsALoggedNoOpAndWithSomethingElseASilentOne) {
    auto missing = MakeContext({{"newRank", 2}});
    EXPECT_NO_THROW(Fire("PushLeaguePromotionPopup", 0, "LeaguePromotion", missing));
    auto awaited = Await("PushLeaguePromotionPopup", 0, "LeaguePromotion", missing);
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_EQ(debug->Find("error", "could not find data for key: 'nextTier' in: ").size(), 2u);

    auto notATier = MakeContext({{"nextTier", 4}});
    Fire("PushLeaguePromotionPopup", 0, "LeaguePromotion", notATier);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), nullptr);
    EXPECT_FALSE(missing->Contains("UnlockableType"));
    EXPECT_FALSE(notATier->Contains("UnlockableType"));
    EXPECT_EQ(debug->Errors().size(), 2u);
}

// The plain form stops after the unlock popup: closing it brings up no name popup and starts no
// league.
TEST_F(LeagueActionsTest, PlainOnboardingShowsOnlyTheUnlockPopupOnThePriorityLayer) {
    auto profile = std::make_shared<NamedProfile>();
    // A name is given so that a missing one cannot be the reason that no league starts.
    profile->name = "Ada";
    services->AddService<Tarnwick::Actions::IPlayerProfileName>(profile);
    auto context = MakeContext();
    Fire("StartOfflineLeagueOnboarding", 0, "OfflineLeague", context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_NE(Open(PopupType::PriorityPopup, "Popup.UniversalUnlockPopup"), nullptr);
    EXPECT_EQ(context->Get("UnlockableType"), Tarnwick::Value(std::string("OfflineLeague")));
    Close(PopupType::PriorityPopup, "Popup.UniversalUnlockPopup");
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::StandardPopup).Get(), nullptr);
    EXPECT_TRUE(league->started.empty());
}

// The awaited form shows the unlock popup on the standard layer, not the priority one, and goes on
// only as popups close: unlock, name, league start with the first score, leagues window.
TEST_F(LeagueActionsTest, AwaitedOnboardingRunsUnlockNameLeagueStartAndLeaguesWindowInTurn) {
    auto profile = std::make_shared<NamedProfile>();
    profile->name = "Ada";
    services->AddService<Tarnwick::Actions::IPlayerProfileName>(profile);
    auto onboarding = Await("StartOfflineLeagueOnboarding", 0, "OfflineLeague", MakeContext());
    loop.RunFrames(PopupTests::ShowFrames + 2);
    Close(PopupType::StandardPopup, "Popup.UniversalUnlockPopup");
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ASSERT_NE(Open(PopupType::StandardPopup, "Popup.UsernameSelection"), nullptr);
    EXPECT_TRUE(league->started.empty());
    Close(PopupType::StandardPopup, "Popup.UsernameSelection");
    loop.RunFrames(PopupTests::ShowFrames + 2);
    // The pair holds the profile's name and the name of the avatar that FoxAvatar returns. The
    // score checked next lands in `scores`, so the onboarding is not held by scoreRelease.
    EXPECT_EQ(league->started, (std::vector<std::pair<std::string, std::string>>{{"Ada", "Avatar.Fox"}}));
    // Without remote configuration the round's default points.
    EXPECT_EQ(league->scores, std::vector<std::int64_t>{10});
    ASSERT_NE(Open(PopupType::Window, "Popup.LeaguesPopup"), nullptr);
    EXPECT_FALSE(onboarding.IsCompleted());
    Close(PopupType::Window, "Popup.LeaguesPopup");
    EXPECT_TRUE(onboarding.IsCompletedSuccessfully());
}

// Both popups still come up and have to be closed. The lack of a name then ends the action in
// success with a warning, without a league start or a leagues window.
TEST_F(LeagueActionsTest, OnboardingWithoutAPlayerNameWarnsAndStartsNoLeague) {
    services->AddService<Tarnwick::Actions::IPlayerProfileName>(std::make_shared<Tarnwick::Actions::NoPlayerProfileName>());
    auto onboarding = Await("StartOfflineLeagueOnboarding", 0, "OfflineLeague", MakeContext());
    loop.RunFrames(PopupTests::ShowFrames + 2);
    Close(PopupType::StandardPopup, "Popup.UniversalUnlockPopup");
    loop.RunFrames(PopupTests::ShowFrames + 2);
    Close(PopupType::StandardPopup, "Popup.UsernameSelection");
    EXPECT_TRUE(onboarding.IsCompletedSuccessfully());
    EXPECT_TRUE(league->started.empty());
    EXPECT_EQ(
        debug->Find("warning", "no username found: . We will not show leagues popup and not start the league").size(),
        1u);
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::Window).Get(), nullptr);
}

// One rank change with its expected answer in `pending`. A smaller rank is better, so 5 to 3 means
// that two bots were passed.
struct TriggerCase {
    std::int32_t originalRank;
    std::int32_t newRank;
    Triggers triggers;
    bool gameOver;
    bool pending;
};

TEST_F(LeagueActionsTest, RankChangesQualifyByTheirTriggers) {
    // Largest value as the old rank for a player with no earlier one: from there to 9 the distance
    // is far above two, so it counts as one pass and as several.
    constexpr std::int32_t none = std::numeric_limits<std::int32_t>::max();
    // Read by the step from old to new rank. 5 to 4 passes one, too few for MultipleBotsPass; 5 to
    // 3 passes two. TopThree and PromoZone ask for crossing the line: 4 to 3 enters, while 6 to 4
    // stays outside and 3 to 2 was inside already. The GameOver kinds need the same step and also
    // a finished game.
    const std::vector<TriggerCase> cases{
        {5, 3, Triggers::SingleBotPass, false, true},
        {5, 3, Triggers::SingleBotPassGameOver, false, false},
        {5, 3, Triggers::SingleBotPassGameOver, true, true},
        {5, 5, Triggers::SingleBotPass, true, false},
        {5, 4, Triggers::MultipleBotsPass, false, false},
        {5, 3, Triggers::MultipleBotsPass, false, true},
        {6, 4, Triggers::TopThree, false, false},
        {4, 3, Triggers::TopThree, false, true},
        {4, 3, Triggers::PromoZone, false, true},
        {3, 2, Triggers::PromoZone, false, false},
        {4, 3, Triggers::PromoZoneGameOver, false, false},
        {4, 3, Triggers::PromoZoneGameOver, true, true},
        // Without a last-seen leaderboard any move to a rank counts as passing.
        {none, 9, Triggers::SingleBotPass, false, true},
        {none, 9, Triggers::MultipleBotsPass, false, true},
        {5, 3, Triggers::None, true, false},
    };
    Tarnwick::Actions::OfflineLeagueRankUpAnimationPrepare prepare(services);
    // ShouldTrigger takes the new rank first, the reverse of the order in TriggerCase; swapping
    // them would turn a climb into a fall. The last argument is 3 for each row, the rank at which
    // the PromoZone rows enter the zone.
    for (const auto& c : cases)
        EXPECT_EQ(prepare.ShouldTrigger(c.newRank, c.originalRank, c.triggers, c.gameOver, 3), c.pending)
            << c.originalRank << " -> " << c.newRank << " triggers " << static_cast<int>(c.triggers) << " game over "
            << c.gameOver;
}

// Each flag that is set here writes a line with its own result. The step from 5 to 3 passes two
// bots and enters the top three, so both lines say True.
TEST_F(LeagueActionsTest, TriggerLinesNameEachFamilyThatIsSetAndNoneLogsNothing) {
    Tarnwick::Actions::OfflineLeagueRankUpAnimationPrepare prepare(services);
    const auto both =
        static_cast<Triggers>(static_cast<int>(Triggers::SingleBotPass) | static_cast<int>(Triggers::TopThree));
    debug->Clear();
    prepare.ShouldTrigger(3, 5, both, false, 3);
    EXPECT_EQ(debug->Texts("log"), (std::vector<std::string>{"[OfflineLeagueRankUpAnimation] SingleBotPass: True",
                                                             "[OfflineLeagueRankUpAnimation] TopThree: True"}));
    debug->Clear();
    prepare.ShouldTrigger(3, 5, Triggers::None, false, 3);
    EXPECT_EQ(debug->Count(), 0u);
}

// 33 is both flags joined in one value; the space after the comma and the lower case do not
// matter. A number is taken as it is, and one unknown name voids the whole list, so PromoZone is
// lost along with it.
TEST_F(LeagueActionsTest, TriggersReadAsNamesInAnyCaseOrANumber) {
    using Prepare = Tarnwick::Actions::OfflineLeagueRankUpAnimationPrepare;
    EXPECT_EQ(static_cast<int>(Prepare::ParseTriggers("SingleBotPass, topthree")), 33);
    EXPECT_EQ(static_cast<int>(Prepare::ParseTriggers("12")), 12);
    EXPECT_EQ(Prepare::ParseTriggers("PromoZone,Bogus"), Triggers::None);
    EXPECT_EQ(Prepare::ParseTriggers(""), Triggers::None);
}

// The first call has a rank but no remote switch and does not log the missing-rank error; the
// second has no rank and logs it once. Neither may set the pending state, and the awaited form
// still ends in success.
TEST_F(LeagueActionsTest, PrepareWithoutTheRemoteSwitchOrANewRankLeavesNothingPending) {
    Fire("OfflineLeagueRankUpAnimationPrepare", 0, {}, MakeContext({{"newRank", 1}}));
    EXPECT_FALSE(Tarnwick::Actions::OfflineLeagueRankUpAnimation::NeedsToShow());
    auto preparing = Await("OfflineLeagueRankUpAnimationPrepare", 0, {}, MakeContext());
    EXPECT_TRUE(preparing.IsCompletedSuccessfully());
    EXPECT_FALSE(Tarnwick::Actions::OfflineLeagueRankUpAnimation::NeedsToShow());
    EXPECT_EQ(debug->Find("error", "newRank not found in the context").size(), 1u);
}

// The static flag decides, not the context: the second run reuses a context with "showAnimation"
// already true and opens nothing, because the first run used the flag up.
TEST_F(LeagueActionsTest, APendingRankUpOpensTheLeaguesWindowOnceWithTheAnimationFlag) {
    using Animation = Tarnwick::Actions::OfflineLeagueRankUpAnimation;
    auto idle = Await("OfflineLeagueRankUpAnimation");
    EXPECT_TRUE(idle.IsCompletedSuccessfully());

    Animation::SetNeedsToShow();
    // The same context may already carry the flag from an earlier row: it is written over, not refused.
    auto context = MakeContext({{"showAnimation", false}});
    auto showing = Await("OfflineLeagueRankUpAnimation", 0, {}, context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_FALSE(Animation::NeedsToShow());
    EXPECT_EQ(context->Get("showAnimation"), Tarnwick::Value(true));
    ASSERT_NE(Open(PopupType::Window, "Popup.LeaguesPopup"), nullptr);
    EXPECT_FALSE(showing.IsCompleted());
    Close(PopupType::Window, "Popup.LeaguesPopup");
    EXPECT_TRUE(showing.IsCompletedSuccessfully());

    Fire("OfflineLeagueRankUpAnimation", 0, {}, context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::Window).Get(), nullptr);

    // Plain, the window opens without the row waiting for it.
    Animation::SetNeedsToShow();
    Fire("OfflineLeagueRankUpAnimation", 0, {}, MakeContext());
    // Cleared within Fire, before a frame has run, so the same request cannot open the window
    // twice.
    EXPECT_FALSE(Animation::NeedsToShow());
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_NE(Open(PopupType::Window, "Popup.LeaguesPopup"), nullptr);
}

// One game end with the calls expected on the league. An empty logLevel means that the log is not
// checked.
struct StreakCase {
    std::string name;
    std::string content;
    ContextPtr context;
    int increments;
    int resets;
    int notifications;
    std::string logLevel;
    std::string logFragment;
};

ContextPtr SeatScores(std::vector<ContextPtr> seats, std::vector<Context::Entry> more = {}) {
    auto context = MakeContext({{"scoreContextBySeat", std::make_shared<Tarnwick::ContextArray>(std::move(seats))}});
    for (auto& entry : more) context->Set(entry.first, entry.second);
    return context;
}

// A replayed round leaves the streak alone in spite of its 5 points, and a closed league resets it
// and notifies. Otherwise the score counts: 3 adds to the streak and 0 ends it. Both "promoted"
// and "demoted" are false in the closed case, so it is their presence that matters. Missing score
// data leaves the streak as it was and is logged.
TEST_F(LeagueActionsTest, WinStreakAfterAGameFollowsTheContext) {
    league->resetOnNewLeague = true;
    const std::vector<StreakCase> cases{
        {"replayed round", "", SeatScores({MakeContext({{"scoreAdded", 5}})}, {{"replayRound", true}}), 0, 0, 0, "log",
         "replay round RV success: True, will not me modifying the win streak"},
        {"league closed", "", MakeContext({{"promoted", false}, {"demoted", false}}), 0, 1, 1, "", ""},
        {"scored", "", SeatScores({MakeContext({{"scoreAdded", 3}})}, {{"replayRound", false}}), 1, 0, 0, "", ""},
        {"did not score", "", SeatScores({MakeContext({{"scoreAdded", 0}})}), 0, 1, 0, "", ""},
        {"game over content", "GAMEOVER", SeatScores({MakeContext({{"scoreAdded", 3}})}), 0, 0, 0, "error",
         "could not find data for key: 'scoreContextBySeat' in: "},
        {"no seats key", "", MakeContext(), 0, 0, 0, "error", "could not find data for key: 'scoreContextBySeat'"},
        {"no seats", "", SeatScores({}), 0, 0, 0, "warning", ". Leaving win streak as is"},
        {"seat without score", "", SeatScores({MakeContext()}), 0, 0, 0, "warning",
         "could not find data for key: 'scoreAdded' in: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is set again after the reset, because the last part of this test counts on
        // ResetCounts to leave it off.
        league->ResetCounts();
        league->resetOnNewLeague = true;
        debug->Clear();
        EXPECT_NO_THROW(Fire("OfflineLeagueHandleWinStreak", 0, c.content, c.context));
        EXPECT_EQ(league->streakIncrements, c.increments);
        EXPECT_EQ(league->streakResets, c.resets);
        EXPECT_EQ(league->streakNotifications, c.notifications);
        if (!c.logLevel.empty()) {
            ASSERT_EQ(debug->Find(c.logLevel, c.logFragment).size(), 1u);
            EXPECT_EQ(debug->Find(c.logLevel, c.logFragment)[0].category, "OfflineLeague");
        }
    }
    // A league that keeps the streak across seasons goes on to the round's score.
    league->ResetCounts();
    // "promoted" is there, but the switch is off, so the 2 points add to the streak.
    Fire("OfflineLeagueHandleWinStreak", 0, "", SeatScores({MakeContext({{"scoreAdded", 2}})}, {{"promoted", true}}));
    EXPECT_EQ(league->streakIncrements, 1);
}

TEST_F(LeagueActionsTest, WinStreakPopupIsAwaitableOnly) {
    // The name is found in the plain map, as the registration test shows; it is the plain run
    // itself that throws.
    EXPECT_THROW(Fire("WinStreakUnlocked"), std::logic_error);
    auto showing = Await("WinStreakUnlocked");
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ASSERT_NE(Open(PopupType::StandardPopup, "Popup.WinStreakInfoPopup"), nullptr);
    EXPECT_FALSE(showing.IsCompleted());
    Close(PopupType::StandardPopup, "Popup.WinStreakInfoPopup");
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
}

TEST_F(LeagueActionsTest, PlayersPassedDailyGoalsAndFreeAdvertsKeepTheirStatistics) {
    // An old total, so that 2 at the end proves the reset; without it the sum would be 9.
    statistics->values["PlayersPassedThisLeague"] = 7;
    Fire("ResetPlayersPassedThisLeague");
    Fire("TrackPlayersPassedThisLeague", 0, {}, MakeContext({{"rankDelta", 2}}));
    Fire("TrackPlayersPassedThisGame", 0, {}, MakeContext({{"rankDelta", 3}}));
    Fire("TrackPlayersPassedThisGame", 0, {}, MakeContext());
    EXPECT_EQ(statistics->Get("PlayersPassedThisLeague"), 2);
    EXPECT_EQ(statistics->Get("PlayersPassedThisGame"), 3);
    ASSERT_EQ(debug->Find("error", "could not find key: rankDelta in data: ").size(), 1u);
    EXPECT_EQ(debug->Find("log", "incrementing stat: PlayersPassedThisGame by: 3").size(), 1u);

    Fire("DailyGoalComplete", 0, "winThreeGames");
    EXPECT_EQ(statistics->Get("DailyGoalsCompleted"), 1);
    ASSERT_EQ(debug->Find("log", "Condition met for daily goal: winThreeGames").size(), 1u);
    EXPECT_EQ(debug->Find("log", "Condition met for daily goal: winThreeGames")[0].category, "DailyGoals");

    // A negative count is taken as zero before the advert is added: -3 becomes 1, not -2. The next
    // call then adds as usual.
    statistics->values["freeAds"] = -3;
    Fire("ReplayRoundTriggered");
    EXPECT_EQ(statistics->Get("freeAds"), 1);
    Fire("ReplayRoundTriggered");
    EXPECT_EQ(statistics->Get("freeAds"), 2);
}

// The newest day comes first. Two games give {2, 0}; promoting moves them one place back, and one
// more game gives {1, 2}. Plain and awaited calls count alike.
TEST_F(LeagueActionsTest, GamesByDayStartsADayAndCountsTodaysGames) {
    Fire("PlayerGamesByDayIncrementToday");
    auto counting = Await("PlayerGamesByDayIncrementToday");
    EXPECT_TRUE(counting.IsCompletedSuccessfully());
    EXPECT_EQ(Tarnwick::PlayerProfileStatistics::GetGamesPlayedOverDays(2), (std::vector<std::int32_t>{2, 0}));
    auto promoting = Await("PlayerGamesByDayPromoteDay");
    EXPECT_TRUE(promoting.IsCompletedSuccessfully());
    Fire("PlayerGamesByDayIncrementToday");
    EXPECT_EQ(Tarnwick::PlayerProfileStatistics::GetGamesPlayedOverDays(2), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(LeagueActionsTest, LevelUpPostsTheLevelAndTheNextLimitPlainOrAwaited) {
    statistics->limits["experience"] = 1200;
    std::vector<ContextPtr> heard;
    Tarnwick::NotificationManager::AddObserver(
        "LevelUp", [&heard](const Tarnwick::NotificationPtr& n) { heard.push_back(n->data); });
    auto context = MakeContext();
    Fire("LevelUpNotification", 7, "LevelUp", context);
    ASSERT_EQ(heard.size(), 1u);
    // The observer gets the caller's own context, not a copy, so the two values written by the
    // action can be read from it.
    EXPECT_EQ(heard[0], context);
    EXPECT_EQ(context->Get("value"), Tarnwick::Value(std::int64_t{7}));
    EXPECT_EQ(context->Get("newLevelLimit"), Tarnwick::Value(std::int64_t{1200}));

    services->AddService<Tarnwick::IObjectiveSystem>(objectives);
    // Released before the post, so that the awaited action is not held up by the objectives.
    objectives->release.TrySetResult();
    auto posting = Await("LevelUpNotification", 8, "LevelUp", MakeContext());
    loop.RunFrames(1);
    EXPECT_TRUE(posting.IsCompletedSuccessfully());
    // The awaitable post reaches the awaitable side only.
    EXPECT_EQ(heard.size(), 1u);
    const auto events = objectives->Named("LevelUp");
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().awaitable);
    EXPECT_EQ(events.back().context->Get("value"), Tarnwick::Value(std::int64_t{8}));
}

}  // namespace
}  // namespace ActionWorldTests
