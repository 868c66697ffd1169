/*
 * Drives the advert manager over a simulated network, frame by frame, and checks its answers, its
 * posts and what it stores. AdsWorld supplies the shared pieces, such as the network, store,
 * statistics, clock and frame loop, and AdManagerTest builds a manager over them. A test sets the
 * network's outcome before the request it should affect. Showing an advert needs readiness first
 * and a loaded advert second, and both arrive only while the loop runs. Frames count as time at 60
 * per second, while the interstitial cooldown follows the separate clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "services/ads/AdManager.h"
#include "services/ads/AdRevenueTotal.h"
#include "services/ads/IAdManager.h"
#include "services/ads/InterstitialShowStrategy.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/MetricsManager.h"
#include "runtime/io/DataFolders.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

using Tarnwick::Ads::AdManager;
using Tarnwick::Ads::AdRevenueTotal;
using Tarnwick::Ads::IAdManager;
using Tarnwick::Ads::InterstitialPlacements;
using Tarnwick::Ads::InterstitialShowStrategy;
using Sdk = Tarnwick::Ads::StandInMediationSdk;

// Fills the manager's banner slot and counts initialisations. It reports itself active from the
// start, even before Initialize has run.
class NoBannerStrategy final : public Tarnwick::Ads::IAdStrategy {
public:
    void Initialize() override { ++initialized; }
    bool IsActive() const override { return true; }
    int initialized = 0;
};

// The manager over the stand-in network, as the launch builds it.
class AdManagerTest : public ::testing::Test, public AdsTest::AdsWorld {
protected:
    std::unique_ptr<AdManager> MakeManager() {
        auto& provider = MakeProvider();
        providerObject = &provider.GetGameObject();
        // The provider is a component that belongs to its game object, so the shared pointer gets
        // an empty deleter; deleting it here as well would free it twice.
        auto manager = std::make_unique<AdManager>(std::shared_ptr<Tarnwick::Ads::IAdProvider>(&provider, [](auto*) {}),
                                                   banner, interstitials, debug);
        manager->SetUi(ui);
        return manager;
    }
    // Builds and initialises the manager and runs until it is ready with both adverts loaded.
    std::unique_ptr<AdManager> StartManager() {
        auto manager = MakeManager();
        manager->Initialize().Forget();
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // method has to hand back a manager. After a failure the calling test therefore runs on.
        EXPECT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady() && manager->IsInterstitialReady(); }, 120));
        return manager;
    }
    // Plays one rewarded video with the given outcome to its end.
    bool WatchRewarded(AdManager& manager, Sdk::ShowOutcome outcome) {
        // Needs a video already loaded, as after StartManager. The two frames at the end bring in
        // the next one, so calls can follow one another directly.
        sdk->SetShowOutcome(Tarnwick::Ads::MediationAdProvider::Settings{}.rewardedAdUnitId, outcome);
        auto show = manager.ShowRewardedVideo();
        EXPECT_TRUE(loop.RunUntil([&] { return show.IsCompleted(); }, 120));
        loop.RunFrames(2);  // the next video loads
        return show.Result();
    }

    std::shared_ptr<NoBannerStrategy> banner = std::make_shared<NoBannerStrategy>();
    std::shared_ptr<InterstitialShowStrategy> interstitials = std::make_shared<InterstitialShowStrategy>();
    std::shared_ptr<AdsTest::RecordingAdUi> ui = std::make_shared<AdsTest::RecordingAdUi>();
    Runtime::GameObject* providerObject = nullptr;
    const std::string rewardedUnit = Tarnwick::Ads::MediationAdProvider::Settings{}.rewardedAdUnitId;
    const std::string interstitialUnit = Tarnwick::Ads::MediationAdProvider::Settings{}.interstitialAdUnitId;
};

TEST_F(AdManagerTest, BeforeReadinessNothingIsReadyAndAShowFailsFast) {
    auto manager = MakeManager();
    manager->Initialize().Forget();
    // No frame has run yet, so the banner strategy is initialised inside the Initialize call
    // itself, without waiting for the network.
    EXPECT_EQ(banner->initialized, 1);
    EXPECT_FALSE(manager->IsReady());
    EXPECT_FALSE(manager->IsInterstitialReady());
    auto show = manager->ShowInterstitial(InterstitialPlacements::OverGameOver);
    // No frame runs between the request and this check, so the refusal must come at once instead
    // of waiting for readiness.
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_FALSE(show.Result());
    EXPECT_EQ(debug->Find("warning", "Requested to ShowInterstitial when there is no interstitial ready").size(), 1u);
    EXPECT_EQ(Posts("InterstitialAdCompleted"), 0);

    auto ready = manager->WaitUntilReady();
    ASSERT_TRUE(loop.RunUntil([&] { return ready.IsCompleted(); }, 120));
    loop.RunFrames(2);
    // A count of 1 also shows that the refused show did not add a request of its own.
    EXPECT_EQ(sdk->LoadRequests(interstitialUnit), 1) << "pre-loaded at launch";
    EXPECT_EQ(sdk->LoadRequests(rewardedUnit), 1);
}

TEST_F(AdManagerTest, ReadinessNeverHangsWhenTheNetworkNeverAnswers) {
    sdk->SetInitOutcome(Sdk::InitOutcome::NeverAnswer);
    auto manager = MakeManager();
    manager->Initialize().Forget();
    auto ready = manager->WaitUntilReady();
    // Runs one second past the provider's own limit, at 60 frames a second. Giving up still ends
    // the wait as a success, so readiness alone does not mean that adverts can be had: the load
    // that follows answers false.
    ASSERT_TRUE(loop.RunUntil([&] { return ready.IsCompleted(); },
                              (Tarnwick::Ads::MediationAdProvider::InitializationLimitSeconds + 1) * 60));
    EXPECT_TRUE(ready.IsCompletedSuccessfully());
    auto load = manager->LoadRewardedVideoAndWait(Runtime::TimeSpan::FromMilliseconds(250), true);
    ASSERT_TRUE(loop.RunUntil([&] { return load.IsCompleted(); }, 60));
    EXPECT_FALSE(load.Result());
}

// One row of the load test: what the network does, whether an advert is there beforehand, and the
// expected answer and number of widget shows. PrintTo makes gtest print the row's name in a
// failure instead of its raw bytes.
struct LoadCase {
    const char* name;
    Sdk::InitOutcome init;
    Sdk::LoadOutcome load;
    bool alreadyLoaded;
    bool loaded;
    int widgetShows;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class AdManagerLoadTest : public AdManagerTest, public ::testing::WithParamInterface<LoadCase> {};

// One limit covers readiness and the advert; a limit passed while still waiting for readiness answers
// false like any other miss instead of ending cancelled.
TEST_P(AdManagerLoadTest, LoadAndWaitAnswersWithinItsLimit) {
    const auto& c = GetParam();
    sdk->SetInitOutcome(c.init);
    // Two loads are steered separately: this outcome is for the pre-load at launch, and the one
    // set after readiness is for the request made by the waiting call.
    sdk->SetLoadOutcome(rewardedUnit, c.alreadyLoaded ? Sdk::LoadOutcome::Fill : c.load);
    auto manager = MakeManager();
    manager->Initialize().Forget();
    if (c.init == Sdk::InitOutcome::Succeed) {
        ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
        loop.RunFrames(2);
    }
    sdk->SetLoadOutcome(rewardedUnit, c.load);
    const int requestsBefore = sdk->LoadRequests(rewardedUnit);
    IAdManager& ads = *manager;
    auto load = ads.LoadRewardedVideoAndWait(Runtime::TimeSpan::FromMilliseconds(250), true);
    // At 60 frames a second 250 ms is 15 frames. After 14 a missing advert must still be waited
    // for, and 5 more must be enough to end the wait.
    loop.RunFrames(14);  // 233 ms
    if (!c.alreadyLoaded) {
        EXPECT_FALSE(load.IsCompleted()) << "ended before its limit";
    }
    ASSERT_TRUE(loop.RunUntil([&] { return load.IsCompleted(); }, 5));
    EXPECT_TRUE(load.IsCompletedSuccessfully()) << "never cancelled";
    EXPECT_EQ(load.Result(), c.loaded);
    EXPECT_EQ(ui->widgetShows, c.widgetShows);
    // Each show of the widget needs its hide, also when the wait ends on the limit; otherwise it
    // would stay on screen.
    EXPECT_EQ(ui->widgetHides, c.widgetShows);
    if (c.init == Sdk::InitOutcome::Succeed) {
        EXPECT_EQ(sdk->LoadRequests(rewardedUnit), requestsBefore + 1) << "asks once more, even when loaded";
    }
}

// gtest appends the returned name to the test's name, so each row needs a unique one.
// NotReadyInTime has a network that would fill, so its false answer comes from missing readiness
// alone, and the widget does not appear during that part of the wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerLoadTest,
    ::testing::Values(LoadCase{"AlreadyLoaded", Sdk::InitOutcome::Succeed, Sdk::LoadOutcome::Fill, true, true, 0},
                      LoadCase{"NoFill", Sdk::InitOutcome::Succeed, Sdk::LoadOutcome::Fail, false, false, 1},
                      LoadCase{"NoAnswer", Sdk::InitOutcome::Succeed, Sdk::LoadOutcome::NeverAnswer, false, false, 1},
                      LoadCase{"NotReadyInTime", Sdk::InitOutcome::NeverAnswer, Sdk::LoadOutcome::Fill, false, false, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AdManagerTest, AFillThatArrivesWhileWaitingAnswersTrueAndHidesTheWidget) {
    // The pre-load is left unanswered so that no interstitial is there when the wait starts. The
    // next request then fills after 5 frames. The wait has 30 frames to finish, half of its 1 s
    // limit, so it must end on the fill and not on the limit.
    sdk->SetLoadOutcome(interstitialUnit, Sdk::LoadOutcome::NeverAnswer);
    auto manager = MakeManager();
    manager->Initialize().Forget();
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
    sdk->SetLoadOutcome(interstitialUnit, Sdk::LoadOutcome::Fill);
    sdk->SetAnswerFrames(5);
    auto load = manager->LoadInterstitialAndWait(Runtime::TimeSpan::FromSeconds(1), true);
    ASSERT_TRUE(loop.RunUntil([&] { return load.IsCompleted(); }, 30));
    EXPECT_TRUE(load.Result());
    EXPECT_EQ(ui->widgetShows, 1);
    EXPECT_EQ(ui->widgetHides, 1);
}

struct RewardedCase {
    const char* name;
    Sdk::ShowOutcome outcome;
    bool earned;
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
};

class AdManagerRewardedTest : public AdManagerTest, public ::testing::WithParamInterface<RewardedCase> {};

// The inventory's path, through the interface: only a watched video earns; otherwise the error dialog
// shows and the answer comes once the player closed it.
TEST_P(AdManagerRewardedTest, OnlyAWatchedVideoEarnsAndOtherwiseTheDialogIsClosedFirst) {
    const auto& c = GetParam();
    auto manager = StartManager();
    // Keeps the dialog open until the test closes it, so that an answer given too early is
    // noticed.
    ui->closeDialogAtOnce = false;
    sdk->SetShowOutcome(rewardedUnit, c.outcome);
    IAdManager& ads = *manager;
    auto show = ads.ShowRewardedVideo();
    loop.RunFrames(60);
    if (!c.earned) {
        EXPECT_FALSE(show.IsCompleted()) << "answered before the dialog was closed";
        EXPECT_EQ(ui->dialogs, 1);
        ui->CloseDialog();
        loop.RunFrames(1);
    }
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), c.earned);
    EXPECT_EQ(Posts("RewardedVideoCompleted"), c.earned ? 1 : 0);
    if (c.earned) {
        auto completed = LastPost("RewardedVideoCompleted");
        EXPECT_EQ(completed->Get<std::string>("reward"), "coins");
        EXPECT_EQ(completed->Get<std::int32_t>("amount"), 1);
        EXPECT_EQ(ui->dialogs, 0);
    }
}

// HiddenBeforeReward is the special row: the video is hidden first and the reward follows, so the
// manager must not take the hiding alone as a miss.
INSTANTIATE_TEST_SUITE_P(Outcomes, AdManagerRewardedTest,
                         ::testing::Values(RewardedCase{"Watched", Sdk::ShowOutcome::Complete, true},
                                           RewardedCase{"Skipped", Sdk::ShowOutcome::CloseEarly, false},
                                           RewardedCase{"Failed", Sdk::ShowOutcome::FailToShow, false},
                                           RewardedCase{"HiddenBeforeReward", Sdk::ShowOutcome::HiddenBeforeReward, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AdManagerTest, AShowWithoutAVideoShowsTheDialogAndAFailureIsCounted) {
    sdk->SetLoadOutcome(rewardedUnit, Sdk::LoadOutcome::Fail);
    auto manager = MakeManager();
    manager->Initialize().Forget();
    // Readiness comes although the loads fail, so IsReady says nothing about an advert being
    // there.
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
    loop.RunFrames(2);
    auto show = manager->ShowRewardedVideo();
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_FALSE(show.Result());
    EXPECT_EQ(ui->dialogs, 1);
    EXPECT_EQ(debug->Find("warning", "Requested to ShowRewardedVideo when there is no RV ready").size(), 1u);
    EXPECT_EQ(statistics->values["adFailureLifetimeCount"], 1);
}

TEST_F(AdManagerTest, AWatchedInterstitialStartsTheCooldownAndPostsItsOutcome) {
    Tarnwick::Ads::FixedAdVariables variables;
    variables.Set("ads.interstitial.placement", std::string("All"))
        .Set("ads.nextshow.delay.list.in.seconds", std::string("[60]"));
    auto manager = StartManager();
    interstitials->Initialize(variables);  // after the manager's own start, which reads remote configuration
    EXPECT_TRUE(manager->ShouldShowInterstitial(InterstitialPlacements::OverGameOver));
    auto show = manager->ShowInterstitial(InterstitialPlacements::OverGameOver);
    ASSERT_TRUE(loop.RunUntil([&] { return show.IsCompleted(); }, 60));
    EXPECT_TRUE(show.Result());
    ASSERT_EQ(Posts("InterstitialAdCompleted"), 1);
    EXPECT_TRUE(LastPost("InterstitialAdCompleted")->Get<bool>("adWatched"));
    EXPECT_FALSE(manager->ShouldShowInterstitial(InterstitialPlacements::OverGameOver)) << "cooling down";
    // The delay list holds 60 s, so 61 s on the clock ends the cooldown.
    clock->Advance(Runtime::TimeSpan::FromSeconds(61));
    EXPECT_TRUE(manager->ShouldShowInterstitial(InterstitialPlacements::OverGameOver));
}

TEST_F(AdManagerTest, RevenueIsAccountedExactlyAcrossARestart) {
    // A total left by an earlier run, kept as text. The manager must add to it and not start from
    // zero: 1.5 + 0.0123 = 1.5123.
    store->SetString(AdManager::RevenueTotalKey, "1.5");
    {
        auto manager = StartManager();
        sdk->SetRevenue(rewardedUnit, 0.0123, "EUR");
        ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));
        auto revenue = LastPost("AdRevenue");
        ASSERT_TRUE(revenue);
        EXPECT_DOUBLE_EQ(revenue->Get<double>("total"), 1.5123);
        // 1.5123 is 151.23 in hundredths, of which the post carries the whole 151.
        EXPECT_EQ(revenue->Get<std::int32_t>("totalCents"), 151);
        EXPECT_EQ(revenue->Get<std::int32_t>("count"), 1);
        EXPECT_EQ(revenue->Get<std::string>("currency"), "EUR");
        EXPECT_EQ(revenue->Get<std::string>("ad_format"), "REWARDED");
        EXPECT_EQ(store->GetString(AdManager::RevenueTotalKey), "1.5123");

        // A tiny impression must not turn the stored total into exponent form.
        sdk->SetRevenue(interstitialUnit, 0.00000123, "USD");
        auto inter = manager->ShowInterstitial(InterstitialPlacements::All);
        ASSERT_TRUE(loop.RunUntil([&] { return inter.IsCompleted(); }, 60));
        // 1.5123 + 0.00000123 with every digit kept; a float total would have lost the last ones.
        EXPECT_EQ(store->GetString(AdManager::RevenueTotalKey), "1.51230123");
        EXPECT_EQ(statistics->values["lifetimeRvCount"], 1) << "an interstitial is not a rewarded view";
        // Only the provider and the manager end here. The fixture's store and statistics live on,
        // which is how the block plays a restart.
        Runtime::Destroy(*providerObject);
        loop.RunFrames(1);
    }
    sdk = std::make_shared<Sdk>();  // a new process: a new network, the same store
    sdk->SetRevenue(rewardedUnit, 0.5, "USD");
    auto manager = StartManager();
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));
    // Two adverts before the restart and one after. Interstitials count here, unlike in
    // lifetimeRvCount, which ends at 2.
    EXPECT_EQ(store->GetInt(AdManager::RevenueCountKey), 3);
    EXPECT_EQ(store->GetString(AdManager::RevenueTotalKey), "2.01230123");
    // A float holds only about seven decimal digits, so this value is compared with a tolerance,
    // while the text keeps the exact total.
    EXPECT_FLOAT_EQ(store->GetFloat(AdManager::LifetimeRevenueKey), 2.01230123f);
    EXPECT_EQ(statistics->values["lifetimeRvCount"], 2);
}

TEST_F(AdManagerTest, ATotalStoredInExponentFormStillCountsAndGarbageStartsAfresh) {
    auto manager = StartManager();
    sdk->SetRevenue(rewardedUnit, 0.00001, "USD");
    // Changed while the manager is running, so it has to read the store again for the impression:
    // 0.00001 + 0.00001 = 0.00002.
    store->SetString(AdManager::RevenueTotalKey, "1E-05");
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));
    EXPECT_EQ(store->GetString(AdManager::RevenueTotalKey), "0.00002");
    // A total that does not parse counts as zero, so only the new 0.00001 remains.
    store->SetString(AdManager::RevenueTotalKey, "lots");
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));
    EXPECT_EQ(store->GetString(AdManager::RevenueTotalKey), "0.00001");
}

TEST(AdRevenueTotalText, WritesPlainDecimalsThatReadBack) {
    // One unit is 0.000000000001, so 12'300'000'000 stands for 0.0123 and -4'000'000 for
    // -0.000004. Whole units add up exactly where doubles would round, and 64 bits of them reach
    // about 9.2 million.
    for (std::int64_t units : {0LL, 1LL, 12'300'000'000LL, 1'512'300'000'000LL, -4'000'000LL, 123'456'789'012'345LL}) {
        const std::string text = AdRevenueTotal::Format(units);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(AdRevenueTotal::Parse(text), units) << text;
    }
    EXPECT_EQ(AdRevenueTotal::Format(1), "0.000000000001");
    // Half-written numbers are refused as a whole and not read up to the bad character: "1e" lacks
    // its exponent digits, "E5" has nothing before the exponent, and "12a" does not count as 12.
    for (const char* bad : {"", ".", "1.2.3", "12a", "--1", "1e", "E5"}) EXPECT_EQ(AdRevenueTotal::Parse(bad), std::nullopt) << bad;
}

TEST_F(AdManagerTest, RewardedMilestonesFireAtTheirCountsOnly) {
    EXPECT_EQ(AdManager::MilestoneEventName(5), "mon_rvViewed_005");
    EXPECT_EQ(AdManager::MilestoneEventName(75), "mon_rvViewed_075");
    EXPECT_EQ(AdManager::MilestoneEventName(100), "mon_rvViewed_100");
    EXPECT_EQ(AdManager::MilestoneCounts().size(), 20u);
    auto attribution = std::make_shared<Tarnwick::StandInAttributionSdk>();
    auto metrics = std::make_shared<Tarnwick::StandInMetricsSdk>();
    Tarnwick::AttributionManager::SetSdk(attribution);
    Tarnwick::MetricsManager::SetSdk(metrics);
    // The attribution manager reads the app's configuration from the data folders.
    RuntimeTests::TempFolder folders;
    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(folders / "persistent", folders / "streaming", folders / "temp"));
    // Declared after folders and so destroyed before it: the current data folders are cleared
    // while the temporary folder they point into still exists.
    struct Restore {
        ~Restore() {
            Runtime::DataFolders::ClearCurrent();
        }
    } restore;
    Runtime::GameObject::Create("Attribution").AddComponent<Tarnwick::AttributionManager>();
    auto manager = StartManager();
    std::vector<std::string> events;
    auto subscription = manager->RvMilestoneReached().Subscribe(
        [&](const std::string& name, std::int32_t) { events.push_back(name); });
    // Writing the count directly skips the videos in between. The manager reads it afresh and adds
    // one per watched video, so 3 becomes 4.
    statistics->values["lifetimeRvCount"] = 3;
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));  // 4
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));  // 5
    statistics->values["lifetimeRvCount"] = 59;
    // 60 is no milestone, so this view must leave events as it was.
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));  // 60
    statistics->values["lifetimeRvCount"] = 99;
    ASSERT_TRUE(WatchRewarded(*manager, Sdk::ShowOutcome::Complete));  // 100
    const std::vector<std::string> milestones{"mon_rvViewed_005", "mon_rvViewed_100"};
    EXPECT_EQ(events, milestones);

    // What the log says was sent reached both SDKs: the attribution one without parameters, the
    // metrics one with the count.
    std::vector<std::string> attributed;
    for (const auto& [name, parameters] : attribution->events) {
        attributed.push_back(name);
        EXPECT_FALSE(parameters.has_value()) << name;
    }
    EXPECT_EQ(attributed, milestones);
    ASSERT_EQ(metrics->events.size(), 2u);
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        EXPECT_EQ(metrics->events[i].name, milestones[i]);
        ASSERT_EQ(metrics->events[i].parameters.size(), 1u);
        EXPECT_EQ(metrics->events[i].parameters[0].name, "lifetimeRvCount");
        // std::get throws when the parameter holds another type, so this checks that the count
        // travels as a 64-bit integer as well as its value.
        EXPECT_EQ(std::get<std::int64_t>(metrics->events[i].parameters[0].value), i == 0 ? 5 : 100);
    }
    EXPECT_EQ(debug->Find("log", "sent event: mon_rvViewed_005 to metrics and attribution").size(), 1u);
}

TEST_F(AdManagerTest, BannerShownIsPostedOnlyWhenABannerIsOnScreen) {
    auto manager = StartManager();
    // A request that puts no banner on screen must post nothing. The frame after each call gives a
    // late post time to show up in the count.
    manager->ShowBanner(false);
    loop.RunFrames(1);
    EXPECT_EQ(Posts("bannerShown"), 0);
    EXPECT_FALSE(manager->IsShowingBanner());
    manager->ShowBanner(true);
    loop.RunFrames(1);
    EXPECT_EQ(Posts("bannerShown"), 1);
    EXPECT_TRUE(manager->IsShowingBanner());
    manager->HideBanner();
    loop.RunFrames(1);
    EXPECT_EQ(Posts("bannerHidden"), 1);
    EXPECT_FALSE(manager->IsShowingBanner());
}

TEST_F(AdManagerTest, ConsentIsPostedOnlyWhenItChanges) {
    auto manager = MakeManager();
    auto& provider = *providerObject->GetComponent<Tarnwick::Ads::MediationAdProvider>();
    // Initialize has not been called, so the manager has to listen from the moment it is built.
    // True, true, false makes two posts: the repeated true is dropped with one warning.
    provider.ConsentChanged().Invoke(true);
    provider.ConsentChanged().Invoke(true);
    provider.ConsentChanged().Invoke(false);
    ASSERT_EQ(Posts("PlayerConsentChanged"), 2);
    EXPECT_FALSE(LastPost("PlayerConsentChanged")->Get<bool>("hasConsent"));
    EXPECT_EQ(debug->Find("warning", "Not firing the PlayerConsentChanged event").size(), 1u);
}

}  // namespace
