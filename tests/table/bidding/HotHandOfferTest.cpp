/*
 * Drives the bidding screen's timed Hot Hand offer through simulated frames and checks what the
 * player sees and which bid comes out. Each test sets the offer's condition and the round's
 * settings before it opens the screen, then steps frames so that timers, scaling and closing can
 * run. Results are read from the active state of the offer and its fallback, from the "chosen"
 * entry of the opened context, and from the outcomes the world collects. Clicks, queued pointer
 * events and posted notifications stand for the player and the rest of the game. The last suite
 * renders the running offer at two sizes and checks layout and pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameExternalContext.h"
#include "table/powerups/HotHandButtonController.h"
#include "table/powerups/TimedButton.h"
#include "tests/table/bidding/BiddingTestSupport.h"

namespace BiddingTests {
namespace {

// Holds no "chosen" entry, so Chosen reads "none" until the screen answers. The suggested 4 is the
// bid that a plain tap on the place-bid button yields.
ContextPtr BidContext() { return MakeContext({{"minimum", 1}, {"maximum", 13}, {"suggestedBid", 4}}); }

// Turning the number into text lets one comparison cover both a missing or unreadable value and a
// wrong one: -2 gives "-2", no entry gives "none".
std::string Chosen(const ContextPtr& context) {
    std::int32_t chosen = 0;
    return context->TryGetAs("chosen", chosen) ? std::to_string(chosen) : "none";
}

bool Shown(const Runtime::GameObject& object) { return object.ActiveInHierarchy(); }

// The bidding screen with the Hot Hand condition the test decides; frames of 1/60 s.
class HotHandOfferTest : public ::testing::Test {
protected:
    HotHandOfferTest() { world.InstallTexts(); }

    // Installs a condition that answers with canHotHand as it stands at the time of the call, so a
    // test can change the flag between openings of the same screen. The lambda captures the
    // fixture, which therefore has to outlive the screen.
    CarouselBidPopup& MakeScreen() {
        auto& screen = world.MakeScreen();
        screen.canHotHandSource = [this](const Tarnwick::Context& context) {
            // suggestedBid comes from BidContext, so finding it shows that the condition was
            // handed the context the screen was opened with.
            evaluated = context.Contains("suggestedBid");
            return canHotHand;
        };
        return screen;
    }
    Runtime::GameObject& Offer(CarouselBidPopup& screen) { return screen.hotHandTimedButton->GetGameObject(); }
    Runtime::GameObject& PlaceButton(CarouselBidPopup& screen) { return screen.normalPlaceBidButton->GetGameObject(); }

    BiddingWorld world;
    bool canHotHand = true;
    bool evaluated = false;
};

// One row of the gate table. The offered flag is the expected answer of UseHotHand and the
// expected visibility of the offer; the place-bid button is expected to show the opposite.
struct GateCase {
    const char* name;
    bool canHotHand;
    std::int64_t usedThisRound;
    bool offered;
};

// The same screen is reopened for each row, so a row also shows that the decision is taken anew.
// The third row keeps the condition true and raises the used count to 1, which alone has to
// withhold the offer.
TEST_F(HotHandOfferTest, TheOfferIsMadeOnlyWhenItsConditionHoldsAndNoHotHandWasUsedThisRound) {
    const GateCase cases[] = {
        {"allowed", true, 0, true},
        {"the condition fails", false, 0, false},
        {"one used this round", true, 1, false},
    };
    auto& screen = MakeScreen();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        canHotHand = c.canHotHand;
        // The checks follow Open directly, so the flag and the count must be in place before it.
        world.settings.hotHandsUsedRound = c.usedThisRound;
        world.Open(screen, BidContext());
        EXPECT_TRUE(evaluated) << "the condition reads the open context";
        EXPECT_EQ(screen.UseHotHand(), c.offered);
        EXPECT_EQ(Shown(Offer(screen)), c.offered);
        EXPECT_EQ(Shown(PlaceButton(screen)), !c.offered) << "the offer stands in the place-bid button's slot";
        screen.Close().Forget();
        // Close is not awaited; 20 frames, a third of a second, let it finish before the next row
        // opens the screen again.
        world.Frames(20);
    }
}

TEST_F(HotHandOfferTest, TheBadgeShowsWhenNoHotHandIsHeldAndTheOfferLastsItsConfiguredTime) {
    auto& screen = MakeScreen();
    auto& timed = *screen.hotHandTimedButton;
    // With 0 held the badge is active, with 2 it is not. The duration is the same in both runs, so
    // the drain checked below does not depend on the amount held.
    for (const std::int64_t held : {0, 2}) {
        SCOPED_TRACE(held);
        world.settings.hotHandAmount = held;
        world.settings.hotHandButtonDuration = 2;
        world.Open(screen, BidContext());
        EXPECT_EQ(timed.rvIcon->ActiveSelf(), held == 0);
        EXPECT_FLOAT_EQ(timed.fillDuration, 2);
        // 60 frames of 1/60 s are 1 s, and 1 s of 2 s leaves the fill at 0.5. The tolerance of
        // 0.05 is worth 0.1 s, or six frames.
        world.Frames(60);
        EXPECT_NEAR(timed.fillAmount, 0.5f, 0.05f) << "about 1 s into a 2 s offer";
        screen.Close().Forget();
        world.Frames(20);
    }
}

// A fresh screen for each setting, so that neither run inherits the fallback of the other.
TEST(HotHandOfferRunOutTest, AnOfferThatRunsOutLeavesThePlaceBidButtonOrTheHintPanelToBid) {
    // What replaces the offer depends on manualHintActive: the place-bid button in a plain round,
    // the hint panel otherwise. Both paths have to end in the same bid.
    for (const bool manualHint : {false, true}) {
        SCOPED_TRACE(manualHint ? "manual hint" : "plain");
        BiddingWorld local;
        local.InstallTexts();
        local.settings.manualHintActive = manualHint;
        auto& screen = local.MakeScreen();
        screen.canHotHandSource = [](const Tarnwick::Context&) { return true; };
        // The suggested bid is 6 here so that the index checked below, 5, cannot be mistaken for
        // the bid itself.
        local.Open(screen, MakeContext({{"minimum", 1}, {"maximum", 13}, {"suggestedBid", 6}}));
        auto& fallback = manualHint ? *screen.manualHintContainer : screen.normalPlaceBidButton->GetGameObject();
        EXPECT_FALSE(Shown(fallback));
        // No duration is set, so the world's own setting applies. The offer must still stand after
        // 240 frames (4 s) and be replaced by frame 300 (5 s), with both scale animations finished
        // by then.
        local.Frames(60 * 4);
        EXPECT_FALSE(Shown(fallback)) << "still offered";
        local.Frames(60);
        EXPECT_TRUE(Shown(fallback));
        EXPECT_FLOAT_EQ(screen.hotHandTimedButton->GetTransform().LocalScale().x, 0);
        EXPECT_FLOAT_EQ(fallback.GetTransform().LocalScale().x, 1);
        local.Frames(20);  // past the guard that keeps a tap on the offer from landing on its fallback
        if (manualHint) {
            // Brought in with the hint's own set-up: the hint button works.
            screen.manualHintButton->Click();
            // Counting up from the minimum of 1, the bid 6 sits at index 5.
            EXPECT_EQ(screen.currentIndex, 5);
            local.Frames(30);
            screen.manualHintPlaceBidButton->Click();
        } else {
            screen.normalPlaceBidButton->Click();
        }
        local.Frames(30);
        EXPECT_EQ(Chosen(local.opened), "6");
        EXPECT_EQ(local.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
    }
}

// Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 40) and (300, 120)
// give (200, 80). The result is used directly as a pointer position.
Runtime::Vector2 CenterOf(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The offer runs out as the player reaches for it: the place-bid button comes in under the finger. Neither
// a press held on the offer nor a tap the moment the button appears places a bid never chosen; a tap once
// the player can see the button does.
TEST(HotHandOfferRunOutTest, ATapMeantForTheOfferThatRanOutPlacesNoBid) {
    // The two runs differ in when the press starts: on the offer before the swap, or over the new
    // button shortly after it. The release lands over the button in both.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "pressed on the offer, released over the button" : "tapped as the button appears");
        BiddingWorld local;
        local.InstallTexts();
        // A 1 s offer is just about spent after the 60 frames below, so the press on it falls
        // right before the swap.
        local.settings.hotHandButtonDuration = 1;
        auto& screen = local.MakeScreen();
        screen.canHotHandSource = [](const Tarnwick::Context&) { return true; };
        local.Open(screen, BidContext());
        Runtime::GameObject& place = screen.normalPlaceBidButton->GetGameObject();
        auto* hotHand = screen.hotHandTimedButton->GetGameObject().GetComponentInChildren<HotHandButtonController>();
        ASSERT_NE(hotHand, nullptr);
        local.Frames(60);
        const Runtime::Vector2 at = CenterOf(hotHand->_button->GetGameObject());
        if (held) Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        // The cap of 120 frames turns a swap that does not come into a failed assertion instead of
        // an endless loop.
        int frames = 0;
        while (!Shown(place) && frames++ < 120) local.Frames(1);
        ASSERT_TRUE(Shown(place));
        local.Frames(18);  // the button has scaled in under the finger
        const Runtime::Vector2 over = CenterOf(place);
        if (!held) Runtime::Input::Queue(Runtime::InputEvent::Down(over));
        // One frame between press and release lets the input system handle them in separate
        // frames, as with a real finger.
        local.Frames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(over));
        local.Frames(30);
        EXPECT_TRUE(local.outcomes.empty()) << "no bid was chosen";
        EXPECT_EQ(Chosen(local.opened), "none");

        // By now at least 49 frames, about 0.8 s, have passed since the button appeared. The same
        // tap has to bid the suggested 4, which shows that the guard wears off and leaves the
        // button working.
        Runtime::Input::Queue(Runtime::InputEvent::Down(over));
        local.Frames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(over));
        local.Frames(30);
        EXPECT_EQ(Chosen(local.opened), "4") << "a tap the player meant";
    }
}

// Follows the whole exchange: the click posts PowerUpButtonPressed and stores the response time,
// and the test then posts the two notifications that answer it. The value carried by HotHandUsed
// becomes the chosen one and closes the screen.
TEST_F(HotHandOfferTest, AHotHandTapAsksForTheRedealAndTheRedealValueClosesTheScreen) {
    auto& screen = MakeScreen();
    world.Listen("PowerUpButtonPressed");
    world.Open(screen, BidContext());
    auto* hotHand = Offer(screen).GetComponent<HotHandButtonController>();
    ASSERT_NE(hotHand, nullptr);
    world.Frames(60);
    hotHand->_button->Click();
    EXPECT_EQ(world.heard, std::vector<std::string>{"PowerUpButtonPressed"});
    // Starting from 0 makes an entry that was not written fail the check below. The click comes 60
    // frames after opening, hence about 1 s.
    float taken = 0;
    Tarnwick::Spades::GameExternalContext()->TryGetAs("hotHandTimeToRespond", taken);
    EXPECT_NEAR(taken, 1.0f, 0.05f);

    Tarnwick::NotificationManager::Post(nullptr, "ExecuteImmediateHotHandPowerUp", MakeContext());
    Tarnwick::NotificationManager::Post(nullptr, "HotHandUsed", MakeContext({{"chosen", -2}}));
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "-2");
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
    EXPECT_FALSE(screen.hotHandTimedButton->IsFilling()) << "a hidden screen's offer does not run on";

    // The re-dealt hand is bid on without an offer: one Hot Hand a round.
    world.settings.hotHandsUsedRound = 1;
    // Reopens the same screen after its offer was cut short, so a leftover timer or visible offer
    // would show up here.
    world.Open(screen, BidContext());
    EXPECT_FALSE(Shown(Offer(screen)));
    EXPECT_TRUE(Shown(PlaceButton(screen)));
    // Six seconds outlast the offer at the world's own duration, which the run-out test sees end
    // within 5 s.
    world.Frames(60 * 6);
    EXPECT_TRUE(Shown(PlaceButton(screen)));
    EXPECT_FALSE(Shown(Offer(screen))) << "the earlier offer does not come back";
}

// "soon" cannot be read as a number, so no bid is reported. The screen must still close, with
// ClosedWithoutBid as the outcome and an error that names the notification.
TEST_F(HotHandOfferTest, AHotHandWhoseValueIsNotANumberStillClosesTheScreen) {
    auto& screen = MakeScreen();
    world.Open(screen, BidContext());
    Tarnwick::NotificationManager::Post(nullptr, "HotHandUsed", MakeContext({{"chosen", std::string("soon")}}));
    world.Frames(30);
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::ClosedWithoutBid});
    bool logged = false;
    for (const std::string& error : world.Errors()) logged = logged || error.find("HotHandUsed") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The parameter is the window size in pixels, width and then height.
class HotHandOfferScreenshotTest : public ::testing::TestWithParam<Runtime::Vector2> {};

// The running offer in the place-bid button's slot: inside the panel, its name readable, its ring part
// drained, the badge on its corner.
TEST_P(HotHandOfferScreenshotTest, TheRunningOfferReadsInsideThePanel) {
    const Runtime::Vector2 size = GetParam();
    BiddingWorld world;
    world.InstallTexts();
    // The size is set before the screen is made, so that it is laid out for that window from the
    // start.
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    auto& screen = world.MakeScreen();
    screen.canHotHandSource = [](const Tarnwick::Context&) { return true; };
    world.Open(screen, BidContext());
    world.Frames(60);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // A picture is written just when the variable is set; the checks below work on an image
    // rendered in memory either way.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/bidding-hothand-" + std::to_string(int(size.x)) +
                                                ".png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    auto& offer = screen.hotHandTimedButton->GetGameObject();
    Runtime::GameObject* panel = offer.Parent();
    ASSERT_NE(panel, nullptr);
    // Corner 0 holds the smaller x and y and corner 2 the larger, so containment comes down to
    // comparing these two.
    const auto panelCorners = panel->GetTransform().WorldCorners();
    const auto offerCorners = offer.GetTransform().WorldCorners();
    EXPECT_GE(offerCorners[0].x, panelCorners[0].x);
    EXPECT_LE(offerCorners[2].x, panelCorners[2].x);
    EXPECT_GE(offerCorners[0].y, panelCorners[0].y);
    Runtime::Text& caption = *screen.hotHandTimedButton->_buttonText;
    EXPECT_EQ(caption.GetText(), "Hot Hand");
    EXPECT_FALSE(list.CommandsOf(caption.GetGameObject().Name()).empty());
    const auto captionCorners = caption.GetTransform().WorldCorners();
    EXPECT_GE(captionCorners[0].x, offerCorners[0].x);
    EXPECT_LE(captionCorners[2].x, offerCorners[2].x);
    // Phone size: the caption is at least 15 px high on a 540 px wide window.
    EXPECT_GE((captionCorners[2].y - captionCorners[0].y) * 540 / size.x, 15.0f);
    EXPECT_FALSE(list.CommandsOf("Countdown").empty());
    EXPECT_LT(screen.hotHandTimedButton->targetImage->FillAmount(), 0.9f);
    // The gold of the button shows between the ring and the caption.
    const float midY = (offerCorners[0].y + offerCorners[2].y) / 2;
    // The offsets are given for a 1080 px wide window and shrink with it: 4 and 40 px there become
    // 2 and 20 px at 540. The point lies just left of the caption and off the middle line.
    const Runtime::Color gold = Runtime::Screenshot::PixelAt(
        *image, static_cast<int>(captionCorners[0].x - 4 * size.x / 1080), static_cast<int>(midY + 40 * size.x / 1080));
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.g, 0.6f);
    EXPECT_LT(gold.b, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HotHandOfferScreenshotTest,
                         ::testing::Values(Runtime::Vector2{540, 960}, Runtime::Vector2{1080, 1920}));

}  // namespace
}  // namespace BiddingTests
