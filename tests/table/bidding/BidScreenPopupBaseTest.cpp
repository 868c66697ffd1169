/*
 * Exercises what bid popups share: the delayed hint toast, its cancelling on close, the immediate
 * toast, the high cards count and the narrowing to a single bid. Make wires a small screen by
 * hand, and its callbacks read the fixture's flags, so a test sets the flags first, builds the
 * screen and then moves time by frames. Show and Close are started without waiting for them; the
 * frames run afterwards carry them forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "table/bidding/BidScreenPopupBase.h"
#include "tests/table/bidding/BiddingTestSupport.h"
#include "ui/toasts/GenericToastPopup.h"
#include "ui/toasts/ToastTemplates.h"

namespace BiddingTests {
namespace {

// A bid screen with a row of four bid buttons, its toast and a toast target above its content.
class RowBidScreen : public BidScreenPopupBase {
public:
    Runtime::Ref<Runtime::GameObject> toastTarget;
    // Starts the delayed toast without going through Show. The token source is stored in the
    // base's member before its token is used, because closing the screen has to reach this same
    // wait.
    void ArmToast() {
        CancellationTokenSource = std::make_unique<Runtime::CancellationTokenSource>();
        ShowToastPopup(CancellationTokenSource->Token(), nullptr);
    }

protected:
    Runtime::RectTransform* GetToastTarget() override {
        // Gives null when no target was set or when it has been destroyed.
        return toastTarget.Get() ? &toastTarget->GetTransform() : nullptr;
    }
};

class BidScreenPopupBaseTest : public ::testing::Test {
protected:
    // Each call builds a separate canvas with its own screen, so a test may hold two. The fields
    // are filled after the component is added but before the first frame runs.
    RowBidScreen& Make() {
        auto& canvas = Runtime::GameObject::Create("BidRowCanvas");
        canvas.AddComponent<Runtime::Canvas>();
        auto& root = Runtime::GameObject::Create("BidRow", &canvas);
        auto& screen = root.AddComponent<RowBidScreen>();
        for (int bid = 0; bid < 4; ++bid) {
            auto& button = Runtime::GameObject::Create("Bid" + std::to_string(bid), &root);
            button.AddComponent<Runtime::Image>();
            screen.buttons.emplace_back(&button.AddComponent<Runtime::Button>());
        }
        auto& content = Runtime::GameObject::Create("Content", &root);
        content.GetTransform().SetSizeDelta({800, 400});
        screen._popupContent = content;
        auto& target = Runtime::GameObject::Create("ToastTarget", &root);
        // This height of 300 is what the immediate toast test expects as the starting position.
        target.GetTransform().SetAnchoredPosition({0, 300});
        screen.toastTarget = target;
        auto& toast = Runtime::GameObject::Create("Toast", &root);
        screen._toastPopupController = ToastTemplates::BuildToast(toast);
        // Called when the screen asks for its sources, and toastActive is copied at that moment.
        // While active, each boolean setting reads as its own default; otherwise it reads as
        // false.
        screen.toastSources = [this] {
            DelayedToastSources sources = world.ToastSources();
            const bool active = toastActive;
            sources.readBool = [active](const std::string&, bool fallback) { return active && fallback; };
            return sources;
        };
        screen.isOnTheRails = [this] { return onTheRails; };
        world.Frames(1);
        return screen;
    }

    // Time is counted at 60 frames a second, fractions dropped. Calls add up: 9.8 seconds is 588
    // frames and a further 0.6 is 36, so the second check falls at 10.4 seconds.
    bool ToastShownAfter(RowBidScreen& screen, double seconds) {
        world.Frames(static_cast<int>(seconds * 60));
        return screen._toastPopupController->IsShown();
    }

    BiddingWorld world;
    bool toastActive = true;
    bool onTheRails = false;
};

struct ToastCase {
    const char* name;
    std::int64_t rounds;
    bool active;
    bool rails;
    bool shown;
};

TEST_F(BidScreenPopupBaseTest, TheHintToastComesAfterTenSecondsOnlyInTheFirstTenRoundsOfAnUnscriptedGame) {
    // Each failing case changes a single condition, so that condition is what holds the toast
    // back. The rounds limit is exclusive: 9 still shows it, 10 does not.
    const std::vector<ToastCase> cases{{"nine rounds played", 9, true, false, true},
                                       {"ten rounds played", 10, true, false, false},
                                       {"switched off", 0, false, false, false},
                                       {"a scripted game", 0, true, true, false}};
    for (const ToastCase& c : cases) {
        world.roundsPlayed = c.rounds;
        toastActive = c.active;
        onTheRails = c.rails;
        auto& screen = Make();
        screen.ArmToast();
        // Checked just before ten seconds so that a toast that comes too early fails as well.
        EXPECT_FALSE(ToastShownAfter(screen, 9.8)) << c.name;
        EXPECT_EQ(ToastShownAfter(screen, 0.6), c.shown) << c.name;
        if (c.shown) {
            EXPECT_NE(screen._toastPopupController->BodyTextElement()->GetText().find("Feeling stuck?\nTry counting"),
                      std::string::npos);
        }
        // The parent is the canvas, so the buttons and the toast go with it and no case leaves a
        // screen to the next.
        Runtime::Destroy(*screen.GetGameObject().Parent());
        world.Frames(1);
    }
}

TEST_F(BidScreenPopupBaseTest, ClosingDuringTheWaitCancelsTheToastWithAWarning) {
    auto& screen = Make();
    screen.Show(MakeContext()).Forget();
    world.Frames(2);
    // Comes after Show, so the source it stores is the one in place when the screen closes.
    screen.ArmToast();
    world.Frames(60);
    // Sixty frames are one second, well inside the wait. Clearing the log here means the warning
    // can only come from closing.
    world.ClearLog();
    auto* toast = screen._toastPopupController.Get();
    screen.Close().Forget();
    world.Frames(2);
    const auto warnings = world.Warnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "The Delay task of ShowToastPopup has been canceled"),
              warnings.end());
    (void)toast;
}

TEST_F(BidScreenPopupBaseTest, TheHighCardsCountComesFromTheContextWhenItHoldsOne) {
    auto& screen = Make();
    screen.currentHighCardsCount = 2;
    // The context's 5 replaces the 2 set beforehand; the second screen's context has only another
    // key, so its 2 stays.
    screen.Show(MakeContext({{"highCardsCount", 5}})).Forget();
    world.Frames(2);
    EXPECT_EQ(screen.currentHighCardsCount, 5);
    auto& other = Make();
    other.currentHighCardsCount = 2;
    other.Show(MakeContext({{"maximum", 13}})).Forget();
    world.Frames(2);
    EXPECT_EQ(other.currentHighCardsCount, 2);
}

TEST_F(BidScreenPopupBaseTest, TheFirstGameFlowLeavesOnlyItsBidOpen) {
    auto& screen = Make();
    // Four buttons have indices 0 to 3. The range is checked before any button is touched, which
    // the loop below confirms.
    EXPECT_THROW(screen.SelectFtueBidAndGetHighlightObject(4), std::out_of_range);
    for (const auto& button : screen.buttons) EXPECT_TRUE(button->Interactable()) << "nothing changed";

    // Returns the chosen button's own object for highlighting; the other buttons are disabled as a
    // side effect.
    Runtime::GameObject* chosen = screen.SelectFtueBidAndGetHighlightObject(0);
    EXPECT_EQ(chosen, &screen.buttons[0]->GetGameObject());
    EXPECT_TRUE(screen.buttons[0]->Interactable());
    for (std::size_t i = 1; i < screen.buttons.size(); ++i) EXPECT_FALSE(screen.buttons[i]->Interactable());
}

TEST_F(BidScreenPopupBaseTest, AnImmediateToastStartsAtTheTargetAndRefusesAGivenStart) {
    auto& screen = Make();
    auto context = MakeContext({{"bodyText", std::string("Tap the 3")}});
    GenericToastPopup* toast = screen.ShowToastPopupNoDelay(context);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShown());
    EXPECT_FLOAT_EQ(toast->StartingPosition().y, 300);
    // The same context was accepted a moment ago and is refused now, so each immediate toast needs
    // a fresh one.
    EXPECT_THROW(screen.ShowToastPopupNoDelay(context), std::invalid_argument);
}

}  // namespace
}  // namespace BiddingTests
