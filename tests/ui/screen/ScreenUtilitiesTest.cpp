/*
 * Drives small screen components through a simulated frame loop and checks what they leave on
 * transforms, layout groups, buttons, canvases, labels and images. The fixture owns a scene, a
 * manual clock and a recording debug service; a test builds objects, enables them or runs a
 * counted number of frames, then reads the results. Components that act on enable are set up on an
 * inactive object first, because their fields must be filled before activation. Screen size,
 * system information, the layer order counter and the external context outlive a single object, so
 * tests that change the first two or the context put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "table/GameExternalContext.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/screen/AndroidBackButton.h"
#include "ui/screen/AndroidVersionConditional.h"
#include "ui/screen/BundleVersionLabel.h"
#include "ui/screen/ConditionalImageColor.h"
#include "ui/screen/GUIHelper.h"
#include "ui/screen/LayerOrderTracker.h"
#include "ui/screen/LettraDropdownLayeringFixer.h"
#include "ui/screen/SafeAreaPadding.h"
#include "ui/screen/SpamClickHandler.h"

namespace {

using Runtime::GameObject;
using Runtime::Vector2;
using namespace std::chrono_literals;

// Members are destroyed in reverse order of declaration: the loop goes first, then the debug
// recorder, then the services. Keep services declared first so that they are still there while the
// loop is torn down.
class ScreenUtilitiesTest : public ::testing::Test {
protected:
    ScreenUtilitiesTest() {
        // The scene is created here, before a test body creates its first GameObject.
        loop.Scenes().CreateScene("Test");
        // Each RunFrames step advances time by 50 ms, so frame counts below convert directly to
        // delays: 4 frames are 0.2 s.
        loop.GetManualClock().SetStep(50ms);
        // The container shares this recorder with the test, which later searches the messages that
        // components logged through IDebug.
        services.container->AddService<IDebug>(debug);
    }
    // Screen size is static state set by some tests; resetting it here keeps it from reaching the
    // next one.
    ~ScreenUtilitiesTest() override { Runtime::Screen::ResetForTests(); }

    // An inactive object, so that a component's fields can be set before it is enabled.
    static GameObject& Sleeping(const char* name) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        return object;
    }

    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::FrameLoop loop;
};

// On a 2400 high screen the safe area runs from y 80 to 80 + 2220 = 2300, giving anchors of 80 /
// 2400 = 0.0333 and 2300 / 2400 = 0.9583. It spans the full width, so the x anchors stay at 0 and
// 1.
TEST_F(ScreenUtilitiesTest, SafeAreaAnchorsAreWorkedOutOnceAndReleasedWhenDisabled) {
    Runtime::Screen::SetSize(1080, 2400);
    GameObject& object = Sleeping("Content");
    auto& padding = object.AddComponent<Tarnwick::Spades::SafeAreaPadding>();
    Runtime::Rect safe(0, 80, 1080, 2220);
    // The source captures the rectangle by reference, so the later change to it would be seen if
    // the component asked again.
    padding.SetSafeAreaSource([&safe] { return safe; });
    object.SetActive(true);
    const Runtime::RectTransform& t = object.GetTransform();
    EXPECT_NEAR(t.AnchorMin().y, 0.0333f, 1e-4f);
    EXPECT_NEAR(t.AnchorMax().y, 0.9583f, 1e-4f);
    EXPECT_EQ(t.AnchorMin().x, 0);
    EXPECT_EQ(t.AnchorMax().x, 1);

    padding.SetEnabled(false);
    EXPECT_EQ(t.AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(t.AnchorMax(), Vector2(1, 1));

    // A later enable reuses what the first one worked out.
    safe = Runtime::Rect(0, 0, 1080, 2400);
    // The source now reports the whole screen, which would give anchors of 0 and 1. Getting the
    // old values back shows that the first result was kept through the disable.
    padding.SetEnabled(true);
    EXPECT_NEAR(t.AnchorMin().y, 0.0333f, 1e-4f);
    EXPECT_NEAR(t.AnchorMax().y, 0.9583f, 1e-4f);
}

// The unsafe bands are 2400 - 2300 = 100 at the top and 80 at the bottom. A side that is switched
// off gets 0, not the 3 the group had before.
TEST_F(ScreenUtilitiesTest, SafeAreaPadsALayoutGroupByTheUnsafeBands) {
    Runtime::Screen::SetSize(1080, 2400);
    struct Case {
        bool top, bottom;
        float expectedTop, expectedBottom;
    };
    for (const Case c : {Case{true, true, 100, 80}, Case{false, true, 0, 80}, Case{true, false, 100, 0}}) {
        // Names the failing case by its two flags, for example 01 for bottom only.
        SCOPED_TRACE(std::to_string(c.top) + std::to_string(c.bottom));
        GameObject& object = Sleeping("Column");
        auto& group = object.AddComponent<Runtime::VerticalLayoutGroup>();
        group.SetPadding({12, 12, 3, 3});
        auto& padding = object.AddComponent<Tarnwick::Spades::SafeAreaPadding>();
        padding.safeAreaType = Tarnwick::Spades::SafeAreaPadding::SafeAreaPaddingType::VertialLayoutGroupPadding;
        padding.verticalLayoutGroup = &group;
        padding.applyToTop = c.top;
        padding.applyToBottom = c.bottom;
        padding.SetSafeAreaSource([] { return Runtime::Rect(0, 80, 1080, 2220); });
        object.SetActive(true);
        EXPECT_FLOAT_EQ(group.GetPadding().top, c.expectedTop);
        EXPECT_FLOAT_EQ(group.GetPadding().bottom, c.expectedBottom);
        EXPECT_FLOAT_EQ(group.GetPadding().left, 0) << "the new padding replaces the old";

        // Disabling clears the padding to zero; it does not bring back the 12, 12, 3, 3 set at the
        // start.
        padding.SetEnabled(false);
        EXPECT_EQ(group.GetPadding(), Runtime::LayoutGroup::Padding{});
        Runtime::Destroy(object);
    }
}

// The first click makes the button non-interactable, so taps two and three raise no click. The
// counting listener is separate from the handler and still hears the first one.
TEST_F(ScreenUtilitiesTest, ABurstOfTapsClicksOnceAndOtherListenersStillRun) {
    GameObject& object = GameObject::Create("Buy");
    auto& button = object.AddComponent<Runtime::Button>();
    object.AddComponent<Tarnwick::Spades::SpamClickHandler>();
    int clicks = 0;
    const Runtime::Subscription counting = button.OnClick().Subscribe([&clicks] { ++clicks; });
    loop.RunFrames(1);

    // Three taps with a frame after each take 150 ms, which is still inside the 0.2 s lock. The
    // two further frames bring the total to 250 ms and the button is open again.
    for (int tap = 0; tap < 3; ++tap) {
        button.Click();
        loop.RunFrames(1);  // 50 ms apart
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Interactable());
    loop.RunFrames(2);
    EXPECT_TRUE(button.Interactable()) << "0.2 s after the click";
    button.Click();
    EXPECT_EQ(clicks, 2);

    // Destroyed while it waits, its routine ends with it and touches nothing.
    Runtime::Destroy(object.GetComponent<Tarnwick::Spades::SpamClickHandler>());
    loop.RunFrames(6);
    EXPECT_FALSE(button.Interactable());
}

// The fixer waits before it copies the layer: after one frame the canvas is still on Default, and
// by the third it has the popup's layer.
TEST_F(ScreenUtilitiesTest, ADropdownListTakesTheLayerOfTheCanvasAboveAfterAMoment) {
    GameObject& popup = GameObject::Create("Popup");
    popup.AddComponent<Runtime::Canvas>().SetSortingLayerName("StandardPopups");
    // The holder has no canvas, so the layer has to be found further up the hierarchy, on the
    // popup.
    GameObject& holder = GameObject::Create("Holder", &popup);
    GameObject& list = GameObject::Create("DropdownList", &holder);
    list.SetActive(false);
    auto& canvas = list.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    list.AddComponent<Tarnwick::LettraDropdownLayeringFixer>();
    list.SetActive(true);
    loop.RunFrames(1);
    EXPECT_EQ(canvas.SortingLayerName(), "Default");
    loop.RunFrames(2);
    EXPECT_EQ(canvas.SortingLayerName(), "StandardPopups");

    // Each enable fixes it again.
    canvas.SetSortingLayerName("Default");
    list.SetActive(false);
    list.SetActive(true);
    loop.RunFrames(3);
    EXPECT_EQ(canvas.SortingLayerName(), "StandardPopups");
}

// The counter is static and may have been advanced earlier in the same process, so the first value
// is only bounded from below. Reading lastOrderInLayer returns the latest order without taking a
// new one.
TEST(LayerOrderTrackerTest, OrdersIncreaseFromAHundredAndOne) {
    const int first = LayerOrderTracker::NextOrderInLayer();
    EXPECT_GE(first, 101);
    EXPECT_EQ(LayerOrderTracker::NextOrderInLayer(), first + 1);
    EXPECT_EQ(LayerOrderTracker::lastOrderInLayer(), first + 1);
}

// A wait compares one coordinate with a starting value and ends once they differ by more than the
// tolerance, or when the frame limit is reached.
TEST_F(ScreenUtilitiesTest, LayoutSettlingEndsWhenTheElementMovesOrAfterTheMostFrames) {
    GameObject& panel = GameObject::Create("Panel");
    panel.GetTransform().SetAnchoredPosition({0, 40});
    auto moved = Tarnwick::GUIHelper::WaitForXAnchorsToLoad(panel.GetTransform(), 0);
    loop.RunFrames(2);
    EXPECT_FALSE(moved.IsCompleted());
    panel.GetTransform().SetAnchoredPosition({0.05f, 40});  // less than the tolerance
    loop.RunFrames(1);
    EXPECT_FALSE(moved.IsCompleted());
    panel.GetTransform().SetAnchoredPosition({0.2f, 40});
    loop.RunFrames(1);
    // The wait took 2 + 1 + 1 = 4 frames, the number expected in the log. ASSERT stops the test on
    // failure, before back() is called on a log that might be empty.
    ASSERT_TRUE(moved.IsCompleted());
    EXPECT_TRUE(!debug->Find(TestSupport::RecordingDebug::Level::Log, "waited 4 frames before the anchors were loaded")
                     .empty());
    EXPECT_EQ(debug->Of(TestSupport::RecordingDebug::Level::Log).back().category, "GUI");

    // Already away from the start: no wait at all.
    auto atOnce = Tarnwick::GUIHelper::WaitForYAnchorsToLoad(panel.GetTransform(), 0);
    EXPECT_TRUE(atOnce.IsCompleted());

    // The routine form never sees a move here: it gives up after the most frames, then calls back.
    bool called = false;
    // The y position stays at 40, equal to the starting value, so only the limit of 3 frames can
    // end this wait. The callback has not come after 2 frames and has by the fourth.
    auto routine = Tarnwick::GUIHelper::WaitForYAnchorsToLoad(panel.GetTransform(), 40, [&called] { called = true; },
                                                              0.1f, 3);
    loop.RunFrames(2);
    EXPECT_FALSE(called);
    loop.RunFrames(2);
    EXPECT_TRUE(called);
    EXPECT_TRUE(!debug->Find(TestSupport::RecordingDebug::Level::Log, "waited 3 frames").empty());

    // The element destroyed while it waits: the callback never comes.
    bool late = false;
    // The x position was left at 0.2, which matches the starting value given here, so the wait
    // really begins and is still pending when the panel is destroyed.
    auto gone = Tarnwick::GUIHelper::WaitForXAnchorsToLoad(panel.GetTransform(), 0.2f, [&late] { late = true; });
    Runtime::Destroy(panel);
    loop.RunFrames(12);
    EXPECT_FALSE(late);
}

TEST_F(ScreenUtilitiesTest, TheBackKeyClicksAnInteractableButton) {
    GameObject& object = GameObject::Create("Close");
    auto& button = object.AddComponent<Runtime::Button>();
    object.AddComponent<AndroidBackButton>();
    int clicks = 0;
    const Runtime::Subscription counting = button.OnClick().Subscribe([&clicks] { ++clicks; });
    loop.RunFrames(1);
    // One full press covers two frames, with the key down in the first. The release lets the next
    // call count as a new press.
    const auto press = [&] {
        Runtime::Input::Queue(Runtime::InputEvent::KeyPress(Runtime::KeyCode::Escape));
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::KeyRelease(Runtime::KeyCode::Escape));
        loop.RunFrames(1);
    };
    press();
    EXPECT_EQ(clicks, 1) << "once per press, not per frame held";
    // A locked button must ignore the key too, so the count stays at 1.
    button.SetInteractable(false);
    press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenUtilitiesTest, TheVersionLabelShowsThePrefixAndTheApplicationVersion) {
    Runtime::SystemFacts facts;
    facts.applicationVersion = "1.2.3";
    // SetCurrent returns the information it replaces; it is kept so that the end of the test can
    // restore it.
    const auto previous =
        Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(facts));
    GameObject& object = GameObject::Create("Version");
    auto& text = object.AddComponent<Runtime::Text>();
    object.AddComponent<BundleVersionLabel>();
    loop.RunFrames(1);
    EXPECT_EQ(text.GetText(), "Version: 1.2.3");

    // Without a label there is nothing to write to: logged, and the frame goes on.
    RuntimeTest::LogCapture log;
    GameObject::Create("Bare").AddComponent<BundleVersionLabel>();
    loop.RunFrames(1);
    EXPECT_EQ(log.ErrorCount(), 1);
    Runtime::SystemInformation::SetCurrent(previous);
}

// The level is read from the system text and compared with the target. In the mock, the text comes
// from the chosen enum entry, whose name ends in its API level.
TEST_F(ScreenUtilitiesTest, AndroidConditionsCompareTheApiLevelOfTheSystemText) {
    using Level = AndroidVersionConditional::AndroidApiLevel;
    using Condition = AndroidVersionConditional::AndroidCondition;
    struct Case {
        Level level;
        Condition condition;
        int target;
        bool fires;
    };
    // A Not in a name negates the whole comparison that follows. IsNotEqualToOrLessThan with 33
    // against 31 is not (33 <= 31), so it fires; IsNotLessThan with 27 against 28 is not (27 <
    // 28), so it does not.
    const Case cases[] = {
        {Level::Android12L_32, Condition::IsEqualToOrGreaterThan, 31, true},
        {Level::Android12L_32, Condition::IsLessThan, 31, false},
        {Level::Android12_31, Condition::Is, 31, true},
        {Level::Android12_31, Condition::IsNot, 31, false},
        {Level::Android12_31, Condition::IsGreaterThan, 31, false},
        {Level::Android13_33, Condition::IsNotEqualToOrLessThan, 31, true},
        {Level::Android12_31, Condition::IsNotGreaterThan, 31, true},
        {Level::Android12_31, Condition::IsEqualToOrLessThan, 30, false},
        {Level::Android10_29, Condition::IsNotEqualToOrGreaterThan, 30, true},
        {Level::Android11_30, Condition::IsNotLessThan, 30, true},
        {Level::Android8_27, Condition::IsNotLessThan, 28, false},
    };
    GameObject& object = GameObject::Create("Conditional");
    auto& conditional = object.AddComponent<AndroidVersionConditional>();
    conditional.turnMockOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        conditional.mockAndroidVersion = c.level;
        conditional.condition = c.condition;
        conditional.targetApiLevel = c.target;
        EXPECT_EQ(conditional.ShouldTriggerCondition(), c.fires);
    }
    // A value outside the enum matches no comparison and must not fire.
    conditional.condition = static_cast<Condition>(42);
    EXPECT_FALSE(conditional.ShouldTriggerCondition());

    // The target is still 28 from the last case. If an unreadable text were compared as level 0,
    // IsNot would fire; the false result shows that a failed read ends the check before comparing.
    conditional.condition = Condition::IsNot;
    conditional.mockOsStrings[Level::Android9_28] = "Android OS 9.0.0";
    conditional.mockAndroidVersion = Level::Android9_28;
    EXPECT_FALSE(conditional.ShouldTriggerCondition()) << "no API- in the text";
    conditional.mockOsStrings.erase(Level::Android9_28);
    EXPECT_FALSE(conditional.ShouldTriggerCondition());
    EXPECT_TRUE(!debug->Find(TestSupport::RecordingDebug::Level::Log, "Mock Android Version is not defined.").empty());

    int level = 0;
    EXPECT_FALSE(AndroidVersionConditional::TryReadApiLevel("Android / API-3", level)) << "one character only";
    EXPECT_FALSE(AndroidVersionConditional::TryReadApiLevel("API-x1", level));
    // A space in front of a single digit is accepted, so this text reads as 9, while a lone digit
    // at the end of the text is refused above.
    EXPECT_TRUE(AndroidVersionConditional::TryReadApiLevel("API- 9 (x)", level));
    EXPECT_EQ(level, 9);

    // Off the mock, only an Android device answers.
    conditional.turnMockOn = false;
    conditional.condition = Condition::IsEqualToOrGreaterThan;
    conditional.targetApiLevel = 31;
    Runtime::SystemFacts facts;
    facts.platform = Runtime::RuntimePlatform::LinuxPlayer;
    // The text holds a level that would meet the condition, so the false result on Linux comes
    // from the platform alone. Changing only the platform then makes it fire.
    facts.operatingSystem = "Android OS 12 / API-31";
    auto previous = Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(facts));
    EXPECT_FALSE(conditional.ShouldTriggerCondition());
    facts.platform = Runtime::RuntimePlatform::Android;
    Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(facts));
    EXPECT_TRUE(conditional.ShouldTriggerCondition());
    EXPECT_EQ(conditional.osString, "Android OS 12 / API-31");
    Runtime::SystemInformation::SetCurrent(previous);
}

// The fields and the listener are set inside the template's builder, so they are in place when
// Instantiate makes the component run its check. Level 33 meets the target of 31 and raises the
// event; level 28 does not, and the count stays at 1.
TEST_F(ScreenUtilitiesTest, AnAndroidConditionIsCheckedWhenTheComponentIsCreated) {
    Runtime::TemplateRegistry registry;
    int met = 0;
    const auto make = [&](const std::string& id, AndroidVersionConditional::AndroidApiLevel level) {
        registry.Register(id, [&met, level](GameObject& root) {
            auto& conditional = root.AddComponent<AndroidVersionConditional>();
            conditional.turnMockOn = true;
            conditional.mockAndroidVersion = level;
            conditional.condition = AndroidVersionConditional::AndroidCondition::IsEqualToOrGreaterThan;
            conditional.targetApiLevel = 31;
            conditional.onConditionMet.Subscribe(root, [&met] { ++met; });
        });
        registry.Instantiate(id);
    };
    make("Android13", AndroidVersionConditional::AndroidApiLevel::Android13_33);
    EXPECT_EQ(met, 1);
    make("Android9", AndroidVersionConditional::AndroidApiLevel::Android9_28);
    EXPECT_EQ(met, 1);
}

class NamedConditions : public Tarnwick::IConditionSystem {
public:
    bool Evaluate(std::string_view name, const Tarnwick::Context& context) override {
        if (name == "throws") throw std::runtime_error("broken row");
        return name == "round" && context.Contains("round");
    }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }
};

TEST_F(ScreenUtilitiesTest, AnImageIsColouredByItsConditionAtEachEnable) {
    services.container->AddService<Tarnwick::IConditionSystem>(std::make_shared<NamedConditions>());
    const Tarnwick::ContextPtr& shared = Tarnwick::Spades::GameExternalContext();
    // The external context is shared beyond this test, so the key is removed before the first
    // check and again after use.
    shared->Remove("round");
    GameObject& object = Sleeping("Badge");
    auto& image = object.AddComponent<Runtime::Image>();
    auto& colour = object.AddComponent<Tarnwick::Spades::ConditionalImageColor>();
    colour.imageToColor = &image;
    colour.conditionName = "round";
    // The key is absent, so the condition fails and the image turns red. No colours are set here,
    // so red and green are the component's own defaults.
    object.SetActive(true);
    EXPECT_EQ(image.GetColor(), Runtime::Color(1, 0, 0, 1));

    shared->Set("round", 3);
    // The condition is evaluated on enable, so the object is switched off and on to pick up the
    // new key.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(image.GetColor(), Runtime::Color(0, 1, 0, 1));
    shared->Remove("round");

    // A condition that cannot be evaluated fails, with the reason logged.
    RuntimeTest::LogCapture log;
    colour.conditionName = "throws";
    object.SetActive(false);
    object.SetActive(true);
    // The image was green before this enable, so red shows that the exception is treated as a
    // failed condition and does not leave the old colour in place.
    EXPECT_EQ(image.GetColor(), Runtime::Color(1, 0, 0, 1));
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
