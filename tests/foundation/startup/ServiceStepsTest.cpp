/*
 * Runs single service steps, without a sequence around them, and checks their names, what they
 * register and on which thread they create it. The fixture turns a frame loop until a step's task
 * ends, since some steps work on the pool. The services land in the container set on GameSystems,
 * which is shared by the whole process, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/startup/steps/ServiceSteps.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace {

using namespace Tarnwick::SceneManagement::Loading::Steps;

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Hello() const = 0;
};

struct Greeter final : IGreeter {
    // Keeps the id of the constructing thread, which is how the tests tell a worker step from a
    // main-thread one.
    Greeter() : thread(std::this_thread::get_id()) {}
    std::string Hello() const override { return "hello"; }
    std::thread::id thread;
};

class Widget final : public Runtime::Component {
public:
    bool awake = false;

protected:
    void Awake() override { awake = true; }
};

class ServiceStepsTest : public ::testing::Test {
protected:
    ServiceStepsTest() { loop.Scenes().CreateScene("Launch"); }
    // Runs before the loop member is destroyed, so the container lets go of its services while the
    // loop and its scenes still exist.
    ~ServiceStepsTest() override { Tarnwick::GameSystems::SetContainer(nullptr); }

    void Run(const std::shared_ptr<Tarnwick::LoadingSequence::ILoadingStep>& step) {
        auto task = RunToEnd(step);
        // Fatal, but it only leaves this helper: the calling test goes on after a failure here.
        ASSERT_TRUE(task.IsCompleted()) << step->Name() << " did not end";
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << step->Name();
    }

    // Worker steps end on the pool: frames run until they are back, those run while the workers are
    // busy not counted.
    Runtime::Task<> RunToEnd(const std::shared_ptr<Tarnwick::LoadingSequence::ILoadingStep>& step) {
        auto task = step->Run({});
        // Gives up after 100 counted frames and returns the task even if it is unfinished, so
        // callers must check that it completed.
        loop.RunUntil([&] { return task.IsCompleted(); }, 100);
        return task;
    }

    Runtime::FrameLoop loop;
};

// The names carry the type arguments: they key the loading figures and go out with analytics.
TEST_F(ServiceStepsTest, NamesCarryTheirTypes) {
    EXPECT_EQ(RegisterService<IGreeter>(nullptr).Name(), "RegisterService`1 [IGreeter]");
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // type arguments.
    EXPECT_EQ((CreateAndRegisterService<IGreeter, Greeter>().Name()), "CreateAndRegisterService`2 [IGreeter, Greeter]");
    // The number counts the type arguments written, so this short form says 1 although it lists
    // Greeter twice, and stays distinct from the explicit pair below, which says 2.
    EXPECT_EQ(CreateAndRegisterServiceOf<Greeter>().Name(), "CreateAndRegisterService`1 [Greeter, Greeter]");
    EXPECT_EQ((CreateAndRegisterService<Greeter, Greeter>().Name()), "CreateAndRegisterService`2 [Greeter, Greeter]");
    EXPECT_EQ((CreateAndRegisterServiceMainThread<IGreeter, Greeter>().Name()),
              "CreateAndRegisterServiceMainThread`2 [IGreeter, Greeter]");
    EXPECT_EQ(CreateAndRegisterServiceMainThreadOf<Greeter>().Name(),
              "CreateAndRegisterServiceMainThread`1 [Greeter, Greeter]");
    EXPECT_EQ(CreateEngineComponentService<Widget>().Name(), "CreateEngineComponentService`1 [Widget]");
}

TEST_F(ServiceStepsTest, RegisteringStepsFillTheActiveContainer) {
    auto container = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    Tarnwick::GameSystems::SetContainer(container);

    auto made = std::make_shared<Greeter>();
    Run(std::make_shared<RegisterService<IGreeter>>(made));
    EXPECT_EQ(Tarnwick::GameSystems::Get<IGreeter>(), made);

    Run(std::make_shared<CreateAndRegisterService<Greeter>>());
    EXPECT_NE(Tarnwick::GameSystems::Get<Greeter>()->thread, std::this_thread::get_id())
        << "a worker step constructs its service on a worker thread";
    // Registers Greeter a second time; the lookup below must now return the new instance, whose
    // thread differs from the first one's.
    Run(std::make_shared<CreateAndRegisterServiceMainThreadOf<Greeter>>());
    EXPECT_EQ(Tarnwick::GameSystems::Get<Greeter>()->thread, std::this_thread::get_id());

    Run(std::make_shared<CreateEngineComponentService<Widget>>());
    auto widget = Tarnwick::GameSystems::Get<Widget>();
    // Fatal, since the checks below dereference the widget.
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->awake) << "the component wakes up within the step";
    EXPECT_EQ(widget->GetGameObject().Name(), "Widget");
    EXPECT_EQ(&widget->GetGameObject().GetScene(), loop.Scenes().ActiveScene());
}

// Without the container the step reports the failure (the step base logs it and the start-up goes on).
TEST_F(ServiceStepsTest, WithoutAContainerNothingIsRegistered) {
    Tarnwick::GameSystems::SetContainer(nullptr);
    auto step = std::make_shared<CreateAndRegisterService<IGreeter, Greeter>>();
    // Calls RunToEnd directly because Run would also demand success, while here the step only has
    // to end.
    auto task = RunToEnd(step);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(Tarnwick::GameSystems::Container());
}

}  // namespace
