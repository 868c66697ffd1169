#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/core/Awaitables.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/UiSystem.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using namespace std::chrono_literals;
using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::Spades::GameController;

// The window's loop rests as long as the loop allows when the frame it drew is the one it drew before
// (the back end then presents nothing). Each frame of a table left alone must be such a frame.
constexpr std::chrono::nanoseconds kLongestRest = 100ms;

std::uint64_t DrawnFrame() { return Runtime::UiSystem::Current().GetDrawList().Fingerprint(); }

// Two seconds of a person doing nothing, once what was moving has run out: no frame draws anything new
// and after each the loop may rest.
void ExpectRestsWhenLeftAlone(TablePlayer& person, LaunchWorld& world) {
    for (int frame = 0; frame < 100; ++frame) person.Step(false);
    const std::uint64_t settled = DrawnFrame();
    int restless = 0;
    int redrawn = 0;
    for (int frame = 0; frame < 40; ++frame) {
        person.Step(false);
        if (DrawnFrame() != settled) ++redrawn;
        if (world.loop.IdleFor(kLongestRest) <= std::chrono::nanoseconds(0)) ++restless;
    }
    EXPECT_EQ(redrawn, 0) << "frames of two seconds left alone that drew something new";
    EXPECT_EQ(restless, 0) << "frames after which the loop could not rest";
}

// A person who does nothing at the settled bid screen: the table draws the same frame again and again
// and lets the loop rest, until a tween, a timer or a tap gives it something to do.
TEST(IdleTable, ATableLeftAloneDrawsNothingNewAndWakesForATweenATimerAndATap) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    {
        SCOPED_TRACE("the bid screen");
        ExpectRestsWhenLeftAlone(person, world);
    }
    const std::uint64_t settled = DrawnFrame();

    {
        SCOPED_TRACE("a tween");
        auto tween = Runtime::Tweens::DelayedCall(0.5, [] {});
        EXPECT_EQ(world.loop.IdleFor(kLongestRest), 0ns);
        tween.Kill();
        person.Step(false);
        EXPECT_GT(world.loop.IdleFor(kLongestRest), 0ns) << "the tween gone, the table rests again";
    }
    {
        SCOPED_TRACE("a timer");
        auto timer = Runtime::Delay(30ms, Runtime::DelayType::Unscaled);
        const auto rest = world.loop.IdleFor(kLongestRest);
        EXPECT_GT(rest, 0ns);
        EXPECT_LE(rest, std::chrono::nanoseconds(30ms)) << "the rest ends when the timer is due";
        timer.Forget();
    }
    {
        SCOPED_TRACE("a tap");
        GameController* controller = GameController::instance();
        ASSERT_NE(controller, nullptr);
        auto* bidding = controller->_bidPopupController.Get();
        ASSERT_TRUE(bidding && bidding->IsOpen());
        const std::int32_t before = bidding->GetCurrentBidValue();
        // The carousel's right arrow raises the bid; the screen shows it.
        ASSERT_TRUE(bidding->rightArrowButton);
        person.TapObject(bidding->rightArrowButton->GetGameObject());
        person.Step(false);  // the press
        person.Step(false);  // the release
        EXPECT_NE(bidding->GetCurrentBidValue(), before);
        EXPECT_NE(DrawnFrame(), settled) << "the tap is drawn";
    }
    {
        SCOPED_TRACE("the person's turn to play a card");
        // The person places the bid; the table goes on to the person's first card.
        for (int frame = 0; frame < 4000 && !Tarnwick::Spades::HumanPlayer::isAwaitingInput(); ++frame) person.Step();
        ASSERT_TRUE(Tarnwick::Spades::HumanPlayer::isAwaitingInput());
        ExpectRestsWhenLeftAlone(person, world);
        ASSERT_TRUE(Tarnwick::Spades::HumanPlayer::isAwaitingInput()) << "still the person's turn";
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
