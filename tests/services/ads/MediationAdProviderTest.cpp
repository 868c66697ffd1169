#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/platform/UserProperties.h"
#include "services/ads/MediationAdProvider.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

using Tarnwick::Ads::AdRevenueRecord;
using Tarnwick::Ads::AdReward;
using Tarnwick::Ads::MediationAdProvider;
using Sdk = Tarnwick::Ads::StandInMediationSdk;

// Shared by the plain and the parameterised tests. A test that needs other settings changes them
// before it calls MakeProvider.
class MediationAdProviderTest : public ::testing::Test, public AdsTest::AdsWorld {
protected:
    // Initialises the provider and runs until it is initialised; false when it never was within `seconds`.
    bool Start(MediationAdProvider& provider, double seconds = 2.0) {
        // Kept in the fixture so that a test can still ask how initialisation ended after Start
        // has returned.
        init = provider.Initialize();
        // The limit is counted in frames at 60 a second: the default 2.0 s allows 120 frames,
        // enough for the half-second settle.
        return loop.RunUntil([&] { return init.IsCompleted(); }, static_cast<int>(seconds * 60));
    }
    MediationAdProvider::Settings settings;
    Runtime::Task<> init;
};

TEST_F(MediationAdProviderTest, InitialisesTheSdkThenCompletesHalfASecondLaterAndReportsConsent) {
    sdk->SetConsent(true);
    auto& provider = MakeProvider(settings);
    std::vector<bool> consent;
    // Subscribed before Initialize, so a consent value reported during initialisation cannot be
    // missed.
    auto subscription = provider.ConsentChanged().Subscribe([&](bool value) { consent.push_back(value); });
    init = provider.Initialize();
    // Two frames are enough for the SDK to answer but far short of the half second, so the checks
    // below see the state in between.
    loop.RunFrames(2);
    EXPECT_EQ(sdk->InitializedAdUnits(), (std::vector<std::string>{settings.bannerAdUnitId,
                                                                   settings.interstitialAdUnitId,
                                                                   settings.rewardedAdUnitId}));
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_FALSE(init.IsCompleted()) << "the half-second settle is still running";
    // Comparing the whole vector also proves that consent was reported exactly once.
    EXPECT_EQ(consent, std::vector<bool>{true});
    RunSeconds(0.5);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(provider.IsNetworkAvailable());
    EXPECT_EQ(sdk->BidRequests(), 0) << "no partner app id, no bid";
    EXPECT_EQ(sdk->UserId(), OrrenvaleSDK::Utilities::UserProperties::InstallationId())
        << "without a user id in the settings the network knows the player by the installation id";
    EXPECT_FALSE(sdk->UserId().empty());
}

// With a partner app id set, a bid is requested for the interstitial and the rewarded unit, hence
// two requests. A failed bid must not stop the ads: the error is handed to the SDK in place of the
// answer, and loading goes on.
TEST_F(MediationAdProviderTest, ThePartnersAnswerOrErrorGoesToTheSdkAndBothUnitsLoad) {
    for (auto outcome : {Sdk::BidOutcome::Succeed, Sdk::BidOutcome::Fail}) {
        auto freshSdk = std::make_shared<Sdk>();
        sdk = freshSdk;
        sdk->SetBidOutcome(outcome);
        settings.bidderAppId = "partner-app";
        auto& provider = MakeProvider(settings);
        ASSERT_TRUE(Start(provider));
        EXPECT_EQ(sdk->BidRequests(), 2);
        // The outcome decides under which name the SDK gets the extra parameter: response after a
        // success, error after a failure.
        const std::string parameter(outcome == Sdk::BidOutcome::Succeed ? Sdk::BidderResponseParameter
                                                                        : Sdk::BidderErrorParameter);
        EXPECT_FALSE(sdk->LocalExtraParameter(settings.interstitialAdUnitId, parameter).empty());
        EXPECT_FALSE(sdk->LocalExtraParameter(settings.rewardedAdUnitId, parameter).empty());
        // The test calls no load itself, so both units becoming ready shows that the provider
        // starts loading once the bids are settled.
        loop.RunFrames(3);
        EXPECT_TRUE(provider.IsInterstitialReady());
        EXPECT_TRUE(provider.IsRewardedVideoReady());
        // This pass's provider is destroyed, and a frame run, before the next pass makes its own.
        Runtime::Destroy(provider.GetGameObject());
        loop.RunFrames(1);
    }
}

// An SDK that never answers, or refuses, must not hold the launch: the provider goes on without a
// network and loads simply find nothing.
TEST_F(MediationAdProviderTest, InitialisationEndsEvenWhenTheSdkNeverAnswersOrFails) {
    for (auto outcome : {Sdk::InitOutcome::NeverAnswer, Sdk::InitOutcome::Fail}) {
        // Cleared in each pass so that the count of exactly one error below covers this outcome
        // alone.
        debug->Clear();
        sdk = std::make_shared<Sdk>();
        sdk->SetInitOutcome(outcome);
        auto& provider = MakeProvider(settings);
        // One second beyond the provider's own limit, so a silent SDK is ended by that limit and
        // not by the test's wait.
        ASSERT_TRUE(Start(provider, MediationAdProvider::InitializationLimitSeconds + 1.0));
        // The task ends without a fault even here; the failure shows only in IsNetworkAvailable
        // and in the one logged error.
        EXPECT_TRUE(init.IsCompletedSuccessfully());
        EXPECT_FALSE(provider.IsNetworkAvailable());
        EXPECT_EQ(debug->Errors().size(), 1u);
        provider.LoadRewardedVideo();
        loop.RunFrames(3);
        EXPECT_FALSE(provider.IsRewardedVideoReady());
        Runtime::Destroy(provider.GetGameObject());
        loop.RunFrames(1);
    }
}

// The index is the number of failures in a row. No failure means no delay, then the delay is two
// to the power of the count: 4 failures give 16 s, while 5 would give 32 s and are cut to 30.
TEST(MediationAdProviderBackOff, DoublesFromTwoSecondsUpToThirty) {
    const std::vector<double> expected{0, 2, 4, 8, 16, 30, 30, 30};
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(expected.size()); ++n)
        EXPECT_EQ(MediationAdProvider::BackOffDelay(n).TotalSeconds(), expected[static_cast<std::size_t>(n)]) << n;
}

// Follows one unit through four failures and a fill while the other stays at one failure, which
// shows that counts and delays are kept per ad unit.
TEST_F(MediationAdProviderTest, FailedLoadsRetryAfterTheBackOffPerUnitAndASuccessResetsIt) {
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    std::vector<std::string> failures;
    auto subscription = provider.AdLoadOrDisplayFailed().Subscribe([&](const std::string& unit) { failures.push_back(unit); });
    const std::string inter = settings.interstitialAdUnitId;
    sdk->SetLoadOutcome(inter, Sdk::LoadOutcome::Fail);
    sdk->SetLoadOutcome(settings.rewardedAdUnitId, Sdk::LoadOutcome::Fail);
    provider.LoadInterstitial();
    provider.LoadRewardedVideo();
    loop.RunFrames(1);  // both fail: 2 s each
    ASSERT_EQ(provider.LoadFailureCount(inter), 1);
    EXPECT_EQ(provider.LoadFailureCount(settings.rewardedAdUnitId), 1) << "counted apart";
    // From here the rewarded retry hangs instead of failing, so its count stays at 1 and it adds
    // no more entries to the failures list.
    sdk->SetLoadOutcome(settings.rewardedAdUnitId, Sdk::LoadOutcome::NeverAnswer);

    // Each retry waits the back-off of the count so far: 2 s, then 4 s, then 8 s.
    for (double wait : {2.0, 4.0, 8.0}) {
        const int before = sdk->LoadRequests(inter);
        // The retry is bracketed: nothing may happen up to 0.15 s before the delay ends, and
        // exactly one request must have come 0.05 s after it. The slack absorbs the frames a
        // request needs to fail.
        RunSeconds(wait - 0.15);
        EXPECT_EQ(sdk->LoadRequests(inter), before) << "retried before " << wait << " s";
        RunSeconds(0.2);
        EXPECT_EQ(sdk->LoadRequests(inter), before + 1) << "not retried after " << wait << " s";
    }
    // The first failure and three failed retries.
    EXPECT_EQ(provider.LoadFailureCount(inter), 4);
    EXPECT_EQ(provider.LoadFailureCount(settings.rewardedAdUnitId), 1) << "a failing interstitial leaves it be";

    sdk->SetLoadOutcome(inter, Sdk::LoadOutcome::Fill);
    // Four failures make the next delay 16 s. The fill must be set before that retry goes out.
    RunSeconds(16.1);
    EXPECT_TRUE(provider.IsInterstitialReady());
    EXPECT_EQ(provider.LoadFailureCount(inter), 0);
    // Four interstitial failures and one rewarded; the fill adds none.
    EXPECT_EQ(failures.size(), 5u);
}

// One way a rewarded show can end and what the caller must see. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct RewardedCase {
    const char* name;
    Sdk::ShowOutcome outcome;
    bool earned;
    bool failureRaised;
    // GoogleTest finds this by argument lookup and prints the name in its messages instead of the
    // raw bytes of the struct.
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
};

class MediationAdProviderRewardedTest : public MediationAdProviderTest,
                                        public ::testing::WithParamInterface<RewardedCase> {};

// A reward reported a moment after "hidden" still counts: the player watched the video.
TEST_P(MediationAdProviderRewardedTest, TheRewardDecidesTheResultAndTheNextVideoLoads) {
    const auto& c = GetParam();
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    std::vector<std::string> failures;
    auto subscription = provider.AdLoadOrDisplayFailed().Subscribe([&](const std::string& unit) { failures.push_back(unit); });
    provider.LoadRewardedVideo();
    loop.RunFrames(2);
    ASSERT_TRUE(provider.IsRewardedVideoReady());
    // Set after the load and before the show, since it governs only how the coming show ends.
    sdk->SetShowOutcome(settings.rewardedAdUnitId, c.outcome);

    auto show = provider.ShowRewardedVideo();
    ASSERT_TRUE(loop.RunUntil([&] { return show.IsCompleted(); }, 120));
    EXPECT_EQ(show.Result().first, c.earned);
    // The reward is present exactly when the video was earned; otherwise the optional is empty,
    // not a reward of zero.
    EXPECT_EQ(show.Result().second, c.earned ? std::optional<AdReward>(AdReward{"coins", 1}) : std::nullopt);
    // Closing a video early is the player's choice and raises no failure; only a video that could
    // not be shown does.
    EXPECT_EQ(failures.size(), c.failureRaised ? 1u : 0u);
    // No second load is requested here, so readiness must come from the provider's own reload
    // after the show, whatever its outcome.
    loop.RunFrames(3);
    EXPECT_TRUE(provider.IsRewardedVideoReady()) << "the next video is loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MediationAdProviderRewardedTest,
    ::testing::Values(RewardedCase{"Watched", Sdk::ShowOutcome::Complete, true, false},
                      RewardedCase{"ClosedEarly", Sdk::ShowOutcome::CloseEarly, false, false},
                      RewardedCase{"FailedToShow", Sdk::ShowOutcome::FailToShow, false, true},
                      RewardedCase{"HiddenBeforeReward", Sdk::ShowOutcome::HiddenBeforeReward, true, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MediationAdProviderTest, AnInterstitialThatFailsToDisplayEndsFalseAndLoadsTheNext) {
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    provider.LoadInterstitial();
    loop.RunFrames(2);
    sdk->SetShowOutcome(settings.interstitialAdUnitId, Sdk::ShowOutcome::FailToShow);
    std::vector<std::string> failures;
    // Subscribed after the load, so the single entry expected below can only stem from the
    // display.
    auto subscription = provider.AdLoadOrDisplayFailed().Subscribe([&](const std::string& unit) { failures.push_back(unit); });
    auto show = provider.ShowInterstitial();
    ASSERT_TRUE(loop.RunUntil([&] { return show.IsCompleted(); }, 60));
    EXPECT_FALSE(show.Result());
    EXPECT_EQ(failures, std::vector<std::string>{settings.interstitialAdUnitId});
    loop.RunFrames(2);
    EXPECT_TRUE(provider.IsInterstitialReady());
}

TEST_F(MediationAdProviderTest, RevenuePaidOnAWorkerThreadArrivesOnTheMainThreadInTheSdksCurrency) {
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    sdk->SetRevenueOnWorkerThread(true);
    // 0.0123 times 10^12 picos is 12,300,000,000, the exact integer expected below.
    sdk->SetRevenue(settings.interstitialAdUnitId, 0.0123, "EUR");
    // Neither vector is locked: both are filled in the callback, which has to run on the thread
    // that runs the loop, and the recorded thread id checks just that.
    std::vector<AdRevenueRecord> records;
    std::vector<std::thread::id> threads;
    auto subscription = provider.AdRevenuePaid().Subscribe([&](const AdRevenueRecord& record) {
        records.push_back(record);
        threads.push_back(std::this_thread::get_id());
    });
    provider.LoadInterstitial();
    // The revenue comes from a thread of the SDK's own, which a loaded machine may run late: wait in
    // real time, not in frames.
    const auto within = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            loop.RunFrame();
            // Gives the SDK's thread a chance to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(within([&] { return provider.IsInterstitialReady(); }));
    auto show = provider.ShowInterstitial();
    // The revenue and the end of the show may come in either order, so both are awaited.
    ASSERT_TRUE(within([&] { return !records.empty() && show.IsCompleted(); }));
    EXPECT_TRUE(show.Result());
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(records[0].Currency, "EUR");
    EXPECT_EQ(records[0].AmountPicos, 12'300'000'000);
    EXPECT_EQ(records[0].AdFormat, "INTER");
    EXPECT_EQ(records[0].AdUnitId, settings.interstitialAdUnitId);
}

TEST_F(MediationAdProviderTest, ABannerShowsOnlyOnceCreatedUnlessAskedToCreateIt) {
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    // Without permission to create, the call returns false and leaves the SDK untouched.
    EXPECT_FALSE(provider.ShowBanner(false));
    EXPECT_FALSE(provider.IsShowingBanner());
    EXPECT_FALSE(sdk->IsBannerCreated());
    // Hiding a banner that was never created must do no harm and must not prevent the creation
    // that follows.
    provider.HideBanner();
    EXPECT_TRUE(provider.ShowBanner(true));
    EXPECT_TRUE(provider.IsShowingBanner());
    EXPECT_TRUE(sdk->IsBannerVisible());
    // The custom data has to reach the banner unit as well, not just the full-screen ads.
    EXPECT_EQ(sdk->CustomData(settings.bannerAdUnitId), *provider.CustomDataString());
    provider.HideBanner();
    EXPECT_FALSE(provider.IsShowingBanner());
    EXPECT_FALSE(sdk->IsBannerVisible());
}

TEST_F(MediationAdProviderTest, CustomDataCarriesLevelApplicationAndSessionAndGoesWithEachShow) {
    statistics->values["level"] = 7;
    settings.applicationId = "spades";
    settings.sessionId = 42;
    auto& provider = MakeProvider(settings);
    ASSERT_TRUE(Start(provider));
    EXPECT_EQ(provider.CustomDataString(), R"({"userLevel":7,"applicationId":"spades","sessionId":42})");
    // The statistic changes before the notification goes out, so that a listener reading it finds
    // 8.
    statistics->values["level"] = 8;
    Tarnwick::NotificationManager::Post("LevelUp");
    provider.LoadRewardedVideo();
    loop.RunFrames(2);
    auto show = provider.ShowRewardedVideo();
    // Checked before another frame runs: the custom data must reach the SDK within the show call
    // itself.
    EXPECT_EQ(sdk->CustomData(settings.rewardedAdUnitId), R"({"userLevel":8,"applicationId":"spades","sessionId":42})");
    loop.RunUntil([&] { return show.IsCompleted(); }, 60);

    // A level-up posted the awaitable way reaches no observer; the provider listens for it too.
    statistics->values["level"] = 9;
    auto posting = Tarnwick::NotificationManager::PostAwaitableNotification(
        std::make_shared<Tarnwick::Notification>(nullptr, std::string("LevelUp")));
    ASSERT_TRUE(loop.RunUntil([&] { return posting.IsCompleted(); }, 10));
    EXPECT_EQ(provider.CustomDataString(), R"({"userLevel":9,"applicationId":"spades","sessionId":42})");
    // No banner was shown in this test, yet its unit gets the new data at the level-up.
    EXPECT_EQ(sdk->CustomData(settings.bannerAdUnitId), *provider.CustomDataString());
}

}  // namespace
