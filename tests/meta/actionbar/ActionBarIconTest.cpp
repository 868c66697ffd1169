/*
 * Tests a single action-bar button on its own, without the bar around it. One test drives the
 * icon's lock state directly and checks look, interactivity and events together. The other takes
 * the texts away before the button is made, then installs them and checks that the label and the
 * tap listener follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "ActionBarTestSupport.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ActionBarTests {
namespace {

class ActionBarIconTest : public ::testing::Test, public ActionBarWorld {
protected:
    ActionBarButtonFrame Frame() {
        // Declared first and so destroyed last, after the object and all the parts of its frame
        // have been built.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& widget = Runtime::GameObject::Create(ActionBarTemplates::GamesButtonId, canvas);
        return ActionBarTemplates::BuildButtonFrame(widget, "games", ActionBarTemplates::GamesLabelKey);
    }
};

TEST_F(ActionBarIconTest, LockingAndUnlockingApplyTheLookEveryTimeAndRaiseTheirEventEveryTime) {
    const ActionBarButtonFrame frame = Frame();
    ActionBarIcon& icon = *frame.icon;
    int locks = 0;
    int unlocks = 0;
    auto onLock = icon.onLockIcon.Subscribe([&locks] { ++locks; });
    auto onUnlock = icon.onUnlockIcon.Subscribe([&unlocks] { ++unlocks; });
    // If the two sprites were equal, the sprite checks below could not tell the states apart.
    ASSERT_NE(icon.lockedStateIcon, icon.unlockedStateIcon);

    icon.LockIcon();
    icon.LockIcon();
    EXPECT_EQ(locks, 2) << "locking twice in a row raises it twice";
    EXPECT_FALSE(icon.isUnlocked);
    EXPECT_FALSE(frame.button->IsInteractable());
    EXPECT_EQ(frame.iconImage->GetSprite(), icon.lockedStateIcon);
    EXPECT_FLOAT_EQ(frame.label->GetColor().a, 0.4f);

    // The argument is the wanted state, not a request to flip: true unlocks and false locks.
    icon.ToggleConditionalState(true);
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(icon.isUnlocked);
    EXPECT_TRUE(frame.button->IsInteractable());
    EXPECT_EQ(frame.iconImage->GetSprite(), icon.unlockedStateIcon);
    EXPECT_EQ(frame.label->GetColor(), icon.unlockedStateColour);
    icon.ToggleConditionalState(false);
    // Two direct locks and one through the toggle make three, and the unlock count must not move
    // with them.
    EXPECT_EQ(locks, 3);
    EXPECT_EQ(unlocks, 1);
}

TEST_F(ActionBarIconTest, ItWaitsForTheTextsThenWritesItsNameAndEveryTapEndsACardDrag) {
    Runtime::Destroy(*textsHandle);
    loop.RunFrames(1);
    const ActionBarButtonFrame frame = Frame();
    // Emptied so that any text seen later must have been written by the icon.
    frame.label->SetText("");
    loop.RunFrames(5);
    EXPECT_EQ(frame.label->GetText(), "") << "no texts yet";
    frame.button->Click();
    EXPECT_EQ(Posts("playerCardDraggingEnd"), 0u) << "nor its tap listener";

    WinStreakTests::InstallShippedTexts(loop, textsHandle, "fr");
    loop.RunFrames(2);
    EXPECT_EQ(frame.label->GetText(), "Jeux");
    frame.button->Click();
    frame.button->Click();
    // Only the two taps made after the texts arrived are counted; the earlier one is not made up
    // for.
    EXPECT_EQ(Posts("playerCardDraggingEnd"), 2u);
}

}  // namespace
}  // namespace ActionBarTests
