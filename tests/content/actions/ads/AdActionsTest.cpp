/*
 * Checks the advert, banner, audio, version and attribution actions against fakes that write down
 * each call. Fire runs an action in its plain form and Await in its awaitable form. Interstitials
 * run over several frames of the loop, so their tests advance it and then read the recorded load
 * times, placements and counts. The attribution tests set the game count in the statistics and the
 * revenue in the preference store, then look at which events were sent. The store also remembers
 * sent events, which ties repeated calls together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/actions/ads/IAttributionManager.h"
#include "content/actions/ads/TrySendAttributionUaEvents.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/SystemInfoManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"
#include "services/ads/IAdDisplayManager.h"
#include "services/ads/IInterstitialGate.h"
#include "tests/content/actions/ActionWorld.h"
#include "ui/audio/AudioSystem.h"

namespace ActionWorldTests {
namespace {

// Interstitials that load only when told to; every call is written down with the game time it came at.
class FakeAdverts final : public Tarnwick::Ads::IAdDisplayManager {
public:
    // When false, a load uses up its whole timeout and reports failure; when true, it succeeds at
    // once.
    bool loads = false;
    bool watched = true;
    // The game time at which each load began, so its size is the number of attempts and the
    // differences are the time between them.
    std::vector<std::chrono::nanoseconds> loadWaits;
    std::vector<std::int32_t> shownPlacements;
    int backgroundLoads = 0;
    int successes = 0;
    std::vector<std::string> banner;

    // The start is noted before any waiting, so the recorded times mark the beginnings of
    // attempts. The action must ask for no loading widget.
    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override {
        EXPECT_FALSE(showLoadingWidget);
        loadWaits.push_back(Runtime::Time::Current().ScaledElapsed());
        if (loads) co_return true;
        // The timeout comes in ticks and is turned into whole milliseconds for the delay; a
        // fraction of a millisecond would be dropped.
        auto waiting =
            Runtime::Delay(std::chrono::milliseconds(timeout.Ticks() / Runtime::TimeSpan::TicksPerMillisecond));
        co_await waiting;
        co_return false;
    }
    Runtime::Task<bool> ShowInterstitial(std::int32_t placements) override {
        shownPlacements.push_back(placements);
        co_return watched;
    }
    // Counted apart from LoadInterstitialAndWait: this is the load the action starts after an
    // attempt, not the one it waits for.
    Runtime::Task<> LoadInterstitial(Runtime::CancellationToken) override {
        ++backgroundLoads;
        co_return;
    }
    void InterstitialAttemptSuccessful() override { ++successes; }
    // Keeps the create flag in the text, so a test can tell a banner that may be created from one
    // that is just shown again.
    void ShowBanner(bool shouldCreate, Runtime::CancellationToken) override {
        banner.push_back(shouldCreate ? "show+create" : "show");
    }
    void HideBanner(Runtime::CancellationToken) override { banner.push_back("hide"); }
};

class RecordingAttribution final : public Tarnwick::Actions::IAttributionManager {
public:
    std::vector<std::string> sent;
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override {
        // These events carry no parameters, so any that arrive fail the test that sent them.
        EXPECT_TRUE(parameters.empty());
        sent.push_back(eventName);
    }
};

class AdActionsTest : public ::testing::Test, public ActionWorld {
protected:
    AdActionsTest() {
        services->AddService<Tarnwick::Ads::IAdDisplayManager>(adverts);
        services->AddService<Tarnwick::Actions::IAttributionManager>(attribution);
    }

    // The placement value is what makes an advert possible: without this key the action ends
    // before loading anything. The same 16 is expected in the shown placements and in the gate's
    // counts.
    ContextPtr AtGameOver() { return MakeContext({{"InterstitialPlacements", 16}}); }

    std::shared_ptr<FakeAdverts> adverts = std::make_shared<FakeAdverts>();
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
};

// The plain-only names must be absent from the awaitable map. The two interstitial names must be
// in both, with the same object behind each entry.
TEST_F(AdActionsTest, RegistersEveryNameAndOnlyTheInterstitialOnesAsAwaitable) {
    for (const char* name : {"SetLocalRecommendedVersion", "EnableMusic", "EnableSFX", "BannerSwitchOff",
                             "BannerSwitchOn", "TrySendAttributionUaEvents"}) {
        EXPECT_TRUE(plain.contains(name)) << name;
        EXPECT_FALSE(awaitable.contains(name)) << name;
    }
    for (const char* name : {"ShowInterstitialAd", "InterstitialAdSuccess"}) {
        ASSERT_TRUE(plain.contains(name)) << name;
        EXPECT_EQ(dynamic_cast<Tarnwick::IAwaitableAction*>(plain.at(name).get()), awaitable.at(name).get()) << name;
    }
}

TEST_F(AdActionsTest, InterstitialThatNeverLoadsIsTriedValueTimesWithANewLoadAfterEach) {
    // With 10 ms per frame, three attempts of 250 ms take 750 ms or about 75 frames. The 90 frames
    // run below leave room for the frames lost between attempts.
    loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
    auto showing = Await("ShowInterstitialAd", 3, {}, AtGameOver());
    loop.RunFrames(90);
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
    ASSERT_EQ(adverts->loadWaits.size(), 3u);
    // One straight after the other: each attempt starts when the one before has used its 250 ms.
    const auto gap = adverts->loadWaits[2] - adverts->loadWaits[0];
    // From the first start to the third lie two full waits, 2 x 250 = 500 ms. The upper bound
    // allows four more frames of 10 ms.
    EXPECT_GE(gap, std::chrono::milliseconds(500));
    EXPECT_LE(gap, std::chrono::milliseconds(540));
    // One new load follows each of the three failed attempts, the last included.
    EXPECT_EQ(adverts->backgroundLoads, 3);
    EXPECT_TRUE(adverts->shownPlacements.empty());
}

// The value 3 is an upper limit: the first attempt succeeds, so one load wait and one showing are
// recorded. A new load is still started afterwards, so that count is 1 and not 0.
TEST_F(AdActionsTest, InterstitialShownAtTheFirstAttemptEndsTheAttempts) {
    adverts->loads = true;
    auto showing = Await("ShowInterstitialAd", 3, {}, AtGameOver());
    loop.RunFrames(2);
    EXPECT_TRUE(showing.IsCompletedSuccessfully());
    EXPECT_EQ(adverts->loadWaits.size(), 1u);
    EXPECT_EQ(adverts->shownPlacements, std::vector<std::int32_t>{16});
    EXPECT_EQ(adverts->backgroundLoads, 1);

    // Plain, the attempts run on their own.
    Fire("ShowInterstitialAd", 1, {}, AtGameOver());
    loop.RunFrames(2);
    EXPECT_EQ(adverts->shownPlacements.size(), 2u);
}

// The frequency gate is asked once per action, where the advert is tried: a "no" tries nothing.
TEST_F(AdActionsTest, TheFrequencyGateCountsEachActionOnceAndItsNoTriesNothing) {
    class CountingGate final : public Tarnwick::Ads::IInterstitialGate {
    public:
        bool CanAttemptInterstitial(std::int32_t) const override { return true; }
        // Returns the current answer after noting the call, so refused requests are counted as
        // well.
        bool CountInterstitialAttempt(std::int32_t placements) override {
            counted.push_back(placements);
            return show;
        }
        std::vector<std::int32_t> counted;
        bool show = false;
    };
    auto gate = std::make_shared<CountingGate>();
    // Other tests run without a gate and still show adverts, so this service is optional to the
    // action.
    services->AddService<Tarnwick::Ads::IInterstitialGate>(gate);
    adverts->loads = true;
    auto refused = Await("ShowInterstitialAd", 3, {}, AtGameOver());
    loop.RunFrames(2);
    EXPECT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_TRUE(adverts->loadWaits.empty()) << "below the frequency step nothing is loaded or shown";
    // The same gate now agrees. The count reaches two over both actions although each allowed
    // three attempts, and the one advert shown belongs to the second action.
    gate->show = true;
    auto shown = Await("ShowInterstitialAd", 3, {}, AtGameOver());
    loop.RunFrames(2);
    EXPECT_EQ(adverts->shownPlacements, std::vector<std::int32_t>{16});
    EXPECT_EQ(gate->counted, (std::vector<std::int32_t>{16, 16})) << "one count per action, not per attempt";
}

// A missing placement, a value of 0 and a negative value all end the action before any frame is
// run. They count as ordinary cases, so nothing at all is logged.
TEST_F(AdActionsTest, NoPlacementOrNoAttemptMeansNoAdvert) {
    adverts->loads = true;
    auto withoutPlacement = Await("ShowInterstitialAd", 3, {}, MakeContext());
    auto withoutAttempts = Await("ShowInterstitialAd", 0, {}, AtGameOver());
    auto negative = Await("ShowInterstitialAd", -2, {}, AtGameOver());
    EXPECT_TRUE(withoutPlacement.IsCompletedSuccessfully());
    EXPECT_TRUE(withoutAttempts.IsCompletedSuccessfully());
    EXPECT_TRUE(negative.IsCompletedSuccessfully());
    EXPECT_TRUE(adverts->loadWaits.empty());
    EXPECT_EQ(debug->Count(), 0u);
}

// The success action is run once in each form, and both calls must reach the manager, which gives
// the 2. Switching the banner on asks for it to be created if need be.
TEST_F(AdActionsTest, SuccessAndBannerSwitchesReachTheAdManager) {
    Fire("InterstitialAdSuccess");
    auto success = Await("InterstitialAdSuccess");
    EXPECT_TRUE(success.IsCompletedSuccessfully());
    EXPECT_EQ(adverts->successes, 2);
    Fire("BannerSwitchOn");
    Fire("BannerSwitchOff");
    EXPECT_EQ(adverts->banner, (std::vector<std::string>{"show+create", "hide"}));
}

// Values above zero switch on; zero and below switch off. The cases alternate between on and off,
// so each call has to change the state left by the one before.
TEST_F(AdActionsTest, AudioSwitchesFollowTheSignOfTheValueWithoutStoringTheChoice) {
    auto& audio = Runtime::GameObject::Create("AudioSystem").AddComponent<Tarnwick::Spades::AudioSystem>();
    loop.RunFrames(1);
    struct Case {
        std::int64_t value;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{5, true}, Case{-1, false}}) {
        Fire("EnableMusic", c.value);
        Fire("EnableSFX", c.value);
        EXPECT_EQ(audio.MusicEnabled(), c.on) << c.value;
        EXPECT_EQ(audio.SfxEnabled(), c.on) << c.value;
    }
    // A frame passes before the store is read, so a write made during that frame would be noticed
    // too.
    loop.RunFrames(1);
    EXPECT_FALSE(store->HasKey(Tarnwick::Spades::AudioSystem::MusicEnabledPrefsKey));
    EXPECT_FALSE(store->HasKey(Tarnwick::Spades::AudioSystem::SfxEnabledPrefsKey));
}

// No audio object is created here, and the exception must reach the caller and not be turned into
// a log entry.
TEST_F(AdActionsTest, AudioSwitchWithoutAnAudioSystemIsAnError) {
    EXPECT_THROW(Fire("EnableMusic", 1), std::logic_error);
}

TEST_F(AdActionsTest, RecommendedVersionWithoutRemoteConfigurationIsTheAppsOwn) {
    Fire("SetLocalRecommendedVersion", 0, "game.recommendedVersion");
    // The store is read directly below, so pending preferences are saved to it first. The value is
    // stored as "recommendedVersion", without the "game." that the content has in front.
    Tarnwick::PrefsManager::InternalSave();
    EXPECT_EQ(store->GetString("recommendedVersion", "unset"),
              Tarnwick::SystemInfoManager::BundleVersion().value_or(std::string()));
}

// The two inputs of one call and the events expected from it; an empty list means nothing may be
// sent.
struct AttributionCase {
    std::int64_t games;
    float revenue;
    std::vector<std::string> sent;
};

// Both conditions must hold. At 4 games 0.75 is enough and 0.74 is not, so the limit itself
// counts. At 3, 5 and 6 games even a revenue of 100 sends nothing, as those counts have no event.
TEST_F(AdActionsTest, AttributionEventAtItsGameCountOnceTheRevenueIsThere) {
    const std::vector<AttributionCase> cases{
        {4, 0.75f, {"ua_model001_Min"}},
        {4, 0.74f, {}},
        {5, 100.0f, {}},
        {6, 100.0f, {}},
        {7, 1.0f, {"ua_model001_Low"}},
        {8, 1.2499f, {}},
        {9, 1.5f, {"ua_model001_High"}},
        {10, 2.0f, {"ua_model001_Max"}},
        {3, 100.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games, revenue " + std::to_string(c.revenue));
        // Clears the record of sent events as well as the revenue, so no case is held back by an
        // earlier one. It has to come before SetFloat, which would otherwise be wiped.
        store->DeleteAll();
        attribution->sent.clear();
        statistics->values["lifetimeGameCount"] = c.games;
        store->SetFloat("LifetimeAdRevenue", c.revenue);
        Fire("TrySendAttributionUaEvents");
        EXPECT_EQ(attribution->sent, c.sent);
    }
    // The log is kept over all cases, and just the last event matches this text. The revenue 2.0
    // is written as 2, without decimals.
    EXPECT_EQ(debug->Find("log", "Sent event: ua_model001_Max to Attribution with revenue of: 2 and game count of: 10")
                  .size(),
              1u);
}

// The second call sends nothing although count and revenue still fit. A newly built action stays
// silent too, so the record must lie in the stored data and not in the object.
TEST_F(AdActionsTest, AttributionEventGoesOutOncePerInstall) {
    statistics->values["lifetimeGameCount"] = 4;
    store->SetFloat("LifetimeAdRevenue", 3.0f);
    Fire("TrySendAttributionUaEvents");
    Fire("TrySendAttributionUaEvents");
    // A restart: a new library over the same stored data.
    Tarnwick::Actions::TrySendAttributionUaEvents afterRestart(services);
    afterRestart.Execute(0, {}, nullptr);
    EXPECT_EQ(attribution->sent, std::vector<std::string>{"ua_model001_Min"});

    // Each step is its own event: the next count still sends.
    statistics->values["lifetimeGameCount"] = 7;
    Fire("TrySendAttributionUaEvents");
    EXPECT_EQ(attribution->sent, (std::vector<std::string>{"ua_model001_Min", "ua_model001_Low"}));
}

// The count and revenue are right for the event, but this container offers statistics and no
// attribution manager, so the call throws. The event may be recorded as sent only after the send
// has worked; recorded earlier, it would be lost for this install.
TEST_F(AdActionsTest, AttributionThatCouldNotBeSentIsTriedAgain) {
    statistics->values["lifetimeGameCount"] = 4;
    store->SetFloat("LifetimeAdRevenue", 1.0f);
    auto failing = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    failing->AddService<Tarnwick::IStatistics>(statistics);
    Tarnwick::Actions::TrySendAttributionUaEvents withoutSdk(failing);
    EXPECT_ANY_THROW(withoutSdk.Execute(0, {}, nullptr));
    EXPECT_FALSE(Tarnwick::Actions::TrySendAttributionUaEvents::WasSent("ua_model001_Min"));
}

}  // namespace
}  // namespace ActionWorldTests
