/*
 * Drives the carousel bid screen as a player would and checks the selection, the strip, the
 * slider, the team line and the way each request ends. Most tests make one screen, open it with a
 * bid context, move or place, run frames and then read the context and the outcomes. A position
 * counts from 0 along the strip, and the bid at it is the position plus the minimum, so position 3
 * is bid 4 when the minimum is 1 and bid 3 when nil is offered. Frame counts are chosen around the
 * screen's own times, such as the 0.1 s snap, so changing one means checking the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "table/bidding/CarouselBidNumber.h"
#include "table/bidding/IWinStreakFlameWidget.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "tests/runtime/ui/ControlsTestSupport.h"
#include "tests/table/bidding/BiddingTestSupport.h"
#include "ui/haptics/HapticsManager.h"
#include "ui/toasts/GenericToastPopup.h"

namespace BiddingTests {
namespace {

using Movement = CarouselBidPopup::MovementType;

ContextPtr BidContext(int minimum, int maximum, std::optional<int> suggested = std::nullopt) {
    // The high card count is fixed at 3, which the high-bid test relies on for its limit.
    auto context = MakeContext({{"minimum", minimum}, {"maximum", maximum}, {"highCardsCount", 3}});
    // Without a suggestion the key is left out altogether, so the screen meets a missing value and
    // not a 0, which would mean nil.
    if (suggested) context->Set("suggestedBid", *suggested);
    return context;
}

std::string Shown(const CarouselBidPopup& screen, int position) {
    return screen.carouselElements[static_cast<std::size_t>(position)]->bidText->GetText();
}

bool SlotShown(const CarouselBidPopup& screen, int position) {
    return screen.carouselElements[static_cast<std::size_t>(position)]->GetGameObject().ActiveSelf();
}

// With a strip 2400 wide and numbers 150 apart, the strip stands at 1200 for position 0 and at 900
// for position 2.
float StripX(const CarouselBidPopup& screen) { return screen.contentContainer->GetTransform().AnchoredPosition().x; }

// Tells a context without a bid apart from one holding 0, since 0 is a real choice: nil.
std::string Chosen(const ContextPtr& context) {
    std::int32_t chosen = 0;
    return context->TryGetAs("chosen", chosen) ? std::to_string(chosen) : "none";
}

// The kind of movement that last changed the selection: "none" after opening, then "slider",
// "drag" or "tap".
std::string SliderBidType(const ContextPtr& context) {
    std::string type;
    context->TryGetAs("sliderBidType", type);
    return type;
}

// GoogleTest builds a new fixture for each test, so settings, outcomes and heard notifications
// start afresh.
class CarouselBidPopupTest : public ::testing::Test {
protected:
    CarouselBidPopupTest() { world.InstallTexts(); }

    BiddingWorld world;
};

// The last position is the maximum minus the minimum: 12 - 1 = 11 without nil, 13 - 0 = 13 with
// it.
struct OpeningCase {
    const char* name;
    int minimum;
    int maximum;
    std::optional<int> suggested;
    bool manualHint;
    int expectedIndex;
    const char* expectedBid;
    int lastPosition;
};

TEST_F(CarouselBidPopupTest, TheOpeningLaysOutTheNumbersAndPresetsTheSuggestionOrBidOne) {
    const std::vector<OpeningCase> cases{
        {"no nil, suggestion 3", 1, 12, 3, false, 2, "3", 11},
        {"nil offered, no suggestion: bid 1, not nil", 0, 13, std::nullopt, false, 1, "1", 13},
        {"nil offered, suggestion 4", 0, 13, 4, false, 4, "4", 13},
        {"manual hint: bid 1 whatever the suggestion", 1, 13, 6, true, 0, "1", 12},
        {"manual hint with nil: bid 1", 0, 13, 6, true, 1, "1", 13},
    };
    // One screen serves all the cases, so each opening must also undo what the one before it left,
    // such as the manual hint's layout.
    auto& screen = world.MakeScreen();
    for (const OpeningCase& c : cases) {
        world.settings.manualHintActive = c.manualHint;
        world.Open(screen, BidContext(c.minimum, c.maximum, c.suggested));
        EXPECT_EQ(screen.currentIndex, c.expectedIndex) << c.name;
        EXPECT_EQ(Shown(screen, screen.currentIndex), c.expectedBid) << c.name;
        EXPECT_EQ(screen.maxCarouselContent, c.lastPosition) << c.name;
        // For suggestion 4 with nil offered the strip is 2400 wide, so it must stand at 1200 - 150
        // * 4 = 600.
        EXPECT_FLOAT_EQ(StripX(screen), screen.contentContainerWidth / 2 - 150.0f * c.expectedIndex) << c.name;
        // Presetting the suggestion is not a move by the player and must not be reported as one.
        EXPECT_EQ(SliderBidType(world.opened), "none") << c.name;
        EXPECT_EQ(screen.normalPlaceBidButton->GetGameObject().ActiveSelf(), !c.manualHint) << c.name;
        EXPECT_EQ(screen.manualHintContainer->ActiveSelf(), c.manualHint) << c.name;
    }
    // The last opening offered nil: it reads "Nil" and counts as bid 0.
    EXPECT_EQ(Shown(screen, 0), "Nil");
    // The screen is still in the state of the last case, with a minimum of 0, so position 0 is
    // nil.
    screen.MoveToIndex(0, Movement::Buttons, false, false, false);
    EXPECT_EQ(screen.GetCurrentBidValue(), 0);
}

TEST_F(CarouselBidPopupTest, WithoutNilPositionsShowOneToTheMaximumAndHideTheRest) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(1, 12, 3));
    // The bids 1 to 12 fill positions 0 to 11, each showing its position plus one.
    for (int position = 0; position < 12; ++position) {
        EXPECT_TRUE(SlotShown(screen, position)) << position;
        EXPECT_EQ(Shown(screen, position), std::to_string(position + 1));
    }
    // The strip keeps slots for 0 to 13, so with twelve bids the last two are left over and must
    // be hidden.
    EXPECT_FALSE(SlotShown(screen, 12));
    EXPECT_FALSE(SlotShown(screen, 13));
}

TEST_F(CarouselBidPopupTest, MovesSnapTheStripTheArrowsStopAtTheEndsAndTheTeamLineAddsThePartnersBid) {
    // The partner's bid is set before opening: 3 and the suggested 2 give the first "Team bid: 5".
    world.model->team.bids = 3;
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 2));
    EXPECT_FLOAT_EQ(screen.contentContainerWidth, 2400);
    EXPECT_EQ(screen.currentBidBottomText->GetText(), "Team bid: 5");

    // The third argument asks for an animated snap, so the strip is still on its way when the text
    // is checked.
    screen.MoveToIndex(5, Movement::Buttons, true, false, false);
    EXPECT_EQ(screen.currentBidBottomText->GetText(), "Team bid: 8") << "a move shows its bid at once";
    // Eight frames are about 0.13 s, a little more than the snap takes.
    world.Frames(8);
    EXPECT_FLOAT_EQ(StripX(screen), 450) << "1200 - 750, reached within 0.1 s";

    // At position 13 the right arrow has nowhere to go and hides; at position 0 the same holds for
    // the left one.
    screen.MoveToIndex(13, Movement::Slider, false, false, false);
    EXPECT_FALSE(screen.rightArrowButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen.leftArrowButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(SliderBidType(world.opened), "slider");
    screen.MoveRight();
    EXPECT_EQ(screen.currentIndex, 13) << "no position past the last";

    screen.MoveToIndex(0, Movement::Drag, false, false, false);
    EXPECT_FALSE(screen.leftArrowButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(SliderBidType(world.opened), "drag");
    EXPECT_EQ(screen.currentBidBottomText->GetText(), "Team bid: 3") << "nil adds nothing to the partner's bid";
    screen.MoveLeft();
    EXPECT_EQ(screen.currentIndex, 0);
    // A click on the arrow runs the same path as a player's tap, so it is reported as "tap".
    screen.rightArrowButton->Click();
    EXPECT_EQ(screen.currentIndex, 1);
    EXPECT_EQ(SliderBidType(world.opened), "tap");
    // The cast gives a value outside the movement types, which must throw rather than be reported
    // as some kind of move.
    EXPECT_THROW(screen.MoveToIndex(2, static_cast<Movement>(9), false, false, false), std::out_of_range);
}

TEST_F(CarouselBidPopupTest, TheSliderFollowsThePositionAndIsColouredByIt) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 2));
    // Position 3 is expected exactly halfway between green and yellow, which shows that colours
    // blend between their marks.
    const Runtime::Color greenYellow = Runtime::Color::Lerp(screen.green, screen.yellow, 0.5f);
    struct ColourCase {
        int position;
        Runtime::Color colour;
    };
    // Both ends are red: nil at position 0 and the highest bid at 13, while bid 1 beside nil is
    // green.
    for (const ColourCase& c : {ColourCase{0, screen.red}, ColourCase{1, screen.green}, ColourCase{3, greenYellow},
                                ColourCase{9, screen.orange}, ColourCase{13, screen.red}}) {
        screen.MoveToIndex(c.position, Movement::Buttons, false, false, false);
        EXPECT_FLOAT_EQ(screen.carouselSlider->Value(), static_cast<float>(c.position));
        const Runtime::Color fill = screen.fillImage->GetColor();
        EXPECT_NEAR(fill.r, c.colour.r, 1e-4) << c.position;
        EXPECT_NEAR(fill.g, c.colour.g, 1e-4) << c.position;
        EXPECT_NEAR(fill.b, c.colour.b, 1e-4) << c.position;
        // The handle's centre must take the fill's colour on the same move, so one channel is
        // compared directly.
        EXPECT_EQ(screen.handleCenterImage->GetColor().g, fill.g);
    }
    // Moving the slider moves the selection.
    screen.carouselSlider->SetValue(7);
    EXPECT_EQ(screen.currentIndex, 7);
    EXPECT_EQ(SliderBidType(world.opened), "slider");
}

TEST_F(CarouselBidPopupTest, AFlingGlidesUntilItSlowsThenSnapsToTheNearestNumber) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 2));
    const std::string lineBefore = screen.currentBidBottomText->GetText();
    ControlsTest::Player player{world.loop};

    // A quick swipe to the left over the strip, released while still moving.
    const Runtime::Vector2 start = ControlsTest::CenterOf(screen.scrollRect->GetGameObject());
    player.Drag(start, start + Runtime::Vector2(-260, 0), 6);
    // Stops the test here if the release did not start a glide, because the loop below would then
    // check nothing.
    ASSERT_TRUE(screen.IsWaitingForScrollingEnd());
    // The threshold is held against the squared speed, so it has to be given in squared units as
    // well.
    EXPECT_GT(screen.scrollRect->Velocity().SqrMagnitude(), screen._scrollingStopVelocityThreshold);
    EXPECT_EQ(screen.currentBidBottomText->GetText(), lineBefore) << "the team line waits for the snap";

    int glideFrames = 0;
    float lastX = StripX(screen);
    // The limit of 600 frames, about 10 s, turns a strip that does not come to rest into a failure
    // instead of an endless loop.
    while (screen.IsWaitingForScrollingEnd() && glideFrames < 600) {
        world.loop.RunFrame();
        ++glideFrames;
        // Moving left lowers x, so x may not rise from one frame to the next; the small margin
        // allows for rounding.
        EXPECT_LE(StripX(screen), lastX + 1e-3) << "the strip keeps moving the fling's way";
        lastX = StripX(screen);
    }
    ASSERT_FALSE(screen.IsWaitingForScrollingEnd());
    EXPECT_GT(glideFrames, 5) << "the released strip glides before it snaps";
    // Read in the frame where the glide ended: the target is already chosen, while the strip is
    // still snapping to it.
    const int target = screen.currentIndex;
    EXPECT_GT(target, 2) << "a swipe to the left brings higher bids to the centre";
    EXPECT_TRUE(screen.IsSnapping());

    world.Frames(7);  // 0.1 s
    EXPECT_FALSE(screen.IsSnapping());
    // A target of 4, for example, must end at 1200 - 600 = 600.
    EXPECT_FLOAT_EQ(StripX(screen), 1200 - 150.0f * target);
    // The position measured from the strip and the selected index must agree once the snap is
    // done.
    EXPECT_EQ(screen.GetClosestElementIndexToCenter(), target);
    EXPECT_EQ(SliderBidType(world.opened), "drag");
    // The model's team bid was left unset in this test, so the line shows the target alone.
    EXPECT_EQ(screen.currentBidBottomText->GetText(), "Team bid: " + std::to_string(target));
    EXPECT_FLOAT_EQ(screen.carouselSlider->Value(), static_cast<float>(target));
}

TEST_F(CarouselBidPopupTest, WhileDraggedTheSelectionFollowsTheNearestNumberWithOneTickPerChange) {
    auto& hapticsObject = Runtime::GameObject::Create("Haptics");
    auto& hapticsManager = hapticsObject.AddComponent<Tarnwick::HapticsManager>();
    // Both the remote switch and the player's own setting are turned on, so that ticks get through
    // to the recorder.
    hapticsManager.SetRemoteSwitchSource([] { return std::optional<bool>(true); });
    hapticsManager.SetIsVibrationEnabled(true);
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 2));
    const std::string lineBefore = screen.currentBidBottomText->GetText();
    // Drops anything recorded while the screen opened, so the count covers the drag alone.
    world.haptics->Clear();

    // A slow drag: 20 pixels a frame to the right brings lower numbers to the centre.
    ControlsTest::Player player{world.loop};
    Runtime::Vector2 at = ControlsTest::CenterOf(screen.scrollRect->GetGameObject());
    player.Down(at);
    int changes = 0;
    int selected = screen.currentIndex;
    for (int step = 0; step < 12; ++step) {
        at.x += 20;
        player.Move(at);
        // Counts at most one change per step, which relies on 20 pixels being too short to pass
        // two numbers at once.
        if (screen.currentIndex != selected) ++changes;
        selected = screen.currentIndex;
    }
    EXPECT_GT(changes, 0);
    EXPECT_LT(screen.currentIndex, 2);
    // One tick for each change: a tick on every step would give 12, and none would mean the
    // selection moved silently.
    EXPECT_EQ(world.haptics->Played().size(), static_cast<std::size_t>(changes));
    EXPECT_EQ(screen.currentBidBottomText->GetText(), lineBefore) << "the line waits for the snap";
    // This object lies outside the world's handles, so the test has to destroy it itself.
    Runtime::Destroy(hapticsObject);
}

TEST_F(CarouselBidPopupTest, ANewDragStopsASnapInProgress) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 2));
    screen.MoveToIndex(6, Movement::Buttons, true, false, false);
    // Makes sure there is a snap to interrupt, or the check after the drag would prove nothing.
    ASSERT_TRUE(screen.IsSnapping());
    Runtime::PointerEventData data;
    // The handler is called directly, without a pointer gesture, so no frame passes in which the
    // snap could finish by itself.
    screen.OnBeginDrag(data);
    EXPECT_FALSE(screen.IsSnapping());
    EXPECT_TRUE(screen.isDragging);
}

TEST_F(CarouselBidPopupTest, PlacingABidWritesItClosesAndReportsTheBid) {
    auto& screen = world.MakeScreen();
    // Listening has to start before Open, because the notification is posted as the screen opens.
    world.Listen("BiddingScreenOpened");
    world.Open(screen, BidContext(1, 13, 3));
    EXPECT_EQ(world.heard, std::vector<std::string>{"BiddingScreenOpened"});
    // From the suggested 3 at position 2 to position 3, which is bid 4.
    screen.MoveRight();
    screen.Place();
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "4");
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
    EXPECT_FALSE(screen.GetGameObject().ActiveSelf()) << "the screen hides";
    // The request has ended by now, so a late press must not report a second outcome.
    screen.Place();
    world.Frames(5);
    EXPECT_EQ(world.outcomes.size(), 1u) << "a hidden screen places nothing";
}

TEST_F(CarouselBidPopupTest, NilIsConfirmedEveryTimeAndBackLeavesTheScreenOpen) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(0, 13, 3));
    screen.MoveToIndex(0, Movement::Buttons, false, false, false);
    const std::string nilId(NilBidConfirmationPopup::PopupId);

    screen.Place();
    // Leaves time for the confirmation to appear; until it is answered the request stays open and
    // nothing is written.
    world.Frames(30);
    auto* confirmation = world.Find<NilBidConfirmationPopup>(nilId);
    ASSERT_NE(confirmation, nullptr);
    confirmation->_closeButton->Click();
    world.Frames(30);
    EXPECT_TRUE(world.outcomes.empty());
    EXPECT_TRUE(screen.IsOpen());
    EXPECT_EQ(screen.currentIndex, 0) << "the same selection";
    EXPECT_EQ(Chosen(world.opened), "none");

    // Turning the question down must not be remembered as an answer, so placing the same nil has
    // to ask again.
    screen.Place();
    world.Frames(30);
    confirmation = world.Find<NilBidConfirmationPopup>(nilId);
    ASSERT_NE(confirmation, nullptr) << "asked again";
    confirmation->_continueButton->Click();
    world.Frames(30);
    // Continuing writes 0, where going back had left the context without a choice.
    EXPECT_EQ(Chosen(world.opened), "0");
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
}

TEST_F(CarouselBidPopupTest, AHighBidIsWarnedAboutWithThePenaltyItRisks) {
    world.settings.highBidPopupEnabled = true;
    // Ten is the last round count for which the warning is shown, as the final part checks with
    // 11.
    world.settings.lifetimeRoundCount = 10;
    // The points at risk are the penalty times the bid, shown without the sign: 10 * 5 = 50 in the
    // dialog's text.
    world.model->rules.bidFailPenalty = -10;
    world.Listen("HighBidWarningResult");
    auto& screen = world.MakeScreen();

    // 3 high cards and 2 over: a bid of 4 passes without a question.
    world.Open(screen, BidContext(1, 13, 4));
    screen.Place();
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "4");
    EXPECT_TRUE(world.heard.empty());

    // With 3 high cards the bid of 5 is the first that is 2 over, so this one does raise the
    // question.
    world.Open(screen, BidContext(1, 13, 5));
    screen.Place();
    world.Frames(30);
    auto* dialog = world.Find<GenericDialogPopup>(DialogTemplates::GenericDialogPopupId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->popupText->GetText().find("lose 50 points. Bid 5"), std::string::npos)
        << dialog->popupText->GetText();
    auto buttons = DialogTests::DialogWorld::Buttons(*dialog);
    // The buttons are picked by index below, so their number is checked first.
    ASSERT_EQ(buttons.size(), 2u);
    buttons[0]->Button->Click();  // back
    world.Frames(30);
    EXPECT_EQ(world.heard, std::vector<std::string>{"HighBidWarningResult:no"});
    EXPECT_TRUE(screen.IsOpen());

    // Going back left the selection at 5, so placing again asks the same question without a move.
    screen.Place();
    world.Frames(30);
    dialog = world.Find<GenericDialogPopup>(DialogTemplates::GenericDialogPopupId);
    ASSERT_NE(dialog, nullptr);
    DialogTests::DialogWorld::Buttons(*dialog)[1]->Button->Click();  // continue
    world.Frames(30);
    EXPECT_EQ(world.heard, (std::vector<std::string>{"HighBidWarningResult:no", "HighBidWarningResult:yes"}));
    EXPECT_EQ(Chosen(world.opened), "5");

    // Past the rounds it is shown for, nobody is warned.
    world.settings.lifetimeRoundCount = 11;
    world.Open(screen, BidContext(1, 13, 9));
    screen.Place();
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "9");
    // Still the two earlier answers: the bid of 9 went through without posting a result.
    EXPECT_EQ(world.heard.size(), 2u);
}

TEST_F(CarouselBidPopupTest, AHotHandClosesTheScreenWithTheRedealValue) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(1, 13, 3));
    // The value comes from the notification and is written as it is, outside the range the screen
    // offers, with no confirmation asked.
    Tarnwick::NotificationManager::Post(nullptr, "HotHandUsed", MakeContext({{"chosen", -2}}));
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "-2");
    // A redeal is reported like a placed bid, so the waiting side learns of it by reading
    // "chosen".
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
    EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
}

// Counts its set-ups, as the league's flame would show them.
struct FakeFlame : Runtime::Component, IWinStreakFlameWidget {
    // Holds one entry per set-up, in order, so a repeated multiplier still shows.
    std::vector<int> multipliers;
    void SetupWidget(std::int32_t multiplier, const WinStreakWidgetPresetSO&) override {
        multipliers.push_back(multiplier);
    }
};

TEST_F(CarouselBidPopupTest, EveryOpeningShowsOneWinStreakFlame) {
    auto& screen = world.MakeScreen();
    int made = 0;
    // Takes the place of the real flame's factory and counts how often the screen asks for one.
    screen.createWinStreakFlame = [&made](Runtime::GameObject& parent) {
        ++made;
        auto& flame = Runtime::GameObject::Create("Flame", &parent);
        flame.AddComponent<FakeFlame>();
        return &flame;
    };
    world.settings.showWinStreakFlame = true;
    // The repeated 3 checks that an opening sets the flame up again even when the multiplier has
    // not changed.
    for (int multiplier : {2, 3, 3}) {
        world.settings.winStreakMultiplier = multiplier;
        world.Open(screen, BidContext(1, 13, 3));
        screen.Place();
        world.Frames(30);
    }
    // Three openings share a single flame: it is made once and then only set up anew.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(screen.winStreakWidgetTarget->Children().size(), 1u);
    EXPECT_EQ(screen.WinStreakFlame()->GetComponent<FakeFlame>()->multipliers, (std::vector<int>{2, 3, 3}));

    // Switching it off hides the flame rather than destroying it, so the pointer still leads to
    // the object.
    world.settings.showWinStreakFlame = false;
    world.Open(screen, BidContext(1, 13, 3));
    EXPECT_FALSE(screen.WinStreakFlame()->ActiveSelf()) << "no league streak, no flame";
}

TEST_F(CarouselBidPopupTest, AScreenTakenAwayWithoutABidSaysSoSoTheRequestCanBeMadeAgain) {
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(1, 13, 3));
    // The next Open replaces the world's pointer, so the first context is kept here for the check
    // that it got no bid.
    const ContextPtr first = world.opened;
    world.Open(screen, BidContext(1, 13, 3));
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::ClosedWithoutBid})
        << "the first request is ended when the second opens";
    EXPECT_EQ(Chosen(first), "none");

    // Closing from code ends the second request, which adds the second entry.
    screen.Close().Forget();
    world.Frames(30);
    EXPECT_EQ(world.outcomes,
              (std::vector<BidScreenOutcome>{BidScreenOutcome::ClosedWithoutBid, BidScreenOutcome::ClosedWithoutBid}));

    world.Open(screen, BidContext(1, 13, 3));
    // Destroying the object skips the usual closing, yet the open request must still hear that it
    // ended, or its caller would go on waiting.
    Runtime::Destroy(screen.GetGameObject());
    world.Frames(1);
    EXPECT_EQ(world.outcomes.size(), 3u);
    EXPECT_EQ(world.outcomes.back(), BidScreenOutcome::ClosedWithoutBid);
}

TEST_F(CarouselBidPopupTest, TheHintMovesToTheSuggestionAndOnlyPulsesWhenItIsThere) {
    world.settings.manualHintActive = true;
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(1, 13, 5));
    // The manual hint opens on bid 1 at position 0 and holds the suggestion back until the button
    // is pressed.
    ASSERT_EQ(screen.currentIndex, 0);
    screen.manualHintButton->Click();
    // Suggestion 5 with a minimum of 1 lies at position 4.
    EXPECT_EQ(screen.currentIndex, 4);
    // Seven frames, about 0.12 s, see the snap through; the 8 after them reach past the 0.1 s wait
    // before the pulse.
    world.Frames(7);
    auto& number = *screen.carouselElements[4];
    world.Frames(8);  // the pulse starts 0.1 s after the snap
    EXPECT_TRUE(number.isAnimating);
    // A further second is enough for the pulse to run out, so the next one must come from the
    // second click.
    world.Frames(60);
    EXPECT_FALSE(number.isAnimating);
    screen.manualHintButton->Click();
    EXPECT_EQ(screen.currentIndex, 4);
    EXPECT_TRUE(number.isAnimating) << "already there: a pulse at once";
    // With the manual hint on, the normal button is hidden and this one places the bid.
    screen.manualHintPlaceBidButton->Click();
    world.Frames(30);
    EXPECT_EQ(Chosen(world.opened), "5");
}

TEST_F(CarouselBidPopupTest, ABidPlacedBeforeTheToastsDelayNeverShowsIt) {
    world.toastActive = true;
    auto& screen = world.MakeScreen();
    world.Open(screen, BidContext(1, 13, 3));
    // Six seconds and the 20 frames of Open come to about 6.3 s, still short of the toast's 7 s.
    world.Frames(60 * 6);
    screen.Place();
    // Three more seconds carry the time well past 7 s, so a timer left running after the bid would
    // show up here.
    world.Frames(60 * 3);
    EXPECT_FALSE(screen._toastPopupController->IsShown());

    // The same wait without a bid does bring the toast, which proves that the first part could
    // have failed.
    world.Open(screen, BidContext(1, 13, 3));
    world.Frames(60 * 8);
    EXPECT_TRUE(screen._toastPopupController->IsShown()) << "after 7 s of hesitation";
}

TEST_F(CarouselBidPopupTest, TheHintButtonPulsesWhileIdleQuicklyInTheFirstRoundAndStopsWhenUsed) {
    world.settings.manualHintActive = true;
    world.settings.manualHintIdleAnimation = true;
    world.settings.quickPulseActive = true;
    world.settings.quickPulseInterval = 1;
    auto& screen = world.MakeScreen();

    world.settings.lifetimeRoundCount = 3;  // past the first round: the slow pulse, every 5 s
    world.Open(screen, BidContext(1, 13, 5));
    // With the 20 frames of Open this is 260 frames, about 4.3 s, so the 5 s pulse is not due yet.
    world.Frames(60 * 4);
    EXPECT_FALSE(screen.IsHintPulsing());
    // Now 330 frames, 5.5 s: the slow pulse has begun and is still running.
    world.Frames(60 * 1 + 10);
    EXPECT_TRUE(screen.IsHintPulsing());
    screen.Place();
    world.Frames(30);
    EXPECT_FALSE(screen.IsHintPulsing()) << "a hidden screen does not pulse";

    world.settings.lifetimeRoundCount = 0;  // the first round: every second
    world.Open(screen, BidContext(1, 13, 5));
    // Open's 20 frames and these 50 make about 1.2 s, just past the quick interval of 1 s.
    world.Frames(50);
    EXPECT_TRUE(screen.IsHintPulsing());
    screen.MoveRight();
    EXPECT_FALSE(screen.IsHintPulsing()) << "the player has found the carousel";
    // The pulse is cut off partway, so the button's scale has to be put back to 1 and not left
    // enlarged.
    EXPECT_FLOAT_EQ(screen.manualHintButton->GetTransform().LocalScale().x, 1);
    // Two more quick intervals go by, to show that the pulse has ended for this opening and was
    // not just between two beats.
    world.Frames(120);
    EXPECT_FALSE(screen.IsHintPulsing());
}

TEST(CarouselBidPopupMissingPopupsTest, AConfirmationThatCannotBeShownDoesNotLeaveTheBidWaiting) {
    // The fixture's world comes with the bid popups, so this test builds its own without them.
    BiddingWorld world(false);
    world.InstallTexts();
    auto& screen = world.MakeScreen();
    // A suggestion of 0 preselects nil, unlike a missing suggestion, which opens on bid 1.
    world.Open(screen, BidContext(0, 13, 0));
    ASSERT_EQ(screen.GetCurrentBidValue(), 0);
    screen.Place();
    world.Frames(30);
    // With no question to answer, the nil bid goes through as if confirmed, so the game is not
    // held up.
    EXPECT_EQ(Chosen(world.opened), "0");
    EXPECT_EQ(world.outcomes, std::vector<BidScreenOutcome>{BidScreenOutcome::BidChosen});
    bool logged = false;
    for (const std::string& error : world.Errors())
        logged = logged || error.find("nil confirmation failed to show") != std::string::npos;
    // The failure must still leave a trace in the log, since the player sees nothing of it.
    EXPECT_TRUE(logged);
}

TEST_F(CarouselBidPopupTest, WithoutAMaximumTheOpeningIsRefused) {
    auto& screen = world.MakeScreen();
    // The exception comes out of the call itself, before any frame has run, so the caller learns
    // of the incomplete context at once.
    EXPECT_THROW(screen.ShowPopup(MakeContext({{"minimum", 1}}), {}), std::invalid_argument);
}

}  // namespace
}  // namespace BiddingTests
