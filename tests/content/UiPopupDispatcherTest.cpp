/*
 * Opens popups on two layers, posts the notification for the tutorial moment and counts what
 * closed, then repeats this after the dispatcher is disposed. Control runs through the
 * notification bus and takes effect over frames, so the test runs frames after each step before it
 * looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/UiPopupDispatcher.h"
#include "foundation/core/NotificationManager.h"
#include "tests/ui/popups/PopupTestSupport.h"

namespace {

using namespace PopupTests;

// At the Change Bid tutorial every popup open at that moment closes, whatever its layer.
TEST(UiPopupDispatcher, TheChangeBidTutorialClosesEveryOpenPopup) {
    PopupWorld world;
    Tarnwick::Spades::UiPopupDispatcher dispatcher;
    auto first = world.Show(PopupType::Window, "Popup.A");
    auto second = world.Show(PopupType::PriorityPopup, "Popup.B");
    // Two frames beyond the show length, so that both popups count as open before the post.
    world.Frames(ShowFrames + 2);
    ASSERT_EQ(world.OpenNames().size(), 2u);

    Tarnwick::NotificationManager::Post(std::string(Tarnwick::Spades::UiPopupDispatcher::ChangeBidTutorialTime));
    world.Frames(ShowFrames + 4);
    EXPECT_TRUE(world.OpenNames().empty());
    EXPECT_EQ(world.closed.size(), 2u);

    // Once disposed it no longer listens.
    dispatcher.Dispose();
    auto third = world.Show(PopupType::Window, "Popup.C");
    world.Frames(ShowFrames + 2);
    Tarnwick::NotificationManager::Post(std::string(Tarnwick::Spades::UiPopupDispatcher::ChangeBidTutorialTime));
    // The wait matches the first round, so a popup that was going to close would be gone by now.
    world.Frames(ShowFrames + 4);
    EXPECT_EQ(world.OpenNames(), std::vector<std::string>{"Popup.C"});
}

}  // namespace
