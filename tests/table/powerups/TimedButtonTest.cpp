/*
 * Drives a timed button, its multiplier offer and the Hot Hand tap on a headless loop whose clock
 * moves only by a set step, so each expected time is a count of frames. A test builds its objects
 * through the fixture, sets public fields, then starts the fill with SetupTimedButton or, for the
 * multiplier, by running the first frames. After that it advances the loop and reads fill, scale,
 * label and counters, which callbacks change from inside a frame. Logger and statistics reach the
 * code through the service container, and process-wide state is reset around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/GameExternalContext.h"
#include "table/powerups/HotHandButtonController.h"
#include "table/powerups/TimedButton.h"
#include "table/powerups/TimedButtonController.h"
#include "table/powerups/TimedMultiplierButton.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/rules/values/FakeStatistics.h"
#include "ui/localization/LocalizationSettings.h"

namespace {

using namespace Tarnwick::Spades;
using Segments = TimedMultiplierButton::SegmentsConfig;

using TestDoubles::FakeStatistics;

// A headless loop with frames of 50 ms, the bus, a logger and statistics.
class TimedButtonTest : public ::testing::Test {
protected:
    // Process state is cleared before the new bus is installed, so a test starts with this bus and
    // not one left by an earlier test. Logger and statistics are held by the fixture as well as
    // the container, which lets a test read the log and set values while the button uses them.
    TimedButtonTest() {
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::NotificationManager::SetStatic(
            std::make_shared<Tarnwick::NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(), nullptr));
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IStatistics>(statistics);
    }
    ~TimedButtonTest() override { Tarnwick::ProcessState::ResetForTests(); }

    // A timed button with its fill image, as a template makes it.
    TimedButton& MakeTimed(bool transitions) {
        // Awake is held back while the deferral lives. The references assigned below are therefore
        // in place when it runs; without the deferral, AddComponent could wake the button before
        // its image is set.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("Timed");
        auto& fill = Runtime::GameObject::Create("Fill", &object).AddComponent<Runtime::Image>();
        fill.SetType(Runtime::Image::Type::Filled);
        auto& timed = object.AddComponent<TimedButton>();
        timed.targetImage = fill;
        timed.enableTransitions = transitions;
        // Two clearly different colours, so that a test can tell a flashing fill from one painted
        // back to green.
        timed.greenColor.color = {0, 200, 0, 255};
        timed.redColor.color = {200, 0, 0, 255};
        return timed;
    }

    // The multiplier offer with its label, under segments the test gives before its first frame.
    TimedMultiplierButton& MakeMultiplier(const Segments& segments, float duration) {
        // Button and controller share one fill image, and the button reaches the label only
        // through the controller. The segments are just parked here: the first call of Frames
        // hands them over, so a test must use Frames, not loop.RunFrames, for its first frame.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("Doubler");
        auto& fill = Runtime::GameObject::Create("Fill", &object).AddComponent<Runtime::Image>();
        auto& labelObject = Runtime::GameObject::Create("Multiplier", &object);
        auto& label = labelObject.AddComponent<Runtime::Text>();
        auto& controller = object.AddComponent<TimedButtonController>();
        controller.targetImage = fill;
        controller.multiplierTransform = labelObject;
        controller.multiplierText = label;
        auto& button = object.AddComponent<TimedMultiplierButton>();
        button.targetImage = fill;
        button.timedButtonController = controller;
        button.fillDuration = duration;
        pendingSegments = segments;
        pendingButton = &button;
        return button;
    }

    // Applies the parked segments once and clears the pointer, so later calls only run frames and
    // don't reset a fill under way.
    void Frames(int count) {
        if (pendingButton) {
            // Awake read the remote segments (none here): the test's replace them before Start.
            pendingButton->ApplySegments(pendingSegments);
            pendingButton = nullptr;
        }
        loop.RunFrames(count);
    }
    // Runs one frame of the given length, for example 0.24 s as 240,000,000 ns. The step stays set
    // on the clock, so frames run afterwards have this length too, not 50 ms.
    void Step(double seconds) {
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9)));
        loop.RunFrames(1);
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    Segments pendingSegments;
    // Not null only between MakeMultiplier and the next call of Frames.
    TimedMultiplierButton* pendingButton = nullptr;
};

// A fraction equal to the starting fill has no step that crosses it, so it needs its own check at
// both ends: 1 when counting down, 0 when counting up.
TEST_F(TimedButtonTest, AnEventAtTheStartingFillFiresOnTheFirstStepWhicheverWayTheFillRuns) {
    for (const bool countDown : {true, false}) {
        SCOPED_TRACE(countDown ? "counting down" : "counting up");
        auto& timed = MakeTimed(false);
        timed.countDown = countDown;
        std::vector<std::string> fired;
        timed.onStart.Subscribe(timed, [&fired] { fired.push_back("start"); });
        timed.intervalEvents.emplace_back(countDown ? 1.0f : 0.0f, [&fired] { fired.push_back("edge"); });
        timed.intervalEvents.emplace_back(0.5f, [&fired] { fired.push_back("half"); });
        timed.SetupTimedButton(false, 4);
        // Setup places the fill at its start at once, before a frame has run.
        EXPECT_FLOAT_EQ(timed.fillAmount, countDown ? 1.0f : 0.0f);
        loop.RunFrames(1);
        EXPECT_EQ(fired, (std::vector<std::string>{"start", "edge"}));
        // One 0.05 s frame of a 4 s fill moves it by 0.0125, to 0.9875 or 0.0125. That is far from
        // 0.5, so the "half" event must not be among those fired.
        EXPECT_NEAR(timed.fillAmount, countDown ? 1 - 0.05f / 4 : 0.05f / 4, 1e-5);
        EXPECT_NEAR(timed.targetImage->FillAmount(), timed.fillAmount, 1e-5);
        // The callbacks hold a reference to this round's `fired`. The button is destroyed, and a
        // frame run, before that vector goes out of scope and the next round starts.
        Runtime::Destroy(timed.GetGameObject());
        loop.RunFrames(1);
    }
}

// With a duration of 1 s the fill equals one minus the time passed, so the two steps can be aimed
// just before and just after chosen fractions.
TEST_F(TimedButtonTest, OneStepOverSeveralFractionsFiresTheirEventsInOrderAndStartsTheFlash) {
    auto& timed = MakeTimed(false);
    std::vector<float> fired;
    // Unsorted on purpose: the preparation orders them the way the fill meets them.
    timed.intervalEvents.emplace_back(0.25f, [&fired] { fired.push_back(0.25f); });
    // The flash is started by an interval event, at the same fraction as a plain one: two events
    // with equal fractions must both fire.
    timed.intervalEvents.emplace_back(0.5f, [&timed] { timed.StartFlashing(); });
    timed.intervalEvents.emplace_back(0.75f, [&fired] { fired.push_back(0.75f); });
    timed.intervalEvents.emplace_back(0.5f, [&fired] { fired.push_back(0.5f); });
    timed.SetupTimedButton(false, 1);
    // Stops at 0.76, just short of the first event at 0.75.
    Step(0.24);
    EXPECT_NEAR(timed.fillAmount, 0.76f, 1e-5);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(timed.IsFlashing());
    // Goes from 0.76 to 0.49 in one frame and so passes 0.75 and both events at 0.5. The later
    // fraction must not come first, and none may be skipped because the step was long.
    Step(0.27);
    EXPECT_NEAR(timed.fillAmount, 0.49f, 1e-5);
    EXPECT_EQ(fired, (std::vector<float>{0.75f, 0.5f}));
    EXPECT_TRUE(timed.IsFlashing());
    // Three of the four events are spent; index 3 is the one at 0.25, still to come.
    EXPECT_EQ(timed.nextEventIndex, 3);
}

// Follows the whole hand-over: scale-in, fill, finish, scale-out, then the fallback's own
// scale-in. The fallback starts inactive, so the frame in which it turns active marks the
// hand-over.
TEST_F(TimedButtonTest, WhenTheFillRunsOutTheButtonScalesAwayAndItsFallbackScalesIn) {
    auto& timed = MakeTimed(true);
    auto& fallback = Runtime::GameObject::Create("Fallback");
    fallback.SetActive(false);
    auto invoked = std::make_shared<Runtime::Event<>>();
    int invocations = 0;
    invoked->Subscribe(timed, [&invocations] { ++invocations; });
    int finished = 0;
    timed.onFinish.Subscribe(timed, [&finished] { ++finished; });
    timed.SetCallbackObject(&fallback, invoked);
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(timed.GetTransform().LocalScale().x, 0) << "not seen before its first offer";
    timed.SetupTimedButton(true, 1);
    // Four frames are 0.2 s, inside the 0.3 s scale-in. The next four bring the total to 0.4 s, by
    // which time the button has full size and the fill is running.
    loop.RunFrames(4);
    EXPECT_FALSE(timed.IsFilling()) << "the fill waits for the scale-in";
    EXPECT_FLOAT_EQ(timed.fillAmount, 1);
    loop.RunFrames(4);
    EXPECT_TRUE(timed.IsFilling());
    EXPECT_FLOAT_EQ(timed.GetTransform().LocalScale().x, 1);
    // Frame by frame: when the fill ran out, when the fallback came, and how it grew.
    int frame = 0;
    // The value -1 stands for "has not happened", so an event that never comes fails the
    // comparisons below.
    int finishedAt = -1;
    int fallbackAt = -1;
    int invokedAt = -1;
    float fallbackScaleThen = -1;
    // Added beside the counting subscribers, not in their place: the counters show that each event
    // came once, these show in which frame.
    timed.onFinish.Subscribe(timed, [&] { finishedAt = frame; });
    invoked->Subscribe(timed, [&] { invokedAt = frame; });
    // Sixty frames are 3 s, enough for the 1 s fill, the 0.3 s scale-out and the fallback's
    // scale-in.
    for (frame = 1; frame <= 60; ++frame) {
        loop.RunFrames(1);
        if (fallbackAt < 0 && fallback.ActiveSelf()) {
            fallbackAt = frame;
            fallbackScaleThen = fallback.GetTransform().LocalScale().x;
        }
    }
    EXPECT_EQ(finished, 1);
    // The margin of two frames covers the part of the fill that already ran in the second batch of
    // four frames above.
    EXPECT_NEAR(finishedAt, 20, 2) << "1 s of 50 ms frames";
    EXPECT_NEAR(fallbackAt - finishedAt, 6, 1) << "after the 0.3 s scale-out";
    EXPECT_FLOAT_EQ(timed.GetTransform().LocalScale().x, 0);
    EXPECT_EQ(invocations, 1);
    EXPECT_EQ(invokedAt, fallbackAt) << "raised as the fallback comes in, not after its scale-in";
    // Still below full size when first seen active, which shows that the fallback grows in and
    // doesn't appear at once.
    EXPECT_LT(fallbackScaleThen, 1);
    EXPECT_FLOAT_EQ(fallback.GetTransform().LocalScale().x, 1);
}

// SetCallbackObject is not called here. The parent makes a replacement visible: anything put
// beside the button would raise the child count above 1.
TEST_F(TimedButtonTest, WithoutAFallbackTheButtonScalesAwayAndNothingTakesItsPlace) {
    auto& timed = MakeTimed(true);
    auto& parent = Runtime::GameObject::Create("Row");
    timed.GetGameObject().SetParent(&parent);
    loop.RunFrames(1);
    timed.SetupTimedButton(false, 0.5f);
    // Two seconds, well past the 0.5 s fill and the scale-out after it.
    loop.RunFrames(40);
    EXPECT_FALSE(timed.IsFilling());
    EXPECT_FLOAT_EQ(timed.GetTransform().LocalScale().x, 0);
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_TRUE(debug->Errors().empty());
}

// The same button runs twice, with the named statistic at 0 and then at 1. At 0 the fill is held
// after onStart; at 1 it runs to its end.
TEST_F(TimedButtonTest, AFillHeldByItsStatisticStaysFullAfterRaisingStart) {
    for (const std::int64_t used : {0, 1}) {
        SCOPED_TRACE(used);
        statistics->values["HotHandUsedEver"] = used;
        auto& timed = MakeTimed(false);
        timed.BoostUsedStatistic = "HotHandUsedEver";
        int started = 0;
        int finished = 0;
        timed.onStart.Subscribe(timed, [&started] { ++started; });
        timed.onFinish.Subscribe(timed, [&finished] { ++finished; });
        int reached = 0;
        // An event at the starting fill fires on the first step of a running fill, so a count of 0
        // proves that a held fill takes no step at all.
        timed.intervalEvents.emplace_back(1.0f, [&reached] { ++reached; });
        timed.SetupTimedButton(false, 1);
        loop.RunFrames(40);
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(timed.IsFilling());
        if (used) {
            EXPECT_EQ(finished, 1);
            EXPECT_EQ(reached, 1);
            // An upper bound, which holds whether the last step lands on zero or goes past it.
            EXPECT_LE(timed.fillAmount, 0);
        } else {
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(reached, 0) << "held: no event fires";
            EXPECT_FLOAT_EQ(timed.fillAmount, 1);
            EXPECT_FLOAT_EQ(timed.targetImage->FillAmount(), 1);
        }
        Runtime::Destroy(timed.GetGameObject());
        loop.RunFrames(1);
    }
}

// SetActive(false) is followed by its checks with no frame between, so flash, fill and colour must
// be settled by the call itself.
TEST_F(TimedButtonTest, DisablingStopsTheFillAndTheFlashAndPaintsTheFillGreen) {
    auto& timed = MakeTimed(false);
    timed.SetupTimedButton(false, 2);
    loop.RunFrames(2);
    timed.StartFlashing();
    loop.RunFrames(3);
    // Shows that the flash has changed the colour; without this the check for green further down
    // would pass even if disabling painted nothing.
    EXPECT_NE(timed.targetImage->GetColor(), timed.greenColor.ToColor());
    const float fill = timed.fillAmount;
    timed.GetGameObject().SetActive(false);
    EXPECT_FALSE(timed.IsFlashing());
    EXPECT_FALSE(timed.IsFilling());
    EXPECT_EQ(timed.targetImage->GetColor(), timed.greenColor.ToColor());
    // Five more frames would take 0.125 off a 2 s fill if it were still running.
    loop.RunFrames(5);
    EXPECT_FLOAT_EQ(timed.fillAmount, fill);
}

// --- Multiplier segments ---

struct SegmentsCase {
    const char* name;
    const char* text;
    // Whether reading the text must log an exception; the test expects exactly one or none.
    bool logged;
    std::vector<float> percents;
    std::vector<float> multipliers;
    float flashing;
};

// A bad text is refused as a whole. With percents [1, 0.5] and multipliers [2], for instance, the
// result is the complete default, not the one pair that matches.
TEST_F(TimedButtonTest, SegmentsThatAreMissingUnequalOrUnreadableGiveTheDefaultWithOneLoggedException) {
    const Segments& fallback = Segments::Default();
    const std::vector<SegmentsCase> cases = {
        {"the default text", "{}", true, fallback.FillPercents, fallback.Multipliers, 0.5f},
        {"unequal arrays", R"({"FillPercents": [1, 0.5], "Multipliers": [2]})", true, fallback.FillPercents,
         fallback.Multipliers, 0.5f},
        {"no multipliers", R"({"FillPercents": [1]})", true, fallback.FillPercents, fallback.Multipliers, 0.5f},
        {"not JSON", "segments please", true, fallback.FillPercents, fallback.Multipliers, 0.5f},
        {"a text among the numbers", R"({"FillPercents": [1, "half"], "Multipliers": [2, 1]})", true,
         fallback.FillPercents, fallback.Multipliers, 0.5f},
        {"valid", R"({"FillPercents": [1, 0.5], "Multipliers": [2, 1], "FlashingFillPercent": 0})", false,
         {1, 0.5f}, {2, 1}, 0},
    };
    for (const SegmentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so the count below belongs to this text alone.
        debug->lines.clear();
        const Segments config = Segments::FromText(c.text, debug.get());
        EXPECT_EQ(config.FillPercents, c.percents);
        EXPECT_EQ(config.Multipliers, c.multipliers);
        EXPECT_FLOAT_EQ(config.FlashingFillPercent, c.flashing);
        EXPECT_EQ(debug->Of(TestSupport::RecordingDebug::Level::Exception).size(), c.logged ? 1u : 0u);
    }
    debug->lines.clear();
    Segments::FromText("{}", debug.get());
    // ASSERT, because the next line reads the first entry and must not run on an empty log.
    ASSERT_EQ(debug->lines.size(), 1u);
    EXPECT_EQ(debug->lines[0].text, "Received SegmentsConfig is invalid: {}");
    // Without remote configuration the game reads "{}".
    debug->lines.clear();
    // GetConfig is given no logger. That the line still arrives in `debug` shows it was taken from
    // the service container.
    EXPECT_EQ(Segments::GetConfig().Multipliers, fallback.Multipliers);
    EXPECT_EQ(debug->lines.size(), 1u);
}

// The offer can be tapped while it scales in, before the fill's first step: it shows and holds its first
// segment from the moment it appears.
TEST_F(TimedButtonTest, TheDefaultSegmentsOfferThreeTwoOneAndAHalfAndOneTimesThenScaleAway) {
    auto& button = MakeMultiplier(Segments::Default(), 5);
    auto& label = *button.timedButtonController->multiplierText;
    // Pairs of time and label, added only when the label differs from the last one. Four entries
    // therefore mean three changes, with no flicker back.
    std::vector<std::pair<double, std::string>> shown;
    double flashingFrom = -1;
    // Moved on after each frame, so callbacks raised inside a frame record the time at its start,
    // while the samples in the loop record its end. The tolerances below leave room for this
    // one-frame difference.
    double elapsed = 0;
    double startedAt = -1;
    double finishedAt = -1;
    button.onStart.Subscribe(button, [&] { startedAt = elapsed; });
    button.onFinish.Subscribe(button, [&] { finishedAt = elapsed; });
    Frames(1);
    EXPECT_EQ(label.GetText(), "3x");
    EXPECT_FLOAT_EQ(button.timedButtonController->CurrentMultiplier(), 3);
    // Two hundred frames are 10 s, about twice what scale-in, the 5 s fill and scale-out need
    // together.
    for (int frame = 0; frame < 200; ++frame) {
        loop.RunFrames(1);
        elapsed += 0.05;
        if (shown.empty() || shown.back().second != label.GetText()) shown.emplace_back(elapsed, label.GetText());
        if (flashingFrom < 0 && button.timedButtonController->IsFlashing()) flashingFrom = elapsed;
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].second, "3x");
    EXPECT_EQ(shown[1].second, "2x");
    EXPECT_EQ(shown[2].second, "1.5x");
    EXPECT_EQ(shown[3].second, "1x");
    // The scale-in takes 0.3 s; each later label changes halfway through its 0.4 s pop.
    EXPECT_NEAR(startedAt, 0.3, 0.11);
    // Taking off half a pop (0.2 s) gives the moment the segment began. After 1.25 s of a 5 s fill
    // 0.75 is left, and after 2.5 s 0.5 is left, which is also where the flash sets in.
    EXPECT_NEAR(shown[1].first - 0.2 - startedAt, 1.25, 0.11);
    EXPECT_NEAR(shown[2].first - 0.2 - startedAt, 2.5, 0.11);
    EXPECT_NEAR(flashingFrom - startedAt, 2.5, 0.11);
    EXPECT_NEAR(finishedAt - startedAt, 5.0, 0.16);
    EXPECT_FLOAT_EQ(button.timedButtonController->CurrentMultiplier(), 1);
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 0);
}

// A flashing fraction of 0 turns the flash off. The check is made after every frame and goes on
// for a second past the 2 s fill, so a flash in the very last step would be caught too.
TEST_F(TimedButtonTest, TwoSegmentsWithoutFlashingGiveTwiceThenOnceAndNeverFlash) {
    const Segments segments = Segments::FromText(
        R"({"FillPercents": [1, 0.5], "Multipliers": [2, 1], "FlashingFillPercent": 0})", debug.get());
    auto& button = MakeMultiplier(segments, 2);
    // Set before the first frame, so that the offer starts without waiting for a scale-in.
    button.enableTransitions = false;
    auto& controller = *button.timedButtonController;
    std::vector<float> multipliers;
    Frames(1);
    for (int frame = 0; frame < 60; ++frame) {
        loop.RunFrames(1);
        if (multipliers.empty() || multipliers.back() != controller.CurrentMultiplier())
            multipliers.push_back(controller.CurrentMultiplier());
        EXPECT_FALSE(controller.IsFlashing());
    }
    EXPECT_EQ(multipliers, (std::vector<float>{2, 1}));
    EXPECT_EQ(controller.multiplierText->GetText(), "1x");
}

// FormatMultiplier is static and takes no locale: it goes by the settings selected at the time of
// the call, so the same 1.5 gives "1.5x" and then "1,5x". Whole numbers carry no decimals.
TEST_F(TimedButtonTest, TheMultiplierIsWrittenByTheSelectedLanguagesNumberConventions) {
    auto& settings = Tarnwick::Spades::LocalizationSettings::Current();
    EXPECT_EQ(TimedButtonController::FormatMultiplier(1.5f), "1.5x");
    EXPECT_EQ(TimedButtonController::FormatMultiplier(3), "3x");
    settings.SelectLocale(Locale{"fr", "Français", ""});
    EXPECT_EQ(TimedButtonController::FormatMultiplier(1.5f), "1,5x");
    EXPECT_EQ(TimedButtonController::FormatMultiplier(1.25f), "1,25x");
}

// --- The Hot Hand button ---

TEST_F(TimedButtonTest, AHotHandTapRecordsTheSecondsTakenAndAsksForTheRedeal) {
    auto& timed = MakeTimed(false);
    HotHandButtonController* hotHand = nullptr;
    {
        // The inner block ends the deferral before the loop runs, and both references are assigned
        // by then. The pointer is declared outside so that the test can still reach the
        // controller.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& buttonObject = Runtime::GameObject::Create("HotHandButton", &timed.GetGameObject());
        auto& button = buttonObject.AddComponent<Runtime::Button>();
        hotHand = &buttonObject.AddComponent<HotHandButtonController>();
        hotHand->_button = button;
        hotHand->_hotHandTimedButton = timed;
    }
    std::vector<Tarnwick::ContextPtr> requests;
    // Keeps the data of each request in order, so that the second tap can be examined after both
    // are done.
    Tarnwick::NotificationManager::AddObserver("PowerUpButtonPressed", [&requests](const Tarnwick::NotificationPtr& posted) {
        requests.push_back(posted->data);
    });
    loop.RunFrames(1);
    // Each call starts a new 4 s offer, lets it run and taps. Adding 0.5 rounds to the nearest
    // frame: 1 s gives 20 frames, and 0 s gives none, so that tap comes before the fill has moved.
    auto tapAfter = [&](double seconds) {
        timed.SetupTimedButton(true, 4);
        const int frames = static_cast<int>(seconds / 0.05 + 0.5);
        loop.RunFrames(frames);
        hotHand->_button->Click();
        // Stays at -1 if the tap records nothing under the key, which fails both comparisons.
        float taken = -1;
        GameExternalContext()->TryGetAs("hotHandTimeToRespond", taken);
        return taken;
    };
    EXPECT_NEAR(tapAfter(0), 0, 1e-5) << "a tap while the offer is still full";
    EXPECT_NEAR(tapAfter(1), 1, 1e-4);
    ASSERT_EQ(requests.size(), 2u);
    std::string itemType;
    std::string execute;
    requests[1]->TryGetAs("itemType", itemType);
    requests[1]->TryGetAs("ExecuteImmediateNotificationName", execute);
    EXPECT_EQ(itemType, "hotHand");
    EXPECT_EQ(execute, "ExecuteImmediateHotHandPowerUp");

    // The test itself posts the notification named in the request, since the button must go on
    // that message and not on the tap.
    Tarnwick::NotificationManager::Post(nullptr, "ExecuteImmediateHotHandPowerUp", Tarnwick::MakeContext());
    loop.RunFrames(10);
    EXPECT_FLOAT_EQ(hotHand->GetTransform().LocalScale().x, 0) << "the button goes as the re-deal begins";
}

}  // namespace
