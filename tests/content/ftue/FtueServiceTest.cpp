/*
 * Tests the first-round service against a world of fakes: stored preferences, remote values,
 * statistics and game data are set by the test, and popups, events and close callbacks are
 * recorded. The flow tests start a request, run frames until the popups settle, answer or close
 * them and compare the recordings. The other tests ask the service directly for its switches, deck
 * names and decks, or open a bid screen and check what it writes into the context. Several tests
 * loop over cases in one world, so they reset whatever an earlier pass left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ftue/FTUEOnboardingPopup.h"
#include "content/ftue/FTUEScoreOnboardingPopup.h"
#include "content/ftue/FtueOptInPopup.h"
#include "engine/decks/Deck.h"
#include "engine/decks/DeckCustom.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "ftue/FtueTestSupport.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace {

using namespace FtueTests;

// Frames to run after opening or closing a popup before its result is checked.
constexpr int Settle = 30;

class FtueServiceTest : public ::testing::Test {
protected:
    // Answers through the real buttons, so their wiring is tested as well. A failed ASSERT in a
    // helper leaves the helper and not the test, which then goes on to its own checks.
    void Answer(bool accept) {
        auto* optIn = world.Find<FtueOptInPopup>(FtueService::OptInPopupName);
        ASSERT_NE(optIn, nullptr) << "the opt-in popup is not shown";
        (accept ? optIn->acceptButton : optIn->declineButton)->Click();
        world.Frames(Settle);
    }
    // The tutorial is found by name alone and closed through the general popup call, so no button
    // of its own is needed.
    void CloseTutorial() {
        auto* tutorial = world.Find(FtueService::HowToPlayTutorialPopupName);
        ASSERT_NE(tutorial, nullptr) << "the tutorial is not shown";
        tutorial->CloseAsVoid();
        world.Frames(Settle);
    }

    // googletest builds a new fixture for each test, so recordings and stored values start afresh.
    FtueWorld world;
};

// ---- The popup flow ----

TEST_F(FtueServiceTest, WithTheDefaultsTheFlowStoresNotTakenShowsNothingAndClosesAtOnce) {
    world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, 0);  // a previous answer does not carry over
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    // Checked before a frame has run: with nothing to show, the request is complete when the call
    // returns.
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(world.closes, std::vector<bool>{true});
    world.Frames(Settle);
    EXPECT_EQ(world.Declined(), 1);
    EXPECT_TRUE(world.service->HasPlayerDeclinedOnboarding());
    EXPECT_TRUE(world.opened.empty());
    // No question was asked, so no choice is announced, although "not taken" is stored.
    EXPECT_TRUE(world.choices.empty());
    EXPECT_TRUE(world.debug->Errors().empty());
}

// Without the opt-in (and for any value but "v1") the flow goes straight to the tutorial when its panels
// are on, and closes only when the tutorial does.
TEST_F(FtueServiceTest, WithoutTheOptInTheTutorialIsShownOnThePriorityLayerAndClosesTheFlow) {
    // "v2" and the empty string stand for unknown values, which must behave exactly like "Off".
    for (const char* optIn : {"Off", "v2", ""}) {
        SCOPED_TRACE(optIn);
        // The three passes share one world, so the recordings of the previous pass have to go
        // first.
        world.closes.clear();
        world.opened.clear();
        world.remote->strings["ftue.OptIn"] = optIn;
        world.remote->strings["ftue.TutorialPanels"] = "Skippable";
        auto flow = world.service->StartFtuePopupFlow(world.Recorder());
        world.Frames(Settle);
        // The request is complete while the tutorial is still open. It is the close callback that
        // tells the caller the round may go on, not the end of the request.
        EXPECT_TRUE(flow.IsCompletedSuccessfully());
        EXPECT_EQ(world.opened, std::vector<std::string>{"Popup.HowToPlayTutorial"});
        EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::PriorityPopup)->GetGameObject().Name(),
                  "Popup.HowToPlayTutorial");
        EXPECT_TRUE(world.closes.empty()) << "the round may not go on while the tutorial is open";
        CloseTutorial();
        EXPECT_EQ(world.closes, std::vector<bool>{true});
        // Seeing the tutorial is not an acceptance: without the question the stored answer stays
        // 1.
        EXPECT_EQ(world.Declined(), 1);
        EXPECT_TRUE(world.choices.empty());
    }
}

// One answer to the opt-in question, with the tutorial setting it meets and the outcome expected
// from both.
struct OptInCase {
    const char* name;
    bool accept;
    const char* tutorialPanels;
    // The stored preference after the answer: 1 for declined, 0 for accepted.
    std::int32_t stored;
    std::vector<std::string> events;  // after the opt-in popup opened
};

// Adds the parameter through WithParamInterface because the base fixture is already a googletest
// Test; TestWithParam would bring in a second one.
class FtueOptInFlowTest : public FtueServiceTest, public ::testing::WithParamInterface<OptInCase> {};

TEST_P(FtueOptInFlowTest, TheAnswerIsStoredAndTheFlowGoesOnAsItSays) {
    const OptInCase c = GetParam();
    world.remote->strings["ftue.OptIn"] = "v1";
    world.remote->strings["ftue.TutorialPanels"] = c.tutorialPanels;
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    EXPECT_TRUE(flow.IsCompletedSuccessfully()) << "the request ends once the popup is up";
    ASSERT_EQ(world.events, std::vector<std::string>{"opened Popup.FTUEOptInPopup"});
    // The question opens on the standard layer, unlike the tutorial, which uses the priority
    // layer.
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup)->GetGameObject().Name(),
              "Popup.FTUEOptInPopup");
    // The flow stores 1 before the player has answered, and an acceptance later changes it to 0.
    EXPECT_EQ(world.Declined(), 1) << "not taken until accepted";

    // Drops the opening of the question, so the comparison below covers just what the answer
    // caused.
    world.events.clear();
    Answer(c.accept);
    // Whether a tutorial appears depends on the case. If one does, it has to be closed before the
    // flow's close callback can run.
    if (world.Find(FtueService::HowToPlayTutorialPopupName)) CloseTutorial();
    EXPECT_EQ(world.events, c.events);
    EXPECT_EQ(world.Declined(), c.stored);
    EXPECT_EQ(world.LastOptInDeclined(), !c.accept);
    // The announced choice must carry the service itself as its sender, compared by address.
    EXPECT_EQ(world.choices.back()->sender, static_cast<const void*>(world.service.get()));
    EXPECT_EQ(world.service->HasPlayerDeclinedOnboarding(), !c.accept);
}

// The lists fix the order too. The next step starts first and the choice is announced after it:
// without a tutorial the step is the close callback, so "onClose true" comes first. With one, the
// step is opening the tutorial, and "onClose true" comes last, after the tutorial is closed.
INSTANTIATE_TEST_SUITE_P(
    Answers, FtueOptInFlowTest,
    ::testing::Values(
        // A skip never shows the tutorial, whatever its panels say.
        OptInCase{"Skip", false, "On", 1, {"onClose true", "PlayerOptInChoice"}},
        OptInCase{"AcceptWithTutorial", true, "Skippable", 0,
                  {"opened Popup.HowToPlayTutorial", "PlayerOptInChoice", "onClose true"}},
        OptInCase{"AcceptWithoutTutorial", true, "Off", 0, {"onClose true", "PlayerOptInChoice"}}),
    [](const ::testing::TestParamInfo<OptInCase>& testInfo) { return std::string(testInfo.param.name); });

// Calls the popup's methods directly, with no frame between them, so the second answer arrives
// while the first is still being carried out.
TEST_F(FtueServiceTest, TheFirstAnswerOfTheOptInPopupHolds) {
    world.remote->strings["ftue.OptIn"] = "v1";
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    auto* optIn = world.Find<FtueOptInPopup>(FtueService::OptInPopupName);
    ASSERT_NE(optIn, nullptr);
    optIn->AcceptOnboarding();
    optIn->DeclineOnboarding();  // during the hide
    world.Frames(Settle);
    // Had the second answer counted, the stored value would be 1 and two choices would have been
    // announced.
    EXPECT_EQ(world.Declined(), 0);
    EXPECT_EQ(world.closes, std::vector<bool>{true});
    EXPECT_EQ(world.choices.size(), 1u);
}

// Closed without an answer (the scene taken down, say), the popup counts as skipped.
TEST_F(FtueServiceTest, AnOptInPopupClosedWithoutAnAnswerCountsAsASkip) {
    world.remote->strings["ftue.OptIn"] = "v1";
    // With the panels on, an acceptance would open the tutorial. Its absence at the end shows that
    // the closed popup was taken as a skip.
    world.remote->strings["ftue.TutorialPanels"] = "On";
    // Begins with an earlier acceptance, which must not survive a popup that was never answered.
    world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, 0);
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    auto* optIn = world.Find<FtueOptInPopup>(FtueService::OptInPopupName);
    ASSERT_NE(optIn, nullptr);
    // Takes the object away without going through accept or decline, so the flow has to notice the
    // end by itself.
    Runtime::Destroy(optIn->GetGameObject());
    world.Frames(Settle);
    EXPECT_EQ(world.closes, std::vector<bool>{true});
    EXPECT_EQ(world.Declined(), 1);
    EXPECT_TRUE(world.LastOptInDeclined());
    EXPECT_EQ(world.Find(FtueService::HowToPlayTutorialPopupName), nullptr);
}

// A popup that cannot be shown must not hold up the first round: the error is logged and the flow
// closes as if the popup had been closed.
TEST(FtueServiceMissingPopupTest, ATutorialThatCannotBeShownIsLoggedAndTheFlowStillCloses) {
    // This test builds its own world because the fixture's always has the tutorial template.
    FtueWorld world(/*withTutorialTemplate=*/false);
    world.remote->strings["ftue.TutorialPanels"] = "On";
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(world.closes, std::vector<bool>{true});
    // Narrowed to errors logged by the service, so messages from other sources do not change the
    // count.
    const auto logged = world.debug->Find(TestSupport::RecordingDebug::Level::Error, "FtueService");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].text.find("Popup.HowToPlayTutorial"), std::string::npos);
}

TEST_F(FtueServiceTest, WithoutAPopupManagerTheFlowIsLoggedAndCloses) {
    // A second service on the world's fakes, whose popup manager lookup yields null. The setting
    // made on the next line still reaches it, because the remote values object is shared.
    auto service = std::make_shared<FtueService>(FtueService::Services{
        world.debug, world.statistics, world.remote, world.gameData, [] { return static_cast<PopupManager*>(nullptr); }});
    world.remote->strings["ftue.OptIn"] = "v1";
    auto flow = service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    EXPECT_EQ(world.closes, std::vector<bool>{true});
    // With nobody able to answer, the result is the same as for a skip.
    EXPECT_EQ(world.Declined(), 1);
    ASSERT_EQ(world.debug->Errors().size(), 1u);
    EXPECT_NE(world.debug->Errors()[0].text.find("no popup manager"), std::string::npos);
}

// Leaves out one of the four required services at a time. The last entry, the popup manager
// lookup, is empty in all four calls.
TEST(FtueServiceConstructionTest, AMissingServiceIsAProgrammingError) {
    auto debug = std::make_shared<TestSupport::RecordingDebug>();
    auto statistics = std::make_shared<FixedAmounts::FixedStatistics>();
    auto remote = std::make_shared<FakeRemoteValues>();
    auto gameData = std::make_shared<DeckGameData>();
    EXPECT_THROW(FtueService(FtueService::Services{nullptr, statistics, remote, gameData, {}}), std::invalid_argument);
    EXPECT_THROW(FtueService(FtueService::Services{debug, nullptr, remote, gameData, {}}), std::invalid_argument);
    EXPECT_THROW(FtueService(FtueService::Services{debug, statistics, nullptr, gameData, {}}), std::invalid_argument);
    EXPECT_THROW(FtueService(FtueService::Services{debug, statistics, remote, nullptr, {}}), std::invalid_argument);

    // The locator's form asks for the same services there.
    auto services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    // Registers three of the four services and leaves out the remote values. The default
    // constructor fails with the locator's own error here, not with invalid_argument.
    services->AddService<IDebug>(debug);
    services->AddService<Tarnwick::IStatistics>(statistics);
    services->AddService<Tarnwick::IGameData>(gameData);
    Tarnwick::GameSystems::SetContainer(services);
    EXPECT_THROW(FtueService(), Tarnwick::KeyNotFoundError) << "no remote configuration service";
    // The container is global, so it is removed again before another test can look services up in
    // it.
    Tarnwick::GameSystems::SetContainer(nullptr);
}

// ---- Questions ----

struct RoundCase {
    // Rounds finished so far: 0 means the player is about to play the first one.
    std::int64_t lifetimeRounds;
    bool roundActive;
    std::int32_t declined;  // -1: never stored
    // True for round 0 alone, while the onboarding as a whole also covers round 1.
    bool intro;
    bool onboarding;
};

// Both questions need the switch on and no stored refusal; then the round count decides. With 0
// rounds both are true, with 1 the intro is over but the onboarding goes on, and with 2 both are
// false.
TEST_F(FtueServiceTest, TheOnboardingQuestionsFollowRoundsPlayedTheSwitchAndTheStoredAnswer) {
    const std::vector<RoundCase> cases{
        {0, true, -1, true, true},    // absent reads as accepted
        {0, true, 0, true, true},     {1, true, 0, false, true},  {2, true, 0, false, false},
        {0, true, 1, false, false},   {1, true, 1, false, false}, {0, false, 0, false, false},
        {1, false, 0, false, false},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE("rounds " + std::to_string(c.lifetimeRounds) + ", active " + std::to_string(c.roundActive) +
                     ", declined " + std::to_string(c.declined));
        world.statistics->values["lifetimeRoundCount"] = c.lifetimeRounds;
        world.remote->bools["ftue.OnboardingRound.active"] = c.roundActive;
        // A missing key is a case of its own, so the value stored by the previous case has to be
        // deleted, not set to 0.
        if (c.declined < 0)
            world.store->DeleteKey(FtueService::OnboardingDeclinedPrefsKey);
        else
            world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, c.declined);
        EXPECT_EQ(world.service->IsFtueOnboardingIntroRound(), c.intro);
        EXPECT_EQ(world.service->IsFtueOnboardingActive(), c.onboarding);
        // Both the missing key (-1) and a stored 0 are expected to read as not declined.
        EXPECT_EQ(world.service->HasPlayerDeclinedOnboarding(), c.declined == 1);
        EXPECT_EQ(world.service->GetOnboardingRoundActive(), c.roundActive);
    }
}

TEST_F(FtueServiceTest, TheRemoteVariablesAreReadAtEveryQuestionWithTheirDefaults) {
    // Nothing has been set yet, so this first block pins down the defaults.
    EXPECT_EQ(world.service->GetOptInVersion(), "Off");
    EXPECT_EQ(world.service->GetTutorialPanelsState(), "Off");
    EXPECT_FALSE(world.service->GetOnboardingRoundActive());
    EXPECT_EQ(world.service->GetOnboardingRoundDeckName(), "Off");
    EXPECT_EQ(world.service->GetFtueDeckName(), "deal1");
    EXPECT_EQ(world.service->GetOnboardingPopupVersion(), "v1");
    EXPECT_EQ(world.service->GetOnboardingRoundScore(), 4);
    EXPECT_FALSE(world.service->GetOnboardingRoundInterstitialActive());

    // Assigning whole maps changes the values under a service that has already answered once. An
    // answer kept from the first block would fail below.
    world.remote->strings = {{"ftue.OptIn", "v1"},
                             {"ftue.TutorialPanels", "Skippable"},
                             {"ftue.OnboardingRound.deck", "intro"},
                             {"ftue.deck", "deal7"},
                             {"ftue.OnboardingPopup", "v2"}};
    world.remote->bools = {{"ftue.OnboardingRound.active", true}, {"ftue.onboardingRoundInterstitial.active", true}};
    world.remote->ints = {{"ftue.OnboardingRoundScore", 6}};
    EXPECT_EQ(world.service->GetOptInVersion(), "v1");
    EXPECT_EQ(world.service->GetTutorialPanelsState(), "Skippable");
    EXPECT_TRUE(world.service->GetOnboardingRoundActive());
    EXPECT_EQ(world.service->GetOnboardingRoundDeckName(), "intro");
    EXPECT_EQ(world.service->GetFtueDeckName(), "deal7");
    EXPECT_EQ(world.service->GetOnboardingPopupVersion(), "v2");
    EXPECT_EQ(world.service->GetOnboardingRoundScore(), 6);
    EXPECT_TRUE(world.service->GetOnboardingRoundInterstitialActive());
}

// ---- Decks ----

TEST_F(FtueServiceTest, TheDeckNameIsTheOnboardingDeckOnlyForRoundZeroOfAnOnboarding) {
    // The two names differ, so the result shows which of the two variables was read.
    world.remote->strings = {{"ftue.OnboardingRound.deck", "intro"}, {"ftue.deck", "deal1"}};
    world.remote->bools["ftue.OnboardingRound.active"] = true;
    world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, 0);
    world.statistics->values["lifetimeRoundCount"] = 0;
    EXPECT_EQ(world.service->GetDeckName(), "intro");
    // Round 1 still belongs to the onboarding, yet it is dealt from the ordinary first-rounds
    // deck: being active is not enough for the intro deck.
    world.statistics->values["lifetimeRoundCount"] = 1;
    EXPECT_TRUE(world.service->IsFtueOnboardingActive());
    EXPECT_EQ(world.service->GetDeckName(), "deal1");
    // Back to round 0, so the refusal is the one thing that can turn the intro deck away.
    world.statistics->values["lifetimeRoundCount"] = 0;
    world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, 1);
    EXPECT_EQ(world.service->GetDeckName(), "deal1");
}

TEST_F(FtueServiceTest, GetDeckDealsTheNamedCustomDeckRow) {
    // "deal1" is the default deck name, so no remote value has to be set for the row to be found.
    auto row = world.gameData->AddDeck("deal1");
    auto deck = std::dynamic_pointer_cast<DeckCustom>(world.service->GetDeck());
    ASSERT_NE(deck, nullptr);
    // Compares addresses: the deck must use this very row and not an equal copy.
    EXPECT_EQ(&deck->Data(), row.get());
    // Both decks live until the end of the statement, so the second cannot reuse the address of
    // the first and look equal by accident.
    EXPECT_NE(world.service->GetDeck(), world.service->GetDeck()) << "a new deck at every call";
    EXPECT_TRUE(world.debug->Errors().empty());
}

// The onboarding round left at its default deck "Off" names no row: logged, and an ordinary deck deals.
TEST_F(FtueServiceTest, AMissingCustomDeckRowIsLoggedAndAnOrdinaryDeckDeals) {
    // This row exists but is not the one asked for, so the test also shows that the service does
    // not fall back to it.
    world.gameData->AddDeck("deal1");
    world.remote->bools["ftue.OnboardingRound.active"] = true;
    world.store->SetInt(FtueService::OnboardingDeclinedPrefsKey, 0);
    auto deck = world.service->GetDeck();
    ASSERT_NE(deck, nullptr);
    // A missing row must give a full ordinary deck of 52 cards, so the kind of deck is checked
    // along with its size.
    EXPECT_EQ(std::dynamic_pointer_cast<DeckCustom>(deck), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Deck>(deck), nullptr);
    EXPECT_EQ(deck->Count(), 52);
    EXPECT_TRUE(world.debug->Has(TestSupport::RecordingDebug::Level::Error,
                                 "Could not find a custom deck by the name of [Off], cards will be randomized", ""));
}

// ---- The onboarding bid screen ----

struct BidCase {
    std::int32_t target;
    std::int32_t teamBids;
    // The target less the team's bids, held between 0 and 13.
    std::int32_t playerTarget;
};

// The shares follow from the cases: 4 less 1 is 3, 2 less 3 would be -1 and becomes 0, and 16 less
// 0 is cut to 13, the cards in one hand.
TEST_F(FtueServiceTest, TheBidScreenWritesTheTargetAndThePlayersShareBeforeItsCloseCallback) {
    for (const BidCase& c : std::vector<BidCase>{{4, 1, 3}, {4, 0, 4}, {5, 2, 3}, {2, 3, 0}, {16, 0, 13}}) {
        SCOPED_TRACE("target " + std::to_string(c.target) + ", team bids " + std::to_string(c.teamBids));
        world.remote->ints["ftue.OnboardingRoundScore"] = c.target;
        // The helper is a global instance, so each pass installs one with its own team bids before
        // the screen is opened.
        IUIHelper::SetInstance(std::make_shared<TeamBids>(c.teamBids));
        auto context = Tarnwick::MakeContext({{"player", 0}});
        // No case expects -1, so a callback that never ran cannot pass for a correct share.
        std::int32_t seenAtClose = -1;
        int closes = 0;
        // Reads the share inside the callback, because the caller relies on it being there at that
        // moment. Reading it afterwards would also accept a value written too late.
        auto shown = world.service->ShowFtueBidScreen(context, [&] {
            ++closes;
            context->TryGetAs("onboardingPlayerBidTarget", seenAtClose);
        });
        ASSERT_TRUE(context->Contains("onboardingBidTarget")) << "written before the screen is shown";
        // The stored type is checked apart from the value, since the conversion on the next line
        // could accept another number type.
        EXPECT_TRUE(context->Get("onboardingBidTarget").Is<std::int32_t>());
        EXPECT_EQ(context->Get("onboardingBidTarget").ConvertTo<std::int32_t>("onboardingBidTarget"), c.target);
        world.Frames(Settle);
        EXPECT_TRUE(shown.IsCompletedSuccessfully());
        auto* screen = world.Find<FTUEOnboardingPopup>(FtueService::OnboardingPopupName);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->CurrentContext(), context) << "the screen answers in the seat's own context";
        EXPECT_EQ(closes, 0);
        screen->playButton->Click();
        // The second click comes before a frame has run and must not close the screen again: the
        // callback count below stays at 1.
        screen->playButton->Click();
        world.Frames(Settle);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(seenAtClose, c.playerTarget);
        // The screen must be gone before the next pass, which looks for its own screen under the
        // same name.
        EXPECT_EQ(world.Find(FtueService::OnboardingPopupName), nullptr);
    }
}

// The call itself does not throw. The error is kept in the returned task and thrown when its
// result is read.
TEST_F(FtueServiceTest, TheBidScreenNeedsAContextToAnswerIn) {
    auto shown = world.service->ShowFtueBidScreen(nullptr, [] {});
    ASSERT_TRUE(shown.IsFaulted());
    EXPECT_THROW(shown.Result(), std::invalid_argument);
}

// The match is exact, including the case of the letter: "v2" gives the score screen, while "V2",
// "v3" and the empty string fall back to the sentence screen.
TEST_F(FtueServiceTest, TheOnboardingPopupVersionPicksTheBidScreen) {
    struct VersionCase {
        const char* version;
        std::string_view screen;
    };
    for (const VersionCase& c : std::vector<VersionCase>{{"v1", FtueService::OnboardingPopupName},
                                                         {"v2", FtueService::ScoreOnboardingPopupName},
                                                         {"V2", FtueService::OnboardingPopupName},
                                                         {"v3", FtueService::OnboardingPopupName},
                                                         {"", FtueService::OnboardingPopupName}}) {
        SCOPED_TRACE(c.version);
        world.opened.clear();
        world.remote->strings["ftue.OnboardingPopup"] = c.version;
        EXPECT_EQ(world.service->GetOnboardingBidScreenName(), c.screen);
        auto shown = world.service->ShowFtueBidScreen(Tarnwick::MakeContext(), [] {});
        world.Frames(Settle);
        // Compares the whole list, so a second screen opened alongside the right one would fail
        // too.
        ASSERT_EQ(world.opened, std::vector<std::string>{std::string(c.screen)});
        // Looks the screen up by the base type the two versions share, so one loop can handle
        // both; the cast below then tells them apart.
        auto* screen = world.Find<FtueOnboardingBidScreen>(c.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup).Get(), screen);
        const bool isScoreVersion = dynamic_cast<FTUEScoreOnboardingPopup*>(screen) != nullptr;
        EXPECT_EQ(isScoreVersion, c.screen == FtueService::ScoreOnboardingPopupName);
        // Closes the screen so that the next pass does not meet it.
        screen->Play();
        world.Frames(Settle);
    }
}

// ---- The popups' texts ----

TEST_F(FtueServiceTest, TheBidScreensNameTheTargetAndFollowTheLanguage) {
    auto& localization = Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
    localization.SetTable("en", {{"ftueOnboarding_body", "Win {0} tricks together."},
                                 {"ftueScoreOnboarding_bottom", "Your team needs {0}."},
                                 {"ftueOnboarding_play", "Play"}});
    world.remote->ints["ftue.OnboardingRoundScore"] = 5;
    world.remote->strings["ftue.OnboardingPopup"] = "v1";
    auto first = world.service->ShowFtueBidScreen(Tarnwick::MakeContext(), [] {});
    // Changed before a frame has run, while the first screen may still be opening. The first must
    // stay the "v1" screen, so the version is fixed at the call.
    world.remote->strings["ftue.OnboardingPopup"] = "v2";
    auto second = world.service->ShowFtueBidScreen(Tarnwick::MakeContext(), [] {});
    world.Frames(Settle);
    auto* sentence = world.Find<FTUEOnboardingPopup>(FtueService::OnboardingPopupName);
    auto* score = world.Find<FTUEScoreOnboardingPopup>(FtueService::ScoreOnboardingPopupName);
    ASSERT_NE(sentence, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(sentence->bodyText->GetText(), "Win 5 tricks together.");
    EXPECT_EQ(sentence->playButtonText->GetText(), "Play");
    EXPECT_EQ(score->bidTargetText->GetText(), "5");
    EXPECT_EQ(score->bottomContentText->GetText(), "Your team needs 5.");

    // Setting a table for a new language switches to it. The open screens are checked without
    // running a frame, so they must update within the call and keep the 5 they were opened with.
    localization.SetTable("fr", {{"ftueOnboarding_body", "Gagnez {0} plis ensemble."},
                                 {"ftueScoreOnboarding_bottom", "Votre équipe doit en faire {0}."},
                                 {"ftueOnboarding_play", "Jouer"}});
    EXPECT_EQ(sentence->bodyText->GetText(), "Gagnez 5 plis ensemble.");
    EXPECT_EQ(sentence->playButtonText->GetText(), "Jouer");
    EXPECT_EQ(score->bottomContentText->GetText(), "Votre équipe doit en faire 5.");

    // A destroyed screen no longer listens.
    sentence->Play();
    score->Play();
    world.Frames(Settle);
    // There is nothing to compare here: the change must simply not reach the texts of the two
    // closed screens.
    localization.SetTable("de", {{"ftueOnboarding_body", "{0} Stiche."}});
    Runtime::Destroy(localization.GetGameObject());
    world.Frames(1);
}

// Checks the popup's title and skip text, first as it opens and then after a change of language
// while it is open.
TEST_F(FtueServiceTest, TheOptInPopupFollowsTheLanguage) {
    auto& localization = Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
    localization.SetTable("en", {{"ftueOptIn_title", "New to Spades?"}, {"ftueOptIn_skip", "Skip"}});
    world.remote->strings["ftue.OptIn"] = "v1";
    auto flow = world.service->StartFtuePopupFlow(world.Recorder());
    world.Frames(Settle);
    auto* optIn = world.Find<FtueOptInPopup>(FtueService::OptInPopupName);
    ASSERT_NE(optIn, nullptr);
    EXPECT_EQ(optIn->titleText->GetText(), "New to Spades?");
    EXPECT_EQ(optIn->declineButtonText->GetText(), "Skip");
    // As with the bid screens, the new texts must be there before another frame runs.
    localization.SetTable("fr", {{"ftueOptIn_title", "Nouveau au Spades ?"}, {"ftueOptIn_skip", "Passer"}});
    EXPECT_EQ(optIn->titleText->GetText(), "Nouveau au Spades ?");
    EXPECT_EQ(optIn->declineButtonText->GetText(), "Passer");
    // Closes the popup while the localization object still exists; that object is destroyed
    // afterwards.
    optIn->DeclineOnboarding();
    world.Frames(Settle);
    Runtime::Destroy(localization.GetGameObject());
    world.Frames(1);
}

}  // namespace
