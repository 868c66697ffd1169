/*
 * Checks that popups on screen hold a counted lock on card play and give it back however they
 * leave. A test asks a PopupWorld to show popups, steps frames until they open, closes or destroys
 * them, then reads the ActivePopup count and CanPlay. The disabler component has to exist before
 * the popups open, since it takes its holds from their opening. Special cases are single tests;
 * the ways of closing run through one shared test body fed from a table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "table/CardSelectController.h"
#include "table/popups/PopupCardSelectDisabler.h"
#include "tests/ui/popups/PopupTestSupport.h"

namespace PopupTests {
namespace {

using Tarnwick::Spades::CardSelectController;
using Tarnwick::Spades::CardSelectControllerLock;
using Tarnwick::Spades::PopupCardSelectDisabler;
using Level = TestSupport::RecordingDebug::Level;

// Reads the static lock's count for the popup reason alone, so a hold taken for another reason,
// such as the tutorial, doesn't show here.
std::uint32_t Holds() { return CardSelectController::CanPlayLock()[CardSelectControllerLock::ActivePopup]; }

class PopupCardSelectDisablerTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the world is already up when the disabler
    // is created in it.
    PopupCardSelectDisablerTest() {
        disablerObject = &Runtime::GameObject::Create("PopupCardSelectDisabler");
        disabler = &disablerObject->AddComponent<PopupCardSelectDisabler>();
    }

    PopupWorld world;
    Runtime::GameObject* disablerObject = nullptr;
    PopupCardSelectDisabler* disabler = nullptr;
};

TEST_F(PopupCardSelectDisablerTest, CardPlayStaysLockedUntilEveryOpenPopupHasClosed) {
    EXPECT_TRUE(CardSelectController::CanPlay());
    auto window = world.Show(PopupType::Window, "Popup.A");
    auto priority = world.Show(PopupType::PriorityPopup, "Popup.B");
    world.Frames(1);
    EXPECT_TRUE(CardSelectController::CanPlay()) << "locked from the first PopupOpened, not from the request";
    world.Frames(ShowFrames);
    EXPECT_EQ(Holds(), 2u);
    // The count is read with no frame in between: closing must release the hold at once, taking it
    // from 2 to 1 and then to 0.
    world.Find("Popup.A")->CloseAsVoid();
    EXPECT_EQ(Holds(), 1u);
    EXPECT_FALSE(CardSelectController::CanPlay());
    world.Find("Popup.B")->CloseAsVoid();
    EXPECT_EQ(Holds(), 0u);
    EXPECT_TRUE(CardSelectController::CanPlay());
}

// Every way a popup leaves the screen gives its hold back; hiding and unhiding a stacked popup leaves the
// count alone; popups that never opened never take one.
struct ClosePath {
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* title;
    std::function<void(PopupWorld&)> run;
    // Not 0 when the path leaves a popup open.
    std::uint32_t holdsAtTheEnd;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ClosePath; without
// it a failure would print raw bytes.
void PrintTo(const ClosePath& c, std::ostream* out) { *out << c.title; }

// The show tasks of the path running now.
std::vector<Runtime::Task<>> keep;

class PopupCardSelectDisablerPathTest : public ::testing::TestWithParam<ClosePath> {};

TEST_P(PopupCardSelectDisablerPathTest, ReleasesItsHold) {
    {
        PopupWorld world;
        auto& object = Runtime::GameObject::Create("PopupCardSelectDisabler");
        object.AddComponent<PopupCardSelectDisabler>();
        GetParam().run(world);
        // Long enough for a slow show and a hide to finish, so a hold taken or released late still
        // counts.
        world.Frames(SlowShowFrames + HideFrames + 2);
        EXPECT_EQ(Holds(), GetParam().holdsAtTheEnd);
        // A count of 0 could hide a double release; the warning gives it away.
        EXPECT_TRUE(world.debug->Find(Level::Warning, "Unlocking an already unlocked lock").empty());
        // A show may fail, as in FailedShow, but a faulted task must carry its exception.
        for (const auto& task : keep) {
            if (task.IsFaulted()) {
                EXPECT_NE(task.Exception(), nullptr);
            }
        }
        // The list outlives the test, so it is emptied here, while the world still exists, and the
        // next path starts with none.
        keep.clear();
    }
}


const ClosePath paths[] = {
    {"CloseAsVoid",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.A"));
         w.Frames(ShowFrames + 1);
         w.Find("Popup.A")->CloseAsVoid();
     },
     0},
    {"ReplacedWindow",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::Window, "Popup.A"));
         w.Frames(ShowFrames + 1);
         keep.push_back(w.Show(PopupType::Window, "Popup.B"));
         w.Frames(ShowFrames + 1);
         // The second window replaces the first, so one hold is returned as another is taken: 1,
         // not 2.
         EXPECT_EQ(Holds(), 1u);
         w.Find("Popup.B")->CloseAsVoid();
     },
     0},
    {"DestroyedPopup",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::PriorityPopup, "Popup.A"));
         w.Frames(ShowFrames + 1);
         // Goes around the close call, yet the hold must still come back.
         Runtime::Destroy(w.Find("Popup.A")->GetGameObject());
     },
     0},
    {"StackedHiddenAndUnhidden",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.A"));
         w.Frames(ShowFrames + 1);
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.B"));
         // Popup.A has to hide and Popup.B has to show, so the wait covers both.
         w.Frames(HideFrames + ShowFrames + 2);
         EXPECT_EQ(Holds(), 2u) << "a hidden popup still holds card play";
         w.Find("Popup.B")->CloseAsVoid();
         w.Frames(1);
         // Popup.A comes back into view on the hold it kept; a fresh one on unhiding would make
         // this 2.
         EXPECT_EQ(Holds(), 1u);
         w.Find("Popup.A")->CloseAsVoid();
     },
     0},
    {"ClosedWhileHiddenInTheStack",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.A"));
         w.Frames(ShowFrames + 1);
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.B"));
         w.Frames(HideFrames + ShowFrames + 2);
         // Two holds less the hidden popup's leaves 1, for Popup.B, which stays open to the end.
         w.Find("Popup.A")->CloseAsVoid();
     },
     1},
    {"ClosedDuringItsShow",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::PriorityPopup, "Popup.Slow"));
         // Still inside the slow show; the frames run after the path would expose a hold taken by
         // a late opening.
         w.Frames(2);
         w.Find("Popup.Slow")->CloseAsVoid();
     },
     0},
    {"LayersTornDownWhileOpenAndShowing",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::Window, "Popup.A"));
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.B"));
         w.Frames(ShowFrames + 1);
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.C"));
         keep.push_back(w.Show(PopupType::PriorityPopup, "Popup.Slow"));
         // One frame starts the last two requests without finishing them, so the teardown meets
         // open and half-shown popups together.
         w.Frames(1);
         Runtime::Destroy(*w.root);
     },
     0},
    {"FailedShow", [](PopupWorld& w) { keep.push_back(w.Show(PopupType::StandardPopup, "Popup.Failing")); }, 0},
    {"ThreeLayersThenAll",
     [](PopupWorld& w) {
         keep.push_back(w.Show(PopupType::Window, "Popup.A"));
         keep.push_back(w.Show(PopupType::StandardPopup, "Popup.B"));
         keep.push_back(w.Show(PopupType::PriorityPopup, "Popup.C"));
         w.Frames(ShowFrames + 1);
         // Popups of three different types are open side by side, with one hold each.
         EXPECT_EQ(Holds(), 3u);
         for (const auto& popup : w.manager->CurrentOpenPopups()) popup->CloseAsVoid();
     },
     0},
};

// Names each case by its title instead of its index, as in ReleasesItsHold/CloseAsVoid.
INSTANTIATE_TEST_SUITE_P(Paths, PopupCardSelectDisablerPathTest, ::testing::ValuesIn(paths),
                         [](const ::testing::TestParamInfo<ClosePath>& testInfo) { return std::string(testInfo.param.title); });

TEST_F(PopupCardSelectDisablerTest, AReleaseWithoutAHoldOnlyWarns) {
    CardSelectController::UnlockPlaying(CardSelectControllerLock::ActivePopup);
    const auto warnings = world.debug->Find(Level::Warning, "Unlocking an already unlocked lock: ActivePopup");
    // Stops the test here if nothing was logged, as the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].category, "MultiLock");
    EXPECT_TRUE(CardSelectController::CanPlay());
}

TEST_F(PopupCardSelectDisablerTest, ReasonsAreCountedApart) {
    CardSelectController::LockPlaying(CardSelectControllerLock::ActiveTutorial);
    auto shown = world.Show(PopupType::Window, "Popup.A");
    world.Frames(ShowFrames + 1);
    world.Find("Popup.A")->CloseAsVoid();
    // The popup's release lowers only its own count; play needs both reasons to be free.
    EXPECT_FALSE(CardSelectController::CanPlay()) << "the tutorial still holds it";
    CardSelectController::UnlockPlaying(CardSelectControllerLock::ActiveTutorial);
    EXPECT_TRUE(CardSelectController::CanPlay());
}

TEST_F(PopupCardSelectDisablerTest, StopsListeningWhenDestroyed) {
    Runtime::Destroy(*disablerObject);
    // Lets the destruction take effect before a popup is requested.
    world.Frames(1);
    auto shown = world.Show(PopupType::Window, "Popup.A");
    world.Frames(ShowFrames + 1);
    // The same wait gives one hold in the other tests; with the disabler gone, the popup opens and
    // nothing locks play.
    EXPECT_TRUE(CardSelectController::CanPlay());
}

}  // namespace
}  // namespace PopupTests
