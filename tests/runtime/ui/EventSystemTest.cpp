/*
 * Feeds queued input through whole frames and checks which objects hear which pointer events, and
 * in what order. Recorder and Tapper components append to one journal owned by EventStage, so the
 * order between objects is visible as well as the order within one. Tests clear the journal
 * between steps to look at one step at a time. The last test checks key and text state in Input,
 * without any handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/input/Input.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiSystem.h"

using namespace Runtime;

namespace {

// Writes every pointer event it hears into a shared journal as "<object>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    explicit Recorder(std::vector<std::string>& journal, bool drags = true) : _journal(journal), _drags(drags) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData& e) override { Note("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y))); }

private:
    void Note(const std::string& what) { _journal.push_back(GetGameObject().Name() + ":" + what); }
    std::vector<std::string>& _journal;
    bool _drags;
};

// Only taps, no drags: a press on it that moves becomes its parent's drag.
class Tapper : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit Tapper(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData&) override { _journal.push_back(GetGameObject().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { _journal.push_back(GetGameObject().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { _journal.push_back(GetGameObject().Name() + ":click"); }

private:
    std::vector<std::string>& _journal;
};

using Journal = std::vector<std::string>;

// In pixels, on a 540 x 960 screen, the list spans x 0 to 270, the row x 35 to 235 and y 430 to
// 530, and the other panel x 270 to 540. The tests' coordinates rely on this: (135, 480) is over
// the row and the list behind it, (400, 480) over the other panel.
struct EventStage : UiTest::Stage {
    EventStage() {
        auto& canvas = MakeCanvas();
        // The list covers the left half of the screen; the row sits in it; the other panel on the right.
        list = &UiTest::Stage::MakeImage(canvas.GetGameObject(), "List", {-270, 0}, {540, 1920}).GetGameObject();
        row = &UiTest::Stage::MakeImage(*list, "Row", {0, 0}, {400, 200}).GetGameObject();
        other = &UiTest::Stage::MakeImage(canvas.GetGameObject(), "Other", {270, 0}, {540, 1920}).GetGameObject();
        // The row's Tapper handles neither hover, drag nor scroll, so those events pass to the
        // list that contains it, while presses stop at the row.
        list->AddComponent<Recorder>(journal);
        row->AddComponent<Tapper>(journal);
        other->AddComponent<Recorder>(journal);
        loop.RunFrames(1);
    }
    void Send(InputEvent e) {
        Input::Queue(std::move(e));
        loop.RunFrames(1);
    }
    GameObject* list;
    GameObject* row;
    GameObject* other;
    Journal journal;
};

}  // namespace

TEST(EventSystem, ATapClicksWhatTookThePressAndHoverEntersAndExits) {
    EventStage s;
    s.Send(InputEvent::Move({135, 480}));
    // The pointer is over the row, but only its parent handles entering, so only the list is
    // named.
    EXPECT_EQ(s.journal, (Journal{"List:enter"}));
    s.journal.clear();
    // A press and release within one frame are both seen, in order.
    Input::Queue(InputEvent::Down({135, 480}));
    // One pixel off the press in each direction is still under the drag threshold, so this remains
    // a click.
    Input::Queue(InputEvent::Up({136, 481}));
    s.loop.RunFrames(1);
    EXPECT_EQ(s.journal, (Journal{"Row:down", "Row:up", "Row:click"}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The button's state is the one at the end of the frame, while the down and up flags keep both
    // changes that happened during it.
    EXPECT_FALSE(Input::GetMouseButton(0));
    s.journal.clear();
    s.Send(InputEvent::Move({400, 480}));
    EXPECT_EQ(s.journal, (Journal{"List:exit", "Other:enter"}));
}

TEST(EventSystem, AReleaseElsewhereDoesNotClick) {
    EventStage s;
    s.Send(InputEvent::Down({135, 480}));
    s.Send(InputEvent::Up({135, 700}));  // still over the list, no longer over the row
    // The release is 220 pixels from the press with no move in between, so the release itself
    // starts the drag: the list begins, the row gets its up without a click, and the list then
    // drags and ends.
    EXPECT_EQ(s.journal, (Journal{"List:enter", "Row:down", "List:begin", "Row:up", "List:drag", "List:end"}));
}

TEST(EventSystem, APressThatMovesPastTheThresholdBecomesTheDragOfTheNearestDragHandler) {
    EventStage s;
    s.Send(InputEvent::Down({135, 480}));
    s.Send(InputEvent::Move({135, 485}));  // under the threshold: still a tap in the making
    EXPECT_EQ(s.journal, (Journal{"List:enter", "Row:down"}));
    s.journal.clear();
    s.Send(InputEvent::Move({135, 520}));
    // The row is told up as soon as the list takes over, not when the finger lifts, so a pressed
    // look does not last through the drag.
    EXPECT_EQ(s.journal, (Journal{"List:begin", "Row:up", "List:drag"}));
    s.journal.clear();
    s.Send(InputEvent::Up({135, 470}));
    // Released over the row again, but a drag is never a click.
    EXPECT_EQ(s.journal, (Journal{"List:drag", "List:end"}));
}

TEST(EventSystem, ADragHandlerMayTakeThePressFromItsFirstPixel) {
    // Follows the finger at once: it waives the threshold when a drag may begin.
    struct Follower : Component, IPointerDownHandler, IInitializePotentialDragHandler, IDragHandler {
        explicit Follower(Journal& log) : journal(log) {}
        void OnPointerDown(PointerEventData&) override { journal.push_back("down"); }
        // Set before any movement is judged, so the one-pixel move below is enough to begin.
        void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
        void OnDrag(PointerEventData& e) override { journal.push_back("drag " + std::to_string(int(e.position.y))); }
        Journal& journal;
    };
    EventStage s;
    // Added after the panel's Recorder, so for each event the Recorder's entry comes first; both
    // components of the object hear it.
    s.other->AddComponent<Follower>(s.journal);
    s.Send(InputEvent::Down({400, 480}));
    s.Send(InputEvent::Move({400, 481}));
    EXPECT_EQ(s.journal, (Journal{"Other:enter", "Other:down", "down", "Other:begin", "Other:drag", "drag 481"}));
    s.journal.clear();
    // The next press starts with the threshold again, for handlers that keep it.
    s.Send(InputEvent::Up({400, 481}));
    s.Send(InputEvent::Down({135, 480}));
    s.Send(InputEvent::Move({135, 485}));
    // Here the pressed object is also the one dragged, so its up waits for the release. The new
    // press first moves the hover from one panel to the other, and its 5-pixel move starts no
    // drag.
    EXPECT_EQ(s.journal, (Journal{"Other:up", "Other:end", "Other:exit", "List:enter", "Row:down"}));
}

TEST(EventSystem, TheWheelScrollsWhatIsUnderThePointer) {
    EventStage s;
    s.Send(InputEvent::Wheel({400, 480}, {0, -2}));
    // The wheel event carries its own position, so the hover is brought up to date before the
    // scroll is delivered, with no move needed first.
    EXPECT_EQ(s.journal, (Journal{"Other:enter", "Other:scroll -2"}));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, -2));
}

TEST(EventSystem, AHandlerThatDestroysItsObjectOrThrowsStopsNothingElse) {
    EventStage s;
    RuntimeTest::LogCapture log;
    s.row->AddComponent<Tapper>(s.journal);
    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override {
            // Destroys first and throws second, so the event system meets both problems in one
            // call.
            Destroy(GetGameObject());
            throw std::runtime_error("boom");
        }
    };
    s.row->AddComponent<Thrower>();
    s.Send(InputEvent::Down({135, 480}));
    s.Send(InputEvent::Up({135, 480}));
    // The exception is caught and logged as an error instead of reaching the test.
    EXPECT_TRUE(log.AnyErrorContains("boom"));
    s.journal.clear();
    // The row is gone; the list takes the next tap.
    s.Send(InputEvent::Down({135, 480}));
    s.Send(InputEvent::Up({135, 480}));
    // There is no enter: the pointer counted as inside the list all along, since the row was its
    // child.
    EXPECT_EQ(s.journal, (Journal{"List:down", "List:up", "List:click"}));
}

TEST(Input, KeysAreDownForOneFrameHeldUntilReleasedAndEscapeIsBack) {
    UiTest::Stage stage;
    // A key press and typed text are separate events; both are queued for the same frame.
    Input::Queue(InputEvent::KeyPress(KeyCode::Escape));
    Input::Queue(InputEvent::Typed("é"));
    stage.loop.RunFrames(1);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::Current().InputString(), "é");
    // Key repeat while held is not a new press.
    Input::Queue(InputEvent::KeyPress(KeyCode::Escape));
    stage.loop.RunFrames(1);
    // The second press without a release leaves the key held but does not set its down flag again.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Text lasts one frame, so last frame's character is not read twice.
    EXPECT_TRUE(Input::Current().InputString().empty());
    Input::Queue(InputEvent::KeyRelease(KeyCode::Escape));
    stage.loop.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // A frame without input clears the up flag as well.
    stage.loop.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}
