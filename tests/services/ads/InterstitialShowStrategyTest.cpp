/*
 * Pins down when the interstitial strategy says yes: the placement is enabled, the cooldown for
 * the day of use has passed, and the stored attempt counter has reached the current frequency
 * step. Unlike a plain question, ShouldShowInterstitial also counts, once placement and cooldown
 * have let it through. Two separate reports drive the rest: InterstitialWasShown starts the
 * cooldown, while InterstitialAttemptSuccessful resets the counter and moves to the next step. The
 * tests set the lists as text, move a manual clock and read the counters from an in-memory store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/ads/InterstitialShowStrategy.h"
#include "tests/foundation/support/ScopedServices.h"

namespace {

using Tarnwick::Ads::FixedAdVariables;
using Tarnwick::Ads::InterstitialConfigManager;
using Tarnwick::Ads::InterstitialPlacementExtensions;
using Tarnwick::Ads::InterstitialPlacements;
using Tarnwick::Ads::InterstitialShowStrategy;
using P = InterstitialPlacements;

class InterstitialShowStrategyTest : public ::testing::Test {
protected:
    // The strategy is not initialized here, because some tests first fill the variables or the
    // store. The day source reads sessionDays at each call, so a test may change the day after
    // Start.
    InterstitialShowStrategyTest() {
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        strategy.SetSessionDaysSource([this] { return sessionDays; });
    }
    ~InterstitialShowStrategyTest() override {
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }
    // The default step of 1 makes the frequency gate pass at the first counted check, which leaves
    // placement and cooldown to decide. May be called again: the new texts replace the old ones
    // and the strategy is initialized afresh.
    void Start(const std::string& placement, const std::string& cooldown, const std::string& frequency = "[1]") {
        variables.Set(std::string(InterstitialShowStrategy::PlacementVariable), placement)
            .Set(std::string(InterstitialShowStrategy::CooldownVariable), cooldown)
            .Set(std::string(InterstitialShowStrategy::FrequencyVariable), frequency);
        strategy.Initialize(variables);
    }
    std::int32_t Attempts() const { return store->GetInt(InterstitialShowStrategy::CurrentAttemptsKey); }

    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock =
        std::make_shared<Runtime::ManualWallClock>(Runtime::DateTime(2026, 3, 1, Runtime::DateTimeKind::Utc));
    FixedAdVariables variables;
    InterstitialShowStrategy strategy;
    int sessionDays = 1;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

TEST(InterstitialPlacementsText, ParsesNamesInAnyCaseOrANumber) {
    EXPECT_EQ(InterstitialPlacementExtensions::Parse("overRoundOver, OVERGAMEOVER"), P::OverRoundOver | P::OverGameOver);
    EXPECT_EQ(InterstitialPlacementExtensions::Parse("All"), P::All);
    // -1 has every bit set and stands for all placements.
    EXPECT_EQ(InterstitialPlacementExtensions::Parse("-1"), P::All);
    // 24 is the two flags combined, so a number is read as a bit set and not as an index.
    EXPECT_EQ(InterstitialPlacementExtensions::Parse("24"), P::OverRoundOver | P::OverGameOver);
    // One unknown name voids the whole text; the valid name beside it is not kept.
    EXPECT_EQ(InterstitialPlacementExtensions::Parse("OverGameOver,Sometimes"), std::nullopt);
    // Empty text is a failed parse, which differs from a valid result of None.
    EXPECT_EQ(InterstitialPlacementExtensions::Parse(""), std::nullopt);
    EXPECT_TRUE(InterstitialPlacementExtensions::Contains(P::All, P::ActionBarNewGame));
    // None is contained in nothing. A bare mask comparison would say true here, since no bits are
    // asked for.
    EXPECT_FALSE(InterstitialPlacementExtensions::Contains(P::OverGameOver, P::None));
}

TEST_F(InterstitialShowStrategyTest, WithoutRemoteValuesNoPlacementIsEnabledAndNothingIsCounted) {
    strategy.Initialize(variables);
    EXPECT_EQ(strategy.EnabledPlacements(), P::None);
    EXPECT_FALSE(strategy.ShouldShowInterstitial(P::All));
    // The key itself is absent, which says more than a counter of 0: the refused check wrote
    // nothing.
    EXPECT_FALSE(store->HasKey(InterstitialShowStrategy::CurrentAttemptsKey));
}

TEST_F(InterstitialShowStrategyTest, TheSwitchesOnlyAddPlacements) {
    // The new-game switch works without any placement text.
    variables.Set(std::string(InterstitialShowStrategy::NewGameVariable), true);
    strategy.Initialize(variables);
    EXPECT_EQ(strategy.EnabledPlacements(), P::ActionBarNewGame);
    // The new-game switch is still set in these variables, so the second Initialize joins the
    // parsed placement with all three switches.
    variables.Set(std::string(InterstitialShowStrategy::PlacementVariable), std::string("OverGameOver"))
        .Set(std::string(InterstitialShowStrategy::OnboardingVariable), true)
        .Set(std::string(InterstitialShowStrategy::DailyCalendarVariable), true);
    strategy.Initialize(variables);
    EXPECT_EQ(strategy.EnabledPlacements(),
              P::OverGameOver | P::ActionBarNewGame | P::DailyCalendarOnboarding | P::DailyCalendar);
    EXPECT_FALSE(strategy.ShouldShowInterstitial(P::OverRoundOver));
    EXPECT_EQ(Attempts(), 0) << "a disabled placement counts nothing";
}

struct CooldownCase {
    int day;
    double elapsedSeconds;
    bool passes;
    // GoogleTest finds this by argument-dependent lookup and prints the day and seconds of a
    // failing case instead of its raw bytes.
    friend void PrintTo(const CooldownCase& c, std::ostream* os) {
        *os << "day " << c.day << ", " << c.elapsedSeconds << " s";
    }
};

class InterstitialCooldownTest : public InterstitialShowStrategyTest,
                                 public ::testing::WithParamInterface<CooldownCase> {};

// Cooldown list [0, 60, 120]: the entry of the day of use, the last one for every later day; the
// elapsed time must be strictly greater.
TEST_P(InterstitialCooldownTest, TheCooldownOfTheDayOfUseMustHavePassed) {
    const auto& c = GetParam();
    Start("All", "[0, 60, 120]");
    // Without this report there would be no cooldown to wait for, and every case would pass.
    strategy.InterstitialWasShown();
    // Changed after Start and after the show, so the cooldown has to be picked by the day at the
    // time of the check.
    sessionDays = c.day;
    clock->Advance(Runtime::TimeSpan::FromSeconds(c.elapsedSeconds));
    EXPECT_EQ(strategy.ShouldShowInterstitial(P::OverGameOver), c.passes);
    // The counter starts at 0 and a single check is made, so a blocked check must leave 0 and a
    // passing one 1.
    EXPECT_EQ(Attempts(), c.passes ? 1 : 0) << "only a check past the cooldown counts";
}

// The edges matter most. Day 1 has a cooldown of 0 and still refuses at 0.0 seconds, and day 3
// refuses at exactly 120.0 but passes at 120.1. Day 9 lies past the list and uses 120 as well. Day
// 0 takes the first entry, since 0.5 seconds would not get past 60.
INSTANTIATE_TEST_SUITE_P(Days, InterstitialCooldownTest,
                         ::testing::Values(CooldownCase{1, 0.001, true}, CooldownCase{1, 0.0, false},
                                           CooldownCase{2, 59.9, false}, CooldownCase{2, 60.5, true},
                                           CooldownCase{3, 119.0, false}, CooldownCase{3, 120.0, false},
                                           CooldownCase{3, 120.1, true}, CooldownCase{9, 120.0, false},
                                           CooldownCase{9, 121.0, true}, CooldownCase{0, 0.5, true}));

// The cooldown runs from the last reported show. With none reported to this strategy, even an
// hour's cooldown does not block, though the clock has not moved.
TEST_F(InterstitialShowStrategyTest, TheFirstCheckAfterALaunchPassesAnyCooldown) {
    Start("All", "[3600]");
    EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver));
}

TEST_F(InterstitialShowStrategyTest, AnInterstitialEndedUnwatchedLeavesTheCooldownAlone) {
    // The clock stands still between the two checks, so the second could not pass if the first
    // true answer had started the 60 seconds.
    Start("All", "[60]");
    EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver));
    // Not reported as shown: the next check passes at once.
    EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver));
}

// The frequency list [3, 2]: true at the third check; after a success at every second check.
TEST_F(InterstitialShowStrategyTest, TheFrequencyListPacesTheAttemptsAndMovesOnOnlyAtASuccess) {
    Start("All", "[0]", "[3, 2]");
    std::vector<bool> answers;
    auto check = [&] { answers.push_back(strategy.ShouldShowInterstitial(P::BeforeRoundOver)); };
    clock->Advance(Runtime::TimeSpan::FromSeconds(1));
    // The counter runs 1, 2, 3, 4 against a step of 3. It must reach the step, not equal it, so
    // the fourth check is true as well.
    for (int i = 0; i < 4; ++i) check();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true})) << "a true answer does not reset the counter";
    // Puts the counter back to 0 and moves to the second entry, so the two checks that follow
    // count 1 and 2 against a step of 2.
    strategy.InterstitialAttemptSuccessful();
    EXPECT_EQ(Attempts(), 0);
    answers.clear();
    for (int i = 0; i < 2; ++i) check();
    strategy.InterstitialAttemptSuccessful();  // index 2, clamped back to 1 at the next check
    // The clamped index keeps the step at 2: the counts 1, 2, 3 give false, true, true.
    for (int i = 0; i < 3; ++i) check();
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true, true}));
    EXPECT_EQ(store->GetInt(InterstitialShowStrategy::FrequencyIndexKey), 1);
}

TEST_F(InterstitialShowStrategyTest, AStoredIndexBeyondTheListIsClampedAndStored) {
    // Index 7 in a list of two becomes 1, whose step of 1 lets the first check through. Falling
    // back to index 0 would give a step of 5 and a false answer. The corrected index is written
    // back to the store.
    store->SetInt(InterstitialShowStrategy::FrequencyIndexKey, 7);
    Start("All", "[0]", "[5, 1]");
    clock->Advance(Runtime::TimeSpan::FromSeconds(1));
    EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver));
    EXPECT_EQ(store->GetInt(InterstitialShowStrategy::FrequencyIndexKey), 1);
}

// Empty lists, or text that is not a list, set no gate: they neither crash nor store index -1.
TEST_F(InterstitialShowStrategyTest, AnEmptyOrUnreadableListIsNoGate) {
    for (const char* list : {"[]", "", "not json"}) {
        // Each text starts from an empty store, so the count of 2 below belongs to this round
        // alone.
        store->DeleteAll();
        Start("All", list, list);
        EXPECT_TRUE(strategy.CooldownList().empty());
        EXPECT_TRUE(strategy.FrequencyList().empty());
        // Makes the check strict: even a cooldown of 0 refuses when no time has passed, so a true
        // answer right after a show means that no cooldown was applied at all.
        strategy.InterstitialWasShown();
        EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver)) << list;
        EXPECT_TRUE(strategy.ShouldShowInterstitial(P::OverGameOver)) << list;
        EXPECT_GE(store->GetInt(InterstitialShowStrategy::FrequencyIndexKey), 0) << list;
        // Checks are still counted when there is no step to reach.
        EXPECT_EQ(Attempts(), 2) << list;
    }
}

TEST_F(InterstitialShowStrategyTest, TheDailyDealKeepsItsOwnCounter) {
    Start("All", "[0]", "[2]");
    // These variables hold the strategy's frequency list but none under the daily deal's own name,
    // so nothing paces it: all three attempts are allowed, and each is counted.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(InterstitialConfigManager::CanAttemptDailyDeal(variables));
    EXPECT_EQ(store->GetInt(InterstitialConfigManager::currentAttemptsDailyDealKey), 3);
    EXPECT_EQ(Attempts(), 0);
    FixedAdVariables paced;
    paced.Set(std::string(InterstitialConfigManager::FrequencyVariable), std::string("[2]"));
    // The success resets the daily deal's counter. The next two attempts count 1 and 2 against the
    // step of 2, giving false and then true; carried on from 3, the first would already have
    // passed.
    InterstitialConfigManager::AttemptSuccessfulDailyDeal();
    EXPECT_FALSE(InterstitialConfigManager::CanAttemptDailyDeal(paced));
    EXPECT_TRUE(InterstitialConfigManager::CanAttemptDailyDeal(paced));
}

}  // namespace
