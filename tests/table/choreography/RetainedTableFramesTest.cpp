// The whole table through a deal and a trick: cards made, moved between parents, turned, flown and
// shadowed. Every few frames the kept draw list must be the list made from nothing.

#include <gtest/gtest.h>

#include "tests/runtime/ui/DrawListCompare.h"
#include "tests/table/choreography/TableWorld.h"

namespace {

using ChoreographyTests::TableWorld;

// Runs frames until `done` (at most `maxFrames`), comparing after every fourth: the three between run on
// what the list kept.
template <class Done>
int RunComparing(TableWorld& world, Done done, int maxFrames) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
        world.loop.RunFrames(1);
        if (++frames % 4 == 0) {
            EXPECT_TRUE(UiTest::KeptListIsFresh()) << "frame " << frames;
            if (::testing::Test::HasFailure()) break;
        }
    }
    return frames;
}

}  // namespace

TEST(RetainedTableFrames, TheKeptListIsTheListMadeFromNothingThroughADealAndATrick) {
    TableWorld world;
    world.Prepare();
    auto dealing = world.DealRound();
    RunComparing(world, [&] { return dealing.IsCompleted(); }, 2000);
    ASSERT_TRUE(dealing.IsCompleted());
    RunComparing(world, [] { return false; }, 20);

    for (std::int32_t seat = 0; seat < 4; ++seat) {
        auto& hand = *world.hands[static_cast<std::size_t>(seat)];
        ASSERT_FALSE(hand.cards.empty());
        world.choreographer->MoveCardToTrickArea(seat, hand, *world.trick, *hand.cards.front(), 0.3f, {});
        RunComparing(world, [] { return false; }, 12);
    }
    RunComparing(world, [] { return false; }, 40);
    world.loop.RunFrames(1);
    EXPECT_EQ(Runtime::UiSystem::Current().LastStats().vertexRebuilds, 0) << "a still table remakes nothing";
}
