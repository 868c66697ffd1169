/*
 * Drives a button with a simulated pointer and checks when its click listeners run. Each test
 * builds a stage, puts a button on it, subscribes listeners that record what they hear, then
 * presses, moves and releases through the stage's player. A table of scenes covers the gestures
 * and states that must not click, and one loop runs them all under the same checks. Calling
 * Click() directly is tested beside the pointer, because it skips the gesture but not the button's
 * own state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/core/LogCapture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"

namespace {

using namespace Runtime;
using ControlsTest::CenterOf;
using ControlsTest::ControlStage;

// The button sits on the image's object at the centre of its parent. The stage shows two canvas
// units per pixel, so 200 x 100 units are 100 x 50 pixels, and a point more than 50 pixels to the
// side misses it.
Button& MakeButton(GameObject& parent, const std::string& name = "Button") {
    auto& image = UiTest::Stage::MakeImage(parent, name, {0, 0}, {200, 100});
    return image.GetGameObject().AddComponent<Button>();
}

TEST(ControlsButton, APressAndAReleaseOverItClickItsListenersInOrder) {
    ControlStage stage;
    Button& button = MakeButton(stage.Root());
    std::vector<std::string> heard;
    button.OnClick().Subscribe(button, [&] { heard.push_back("first"); });
    button.OnClick().Subscribe(button, [&] { heard.push_back("second"); });
    const Vector2 at = CenterOf(button.GetGameObject());

    stage.player.Down(at);
    EXPECT_TRUE(heard.empty()) << "the press alone does not click";
    // Moving within the button before the release is still a click.
    stage.player.Move(at + Vector2(6, 3));
    // The release is 6 pixels right and 3 up from the centre, inside the half size of 50 by 25
    // pixels.
    stage.player.Up(at + Vector2(6, 3));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    // A direct call needs no pointer and runs both listeners again, so two entries become four.
    button.Click();
    EXPECT_EQ(heard.size(), 4u);
}

// One row of the table below. The loop calls build first, subscribes its counter, runs a frame and
// only then calls act, so act may change a scene that has already been through a frame.
struct NoClickCase {
    std::string name;
    // Builds the scene around a button and returns it.
    std::function<Button&(ControlStage&)> build;
    // Does what should have clicked it.
    std::function<void(ControlStage&, Button&)> act;
};

// Reads the centre when the tap happens, not when the scene is built, so it also suits buttons
// nested in a panel.
void TapCenter(ControlStage& stage, Button& button) { stage.player.Tap(CenterOf(button.GetGameObject())); }
Button& PlainButton(ControlStage& stage) { return MakeButton(stage.Root()); }

TEST(ControlsButton, NoClickWhenTheTapDoesNotCount) {
    const std::vector<NoClickCase> cases = {
        {"released outside", PlainButton,
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             stage.player.Down(at);
             // 150 pixels to the right is 100 past the button's edge, so the press lands on it and
             // the release does not.
             stage.player.Up(at + Vector2(150, 0));
         }},
        {"dragged past the threshold and back, in a scroll view",
         [](ControlStage& stage) -> Button& {
             auto view = ControlsTest::MakeScrollView(stage.Root(), {600, 600}, {600, 2000});
             return MakeButton(*view.content);
         },
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             stage.player.Down(at);
             // 12 pixels exceed the drag threshold of 10, so the scroll view takes the gesture as
             // a drag. Moving back to the start does not turn it into a tap again.
             stage.player.Move(at + Vector2(0, 12));
             stage.player.Move(at);
             // The centre is read again because the scrolling may have moved the button with the
             // content; the release has to be over it for the case to mean anything.
             stage.player.Up(CenterOf(button.GetGameObject()));
         }},
        // A timed offer that runs out under the finger and the control that comes in its place.
        {"pressed on another control that went away, released over it",
         [](ControlStage& stage) -> Button& {
             // Both buttons lie at the same place. Only this one is active at the press, so it
             // takes the press that the other must not turn into a click.
             MakeButton(stage.Root(), "Other");
             Button& b = MakeButton(stage.Root());
             b.GetGameObject().SetActive(false);
             return b;
         },
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             stage.player.Down(at);
             stage.Root().FindChild("Other")->SetActive(false);
             button.GetGameObject().SetActive(true);
             stage.loop.RunFrame();
             stage.player.Up(at);
         }},
        {"pressed on another control that was destroyed, released over it",
         [](ControlStage& stage) -> Button& {
             MakeButton(stage.Root(), "Other");
             Button& b = MakeButton(stage.Root());
             b.GetGameObject().SetActive(false);
             return b;
         },
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             stage.player.Down(at);
             // Unlike the case above, the pressed object is gone by the release, so the press
             // can't be matched to it any more and must not pass to the button now in its place.
             Destroy(*stage.Root().FindChild("Other"));
             button.GetGameObject().SetActive(true);
             stage.loop.RunFrame();
             stage.player.Up(at);
         }},
        {"pressed beside it, released over it",
         PlainButton,
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             // 300 pixels aside is well off the button. Sliding onto it before the release must
             // not count as having pressed it.
             stage.player.Down(at + Vector2(300, 0));
             stage.player.Move(at);
             stage.player.Up(at);
         }},
        {"pressed on empty space it then appeared over",
         [](ControlStage& stage) -> Button& {
             Button& b = MakeButton(stage.Root());
             b.GetGameObject().SetActive(false);
             return b;
         },
         [](ControlStage& stage, Button& button) {
             const Vector2 at = CenterOf(button.GetGameObject());
             // Nothing is under the pointer at the press because the button is still inactive, so
             // the release finds a button without a matching press.
             stage.player.Down(at);
             button.GetGameObject().SetActive(true);
             stage.loop.RunFrame();
             stage.player.Up(at);
         }},
        {"not interactable",
         [](ControlStage& stage) -> Button& {
             Button& b = MakeButton(stage.Root());
             b.SetInteractable(false);
             return b;
         },
         TapCenter},
        {"under a canvas group that is not interactable",
         [](ControlStage& stage) -> Button& {
             auto& panel = GameObject::Create("Panel", &stage.Root());
             // The flag is set on the parent only; the button's own setting is left alone.
             panel.AddComponent<CanvasGroup>().SetInteractable(false);
             return MakeButton(panel);
         },
         TapCenter},
        {"disabled",
         [](ControlStage& stage) -> Button& {
             Button& b = MakeButton(stage.Root());
             b.SetEnabled(false);
             return b;
         },
         TapCenter},
        {"covered by an image on a higher sorting layer",
         [](ControlStage& stage) -> Button& {
             Button& b = MakeButton(stage.Root());
             // The shade fills the whole 1080 x 1920 canvas and takes the tap. The button itself
             // stays enabled and interactable, so the direct Click() at the end still counts here.
             auto& popup = stage.MakeCanvas("Popup", "Window");
             UiTest::Stage::MakeImage(popup.GetGameObject(), "Shade", {0, 0}, {1080, 1920});
             return b;
         },
         TapCenter},
    };
    // Each case gets its own stage, so no pointer state, selection or object carries over from the
    // one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlStage stage;
        Button& button = c.build(stage);
        int clicks = 0;
        button.OnClick().Subscribe(button, [&] { ++clicks; });
        stage.loop.RunFrame();
        c.act(stage, button);
        stage.loop.RunFrame();
        EXPECT_EQ(clicks, 0);
        button.Click();
        // The expected count depends on the state act left behind: 1 after a release outside,
        // where only the gesture was wrong, and 0 for a disabled or non-interactable button.
        EXPECT_EQ(clicks, button.IsActiveAndEnabled() && button.IsInteractable() ? 1 : 0)
            << "Click() follows the same rules as the pointer";
    }
}

// The two ways of clicking treat the error differently: through the pointer it ends up in the log
// and the tap returns normally, while a direct Click() throws it to its caller. In both, the
// second listener is not reached.
TEST(ControlsButton, AThrowingListenerStopsTheRestAndItsErrorReachesTheClicker) {
    ControlStage stage;
    Button& button = MakeButton(stage.Root());
    std::vector<std::string> heard;
    button.OnClick().Subscribe(button, [&] {
        heard.push_back("first");
        throw std::runtime_error("the listener broke");
    });
    button.OnClick().Subscribe(button, [&] { heard.push_back("second"); });

    RuntimeTest::LogCapture log;
    stage.player.Tap(CenterOf(button.GetGameObject()));
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log.AnyErrorContains("the listener broke")) << log.Dump();

    EXPECT_THROW(button.Click(), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));

    // The event system went on: the next tap clicks again.
    stage.player.Tap(CenterOf(button.GetGameObject()));
    // One "first" from each tap and one from the direct call make three.
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
