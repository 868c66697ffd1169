/*
 * Pins down the life of a component: when its callbacks run, what stops them and when its memory
 * goes. Probes append their callbacks to a log owned by the fixture; a test changes the scene or
 * runs frames, then takes the log and compares it, so an expectation covers what happened since
 * the last look. Destruction has two stages that the tests keep apart. Callbacks, references and
 * tokens react inside Destroy, while the object itself is freed at the end of the frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/core/LogCapture.h"

namespace {

using namespace Runtime;
using Log = std::vector<std::string>;

// Writes its tag with the name of the callback. The destructor writes too, so the log must outlive
// the component, including the teardown of the loop.
struct Probe : Component {
    Log* log;
    std::string tag;
    Probe(Log& l, std::string t) : log(&l), tag(std::move(t)) {}
    ~Probe() override { log->push_back(tag + " freed"); }
    void Awake() override { log->push_back(tag + " awake"); }
    void OnEnable() override { log->push_back(tag + " enable"); }
    // Not a coroutine: the body runs to its end within the call and an empty task is returned.
    Task<> Start() override {
        log->push_back(tag + " start");
        return {};
    }
    void Update() override { log->push_back(tag + " update"); }
    void OnDisable() override { log->push_back(tag + " disable"); }
    void OnDestroy() override { log->push_back(tag + " destroy"); }
};

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest() { loop.Scenes().CreateScene("Test"); }
    // Returns the entries so far and leaves the log empty, so the next check does not see them
    // again.
    Log Take() { return std::exchange(log, {}); }

    Log log;  // before the loop: components write to it while the loop tears down
    FrameLoop loop;
};

TEST_F(ComponentTest, LifecycleRunsInOrderAndDestroyedObjectsGoAtTheEndOfTheFrame) {
    auto& object = GameObject::Create("object");
    Probe& probe = object.AddComponent<Probe>(log, "p");
    EXPECT_EQ(Take(), (Log{"p awake", "p enable"}));  // before AddComponent returned
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"p start", "p update"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"p update"}));

    // References and tokens are taken while the object is alive, so that the hook below can see
    // them change the moment Destroy returns.
    Ref<Probe> ref = probe;
    Ref<GameObject> objectRef = object;
    CancellationToken token = probe.DestroyCancellationToken();
    CancellationToken objectToken = object.DestroyCancellationToken();
    // Two frames have run, so the next one has count 3. Layout comes after the updates, hence "p
    // update" is already in the log. Disable and destroy follow within the Destroy call, and Take
    // empties the log for the check after the frame.
    auto destroyer = loop.Hook(FramePhase::Layout).Subscribe([&] {
        if (loop.GetTime().FrameCount() != 3) return;
        Destroy(object);
        EXPECT_EQ(Take(), (Log{"p update", "p disable", "p destroy"}));
        EXPECT_EQ(ref, nullptr);
        EXPECT_EQ(objectRef, nullptr);
        EXPECT_TRUE(token.IsCancellationRequested());
        EXPECT_TRUE(objectToken.IsCancellationRequested());
    });
    // Marks the Render phase of the same frame. Its entry comes before "p freed", which shows that
    // the memory outlasts rendering.
    auto render = loop.Hook(FramePhase::Render).Subscribe([&] {
        if (loop.GetTime().FrameCount() == 3) log.push_back("render");
    });
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"render", "p freed"}));
    loop.RunFrame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(loop.Scenes().ActiveScene()->RootCount(), 0u);
}

TEST_F(ComponentTest, OnlyEnabledComponentsOfActiveObjectsStartAndUpdate) {
    auto& parent = GameObject::Create("parent");
    // The child keeps its own active flag, but an inactive parent makes it inactive in the
    // hierarchy. Awake still runs when the component is added; OnEnable and Start wait until the
    // parent is active.
    parent.SetActive(false);
    auto& child = GameObject::Create("child", &parent);
    Probe& probe = child.AddComponent<Probe>(log, "c");
    EXPECT_EQ(Take(), (Log{"c awake"}));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    loop.RunFrames(2);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"c enable"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"c start", "c update"}));

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Log{"c disable"}));
    // Switched off while the parent is inactive, so there is no second OnDisable. Activating the
    // parent afterwards must not wake it, because both the object and the component have to be on.
    probe.SetEnabled(false);
    parent.SetActive(true);
    loop.RunFrame();
    EXPECT_TRUE(Take().empty());  // disabled components hear nothing
    probe.SetEnabled(true);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"c enable", "c update"}));  // Start ran once only
}

TEST_F(ComponentTest, ComponentsAddedDuringAFrameStartInTheNextOne) {
    auto& object = GameObject::Create("object");
    struct Spawner : Component {
        Log* log;
        explicit Spawner(Log& l) : log(&l) {}
        // Adds one probe while components are being started and another while they are being
        // updated. Both wake up at once, yet neither starts in this frame. In the next frame both
        // starts come before the first update.
        Task<> Start() override {
            GetGameObject().AddComponent<Probe>(*log, "early");  // added before this frame's updates
            return {};
        }
        void Update() override {
            // The frame check keeps this to one probe; without it a further one would be added at
            // each update.
            if (Time::Current().FrameCount() == 1) GetGameObject().AddComponent<Probe>(*log, "late");
        }
    };
    object.AddComponent<Spawner>(log);
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"early awake", "early enable", "late awake", "late enable"}));
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"early start", "late start", "early update", "late update"}));
}

TEST_F(ComponentTest, ErrorsInCallbacksAreLoggedAndTheFrameGoesOn) {
    RuntimeTest::LogCapture capture;
    // Fails in two ways: Update throws each time it is called, and Start waits at the gate and
    // throws once that opens.
    struct Faulty : Component {
        TaskCompletionSource<> gate;
        Task<> Start() override {
            co_await gate.GetTask();
            throw std::runtime_error("start task failed");
        }
        void Update() override { throw std::runtime_error("update failed"); }
    };
    auto& object = GameObject::Create("faulty");
    Faulty& faulty = object.AddComponent<Faulty>();
    // Added after the faulty component, so its start and update entries show that the exception
    // did not end the pass over the other components.
    object.AddComponent<Probe>(log, "after");
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"after awake", "after enable", "after start", "after update"}));
    EXPECT_TRUE(capture.AnyErrorContains("update failed"));
    EXPECT_TRUE(capture.AnyErrorContains("'faulty'"));
    // Resumes Start inside this call. Its exception is logged before the next line, without
    // another frame.
    faulty.gate.SetResult();  // Update kept running while Start's task was pending
    EXPECT_TRUE(capture.AnyErrorContains("start task failed"));
}

TEST_F(ComponentTest, DestroyingAComponentLeavesItsObjectAndDestroyingAnObjectTakesItsSubtree) {
    auto& root = GameObject::Create("root");
    Probe& first = root.AddComponent<Probe>(log, "first");
    root.AddComponent<Probe>(log, "second");
    auto& child = GameObject::Create("child", &root);
    child.AddComponent<Probe>(log, "child");
    loop.RunFrame();
    Take();

    Destroy(first);
    EXPECT_EQ(Take(), (Log{"first disable", "first destroy"}));
    // The lookup already passes over the destroyed component, although its memory is still there
    // until the frame ends.
    EXPECT_EQ(root.GetComponent<Probe>()->tag, "second");
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"second update", "child update", "first freed"}));

    Ref<GameObject> childRef = child;
    // The whole subtree is disabled before OnDestroy is called on any of it, and within both
    // passes the parent comes before the child.
    Destroy(root);
    Destroy(root);  // a second time does nothing
    EXPECT_EQ(Take(), (Log{"second disable", "child disable", "second destroy", "child destroy"}));
    EXPECT_EQ(childRef, nullptr);
    // No frame has run since Destroy, so the reference still points to existing memory. The object
    // refuses new components, and the emptied Ref throws when it is used.
    EXPECT_THROW(root.AddComponent<Probe>(log, "x"), std::logic_error);
    EXPECT_THROW(childRef->Name(), std::logic_error);
}

TEST_F(ComponentTest, EventSubscriptionsTiedToAnOwnerEndWhenItIsDestroyed) {
    Event<int> event;
    auto& owner = GameObject::Create("owner");
    Probe& component = owner.AddComponent<Probe>(log, "p");
    int objectCalls = 0, componentCalls = 0;
    // The owner passed first limits the life of the subscription. The object hears events 1 and 2,
    // the component hears event 1, and event 3 reaches nobody.
    event.Subscribe(owner, [&](int) { ++objectCalls; });
    event.Subscribe(component, [&](int) { ++componentCalls; });
    event.Invoke(1);
    Destroy(component);
    event.Invoke(2);
    Destroy(owner);
    event.Invoke(3);
    EXPECT_EQ(objectCalls, 2);
    EXPECT_EQ(componentCalls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

// The log is null until the builder sets it, and Awake uses it without a check. It works only if
// Awake waits for the builder to finish.
struct Configured : Component {
    Log* log = nullptr;
    std::string title = "unset";
    void Awake() override { log->push_back("awake sees " + title); }
};

TEST_F(ComponentTest, TemplatesAreConfiguredBeforeTheyWakeUp) {
    TemplateRegistry templates;
    // Nothing wakes while the builder runs, not even the child it creates, so "built" is logged
    // before the first Awake. After that the root wakes before its child.
    templates.Register("Popup", [&](GameObject& root) {
        auto& c = root.AddComponent<Configured>();
        c.log = &log;
        c.title = "Hello";
        GameObject::Create("Body", &root).AddComponent<Probe>(log, "body");
        log.push_back("built");
    });
    auto& parent = GameObject::Create("canvas");
    GameObject& popup = templates.Instantiate("Popup", &parent);
    EXPECT_EQ(Take(), (Log{"built", "awake sees Hello", "body awake", "body enable"}));
    EXPECT_EQ(popup.Name(), "Popup");
    EXPECT_EQ(popup.Parent(), &parent);
    EXPECT_EQ(popup.GetChild(0)->Name(), "Body");

    EXPECT_THROW(templates.Register("Popup", [](GameObject&) {}), std::invalid_argument);
    EXPECT_THROW(templates.Instantiate("Missing"), std::out_of_range);

    // The builder fails after adding a probe. That probe gets no Awake and therefore no OnDestroy
    // either; its one trace is "broken freed" at the end of the next frame.
    templates.Register("Broken", [&](GameObject& root) {
        root.AddComponent<Probe>(log, "broken");
        throw std::runtime_error("builder failed");
    });
    EXPECT_THROW(templates.Instantiate("Broken"), std::runtime_error);
    EXPECT_TRUE(Take().empty());  // the half-built object never woke up
    loop.RunFrame();
    EXPECT_EQ(Take(), (Log{"body start", "body update", "broken freed"}));
    // The canvas is the one root left: the popup hangs below it and the broken object is gone.
    EXPECT_EQ(loop.Scenes().ActiveScene()->RootCount(), 1u);
}

}  // namespace
