/*
 * Checks the interstitial strategy through the narrow gate interface, where asking and counting
 * are separate calls. Asking looks at the placement and the cooldown and leaves the store
 * untouched; counting applies the same checks, adds one to the stored attempts and tells whether
 * the frequency step is reached. The fixture puts an in-memory store and a manual clock in place
 * before it initializes the strategy, and restores the former ones afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/ads/IInterstitialGate.h"
#include "services/ads/InterstitialShowStrategy.h"
#include "tests/foundation/support/ScopedServices.h"

namespace {

using Tarnwick::Ads::FixedAdVariables;
using Tarnwick::Ads::InterstitialPlacements;
using Tarnwick::Ads::InterstitialShowStrategy;

// The strategy as the data tables' condition and the advert side reach it: asking counts nothing, and
// only an attempt made counts toward the frequency step.
class InterstitialGateTest : public ::testing::Test {
protected:
    InterstitialGateTest() {
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        // Cooldowns are chosen by day of use. A constant day keeps that choice out of these tests.
        strategy.SetSessionDaysSource([] { return 1; });
        // The lists travel as text. With one entry each, the cooldown is 60 seconds on every day
        // and the step is 3 attempts.
        variables.Set(std::string(InterstitialShowStrategy::PlacementVariable), std::string("OverRoundOver"))
            .Set(std::string(InterstitialShowStrategy::CooldownVariable), std::string("[60]"))
            .Set(std::string(InterstitialShowStrategy::FrequencyVariable), std::string("[3]"));
        strategy.Initialize(variables);
    }
    ~InterstitialGateTest() override {
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }
    // Reads the stored counter itself, so the check does not rely on the strategy's own account of
    // it.
    std::int32_t Attempts() const { return store->GetInt(InterstitialShowStrategy::CurrentAttemptsKey); }

    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock =
        std::make_shared<Runtime::ManualWallClock>(Runtime::DateTime(2026, 3, 1, Runtime::DateTimeKind::Utc));
    FixedAdVariables variables;
    InterstitialShowStrategy strategy;
    // Refers to the strategy above, so what is reported to one shows in the answers of the other.
    // It has to be declared after it.
    Tarnwick::Ads::IInterstitialGate& gate = strategy;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

TEST_F(InterstitialGateTest, AskingCountsNothingAndOnlyAttemptsReachTheFrequencyStep) {
    const auto overRoundOver = static_cast<std::int32_t>(InterstitialPlacements::OverRoundOver);
    const auto overGameOver = static_cast<std::int32_t>(InterstitialPlacements::OverGameOver);
    // Five questions are more than the step of 3, so any counting by them would show. Nothing has
    // been shown yet, so the cooldown does not block although the clock stands still.
    for (int asked = 0; asked < 5; ++asked) EXPECT_TRUE(gate.CanAttemptInterstitial(overRoundOver));
    EXPECT_FALSE(gate.CanAttemptInterstitial(overGameOver)) << "not an enabled placement";
    EXPECT_EQ(Attempts(), 0);

    EXPECT_FALSE(gate.CountInterstitialAttempt(overRoundOver));
    EXPECT_FALSE(gate.CountInterstitialAttempt(overRoundOver));
    EXPECT_TRUE(gate.CountInterstitialAttempt(overRoundOver)) << "the third attempt reaches the step of 3";
    EXPECT_FALSE(gate.CountInterstitialAttempt(overGameOver));
    EXPECT_EQ(Attempts(), 3) << "an attempt at a placement that is not enabled is not counted";

    // Starts the cooldown at the clock's present time. With no time passed both calls refuse, and
    // the counter stays at 3.
    strategy.InterstitialWasShown();
    EXPECT_FALSE(gate.CanAttemptInterstitial(overRoundOver)) << "cooling down";
    EXPECT_FALSE(gate.CountInterstitialAttempt(overRoundOver));
    EXPECT_EQ(Attempts(), 3);
    // 61 seconds, because the elapsed time must exceed the 60 and not merely equal it.
    clock->Advance(Runtime::TimeSpan::FromSeconds(61));
    EXPECT_TRUE(gate.CanAttemptInterstitial(overRoundOver));
}

}  // namespace
