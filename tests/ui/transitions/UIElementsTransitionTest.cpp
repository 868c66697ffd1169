/*
 * Moves a score widget out of view and back through the transition manager, which hands the
 * request to the slide or scale component on the element and passes on a completion handler. A
 * manual clock advances an eighth of a second per frame, so the expected value at a given frame
 * can be worked out by hand. Further tests cover an element without a transition, destruction on
 * the way, and the rule that the first manager stays the only one, even across scene unloads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "ui/transitions/UIElementsTransitionManager.h"
#include "ui/transitions/UITransitionScale.h"
#include "ui/transitions/UITransitionSlide.h"

namespace {

using namespace Runtime;
using Tarnwick::Spades::UIElementsTransitionManager;
using Tarnwick::Spades::UITransitionScale;
using Tarnwick::Spades::UITransitionSlide;
using Direction = UITransitionSlide::SlideDirection;

// A 1080 × 1920 canvas holding a 200 × 100 score widget; frames of an eighth of a second.
class UITransitionTest : public ::testing::Test {
protected:
    UITransitionTest() {
        services.container->AddService<IDebug>(debug);
        Screen::SetSize(1080, 1920);
        table = &loop.Scenes().CreateScene("Table");
        // Eight frames make one second, and 0.125 is exact in binary floating point, so adding up
        // steps gathers no rounding error.
        loop.GetManualClock().SetStep(std::chrono::milliseconds(125));
        auto& canvasObject = GameObject::Create("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.GetTransform().SetSizeDelta({1080, 1920});
        widget = &GameObject::Create("ScoreWidget", &canvasObject);
        widget->GetTransform().SetSizeDelta({200, 100});
        widget->GetTransform().SetAnchoredPosition({40, 300});
        managerObject = &GameObject::Create("Transitions");
        // Unlike the raw pointer, the handle can be asked whether the object still exists, which
        // the destructor needs because a test may have destroyed the manager already.
        managerHandle = Ref<GameObject>(managerObject);
        manager = &managerObject->AddComponent<UIElementsTransitionManager>();
        loop.RunFrames(1);
    }
    ~UITransitionTest() override {
        // The manager lives in the scene that outlasts loads: leave none behind for the next test.
        if (GameObject* left = managerHandle.Get()) Destroy(*left);
        loop.RunFrames(1);
    }
    void Frames(int count) { loop.RunFrames(count); }
    RectTransform& Widget() { return widget->GetTransform(); }

    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    int completed = 0;
    std::function<void()> onComplete = [this] { ++completed; };
    // Members are destroyed in reverse order: the loop goes before the services, the log and the
    // completion handler declared above it, so whatever is torn down with its scenes still finds
    // them.
    FrameLoop loop;
    Scene* table = nullptr;
    GameObject* widget = nullptr;
    GameObject* managerObject = nullptr;
    Ref<GameObject> managerHandle;
    UIElementsTransitionManager* manager = nullptr;
};

TEST_F(UITransitionTest, SlideOutLeavesTheCanvasByBothSizesAndComesBackFrameByFrame) {
    struct Case {
        Direction direction;
        Vector2 out;
    };
    // From (40, 300): sideways by 200 + 1080, up or down by 100 + 1920.
    const Case cases[] = {{Direction::Right, {1320, 300}},
                          {Direction::Left, {-1240, 300}},
                          {Direction::Up, {40, 2320}},
                          {Direction::Down, {40, -1720}}};
    auto& slide = widget->AddComponent<UITransitionSlide>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slide.slideDirection = c.direction;
        EXPECT_EQ(slide.CalculateTargetPosition(Widget(), c.direction, false), c.out);
        EXPECT_EQ(slide.CalculateTargetPosition(Widget(), c.direction, true), Vector2(40, 300));
    }
    // A value outside the enum adds no offset, so the way out ends at the resting position.
    EXPECT_EQ(slide.CalculateTargetPosition(Widget(), static_cast<Direction>(7), false), Vector2(40, 300));

    // Out to the right over one second, eased (OutQuad: three quarters of the way at half time).
    slide.slideDirection = Direction::Right;
    UIElementsTransitionManager::Instance()->TransitionUIElement(Widget(), false, onComplete);
    // Half of the second has passed: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and 40 + 0.75 * 1280 =
    // 1000.
    Frames(4);
    EXPECT_NEAR(Widget().AnchoredPosition().x, 40 + 0.75f * 1280, 1e-3f);
    EXPECT_EQ(completed, 0);
    Frames(4);
    EXPECT_FLOAT_EQ(Widget().AnchoredPosition().x, 1320);
    EXPECT_EQ(completed, 1);

    // Back in 0.2 s: not there after one frame, there after two.
    UIElementsTransitionManager::Instance()->TransitionUIElement(Widget(), true, onComplete);
    // One frame covers 0.125 of the 0.2 seconds; the second reaches 0.25 and must stop at the
    // resting place instead of running past it.
    Frames(1);
    EXPECT_GT(Widget().AnchoredPosition().x, 40.0f);
    EXPECT_EQ(completed, 1);
    Frames(1);
    EXPECT_EQ(Widget().AnchoredPosition(), Vector2(40, 300));
    EXPECT_EQ(completed, 2);
}

TEST_F(UITransitionTest, ScaleOutAndBackToTheScaleItWokeWith) {
    // Set before the component is added, because the transition takes the scale it finds on waking
    // as the one to return to.
    Widget().SetLocalScale({0.8f, 0.8f, 1});
    auto& scale = widget->AddComponent<UITransitionScale>();
    scale.scaleOutDuration = 0.5f;
    scale.scaleOutEase = Ease::Linear;
    manager->TransitionUIElement(Widget(), false, onComplete);
    Frames(2);
    // Halfway through a linear 0.5 seconds each axis is halved: 0.8 becomes 0.4 and 1 becomes 0.5.
    EXPECT_NEAR(Widget().LocalScale().x, 0.4f, 1e-5f);
    EXPECT_NEAR(Widget().LocalScale().z, 0.5f, 1e-5f);
    Frames(2);
    EXPECT_EQ(Widget().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(completed, 1);
    manager->TransitionUIElement(Widget(), true, nullptr);
    Frames(2);
    EXPECT_EQ(Widget().LocalScale(), Vector3(0.8f, 0.8f, 1));
    EXPECT_EQ(completed, 1);
}

TEST_F(UITransitionTest, InAtRestTakesItsTimeWithoutMovingThenCompletes) {
    widget->AddComponent<UITransitionSlide>();
    manager->TransitionUIElement(Widget(), true, onComplete);
    Frames(1);
    EXPECT_EQ(Widget().AnchoredPosition(), Vector2(40, 300));
    // The 0.2 seconds are waited out although there is nothing to move, so the handler comes no
    // earlier than after a real way in.
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(UITransitionTest, AnElementWithoutTransitionIsReportedAndLeftAlone) {
    manager->TransitionUIElement(Widget(), false, onComplete);
    // Ten frames are 1.25 seconds, longer than a full slide, so a late callback would show. A
    // caller gets no completion in this case and must not depend on one.
    Frames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Widget().AnchoredPosition(), Vector2(40, 300));
    const auto warnings = debug->Of(TestSupport::RecordingDebug::Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "No UITransition component found on the UI element.");
    EXPECT_EQ(warnings[0].category, "");
}

TEST_F(UITransitionTest, ADestroyedElementOrTransitionNeverCallsBack) {
    auto& slide = widget->AddComponent<UITransitionSlide>();
    manager->TransitionUIElement(Widget(), false, onComplete);
    Frames(2);
    // Two frames in, a quarter of the second has passed and OutQuad has covered 1 - 0.75 * 0.75 =
    // 0.4375 of 1280, which puts x near -520, between the two bounds checked below.
    Destroy(slide);
    Frames(10);
    EXPECT_EQ(completed, 0);
    const Vector2 left = Widget().AnchoredPosition();
    EXPECT_LT(left.x, 40.0f) << "the way out had begun (to the left by default)";
    EXPECT_GT(left.x, -1240.0f) << "and stopped with its transition";

    auto& scale = widget->AddComponent<UITransitionScale>();
    manager->TransitionUIElement(Widget(), false, onComplete);
    Frames(2);
    Destroy(*widget);
    scale.TransitionIn(onComplete);  // still in memory until the end of the frame, and does nothing
    Frames(10);
    EXPECT_EQ(completed, 0);
}

TEST_F(UITransitionTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    EXPECT_EQ(UIElementsTransitionManager::Instance(), manager);
    loop.Scenes().CreateScene("NextTable");
    auto& second = GameObject::Create("Transitions");
    second.AddComponent<UIElementsTransitionManager>();
    // The newcomer gives way at once, before any frame runs, and Instance() keeps returning the
    // first manager.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(UIElementsTransitionManager::Instance(), manager);
    loop.Scenes().UnloadScene(*table);
    Frames(1);
    EXPECT_FALSE(managerObject->IsDestroyed());
    EXPECT_EQ(UIElementsTransitionManager::Instance(), manager);

    // Instance() is cleared by the destruction itself, with no frame in between, so callers have
    // to expect null from then on.
    Destroy(*managerObject);
    EXPECT_EQ(UIElementsTransitionManager::Instance(), nullptr);
}

}  // namespace
