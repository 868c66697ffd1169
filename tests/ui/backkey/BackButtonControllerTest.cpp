/*
 * Presses the Escape key on a headless frame loop and checks what the back button controller does:
 * close the newest popup, offer to leave the game when none is open, or ignore the key. The key
 * passes several gates: the remote switch, the tutorial overlay, a pointer on screen, the
 * exclusion list and a cooldown of 0.5 s. Timing is counted in frames at 60 a second, so the waits
 * between presses decide whether a press counts. Quitting is replaced by a counter, except in the
 * test that checks the frame loop's own quit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "tests/ui/popups/dialog/DialogTestSupport.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"

namespace {

using namespace DialogTests;
using Runtime::InputEvent;
using Runtime::KeyCode;

// Stands in for the tutorial pointers. Only the count matters to these tests, so spawning returns
// null and highlighting does nothing.
class FakePointers final : public IUIPointerManager {
public:
    int PointersSpawned() const override { return count; }
    std::unique_ptr<Tarnwick::UIPointerController> SpawnPointer(Runtime::Vector3, bool) override { return nullptr; }
    std::unique_ptr<Tarnwick::UIPointerController> SpawnPointerAnywhere(Runtime::Vector3, Runtime::RectTransform&) override {
        return nullptr;
    }
    void HighlightObject(Runtime::GameObject*, int) override {}
    void DeHighlightObject(Runtime::GameObject*) override {}
    void StripObject(Runtime::GameObject*) override {}
    int count = 0;
};

class BackButtonControllerTest : public DialogWorld, public ::testing::Test {
protected:
    // The switch has three states: true is on, false is off, and an empty value means that the
    // remote settings have not arrived.
    BackButtonController& MakeController(std::optional<bool> remoteSwitch = true) {
        auto& object = Runtime::GameObject::Create("BackButton");
        auto& controller = object.AddComponent<BackButtonController>();
        controller.SetRemoteSwitchSource([remoteSwitch] { return remoteSwitch; });
        controller.SetQuitApplication([this] { ++quits; });
        // The switch source and the quit handler are set before the controller's first frame, so
        // it never runs a frame without them.
        Frames(1);
        return controller;
    }
    void Open(PopupType type, const std::string& name) {
        Show(type, name).Forget();
        Frames(1);
    }
    // One press: the key goes down for a frame and up again.
    void Press() {
        // The release gets a frame of its own. Without it the key would count as held and would
        // act again when the cooldown ends.
        Runtime::Input::Queue(InputEvent::KeyPress(KeyCode::Escape));
        Frames(1);
        Runtime::Input::Queue(InputEvent::KeyRelease(KeyCode::Escape));
        Frames(1);
    }
    // Rounded, not cut off, so that a product just below a whole number doesn't lose a frame: 0.45
    // s is 27 frames.
    void RunSeconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (const auto& popup : manager->CurrentOpenPopups()) names.push_back(popup->GetGameObject().Name());
        return names;
    }
    static void Post(const char* name) { Tarnwick::NotificationManager::Post(name); }

    int quits = 0;
};

TEST_F(BackButtonControllerTest, ClosesTheLastPopupButNeverAnExcludedOne) {
    MakeController();
    Open(PopupType::Window, "Popup.SettingsPopup");
    Open(PopupType::StandardPopup, "Popup.ShopPopup");
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"Popup.SettingsPopup", "Popup.ShopPopup"}));
    Press();
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"Popup.SettingsPopup"});
    // Waits out the cooldown; without it the second press would be ignored.
    RunSeconds(0.5);
    Press();
    EXPECT_TRUE(OpenNames().empty());

    Open(PopupType::Window, "Popup.GameOverPopup");
    // The wait rules out the cooldown, so the exclusion list is the only reason left for the popup
    // to stay.
    RunSeconds(0.5);
    Press();
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"Popup.GameOverPopup"});
    EXPECT_EQ(Find(GenericDialogPopup::PopupName), nullptr) << "an excluded popup asks nothing either";
}

TEST_F(BackButtonControllerTest, TheExclusionListMatchesNamesWithOrWithoutThePrefix) {
    auto& controller = MakeController();
    struct Case {
        const char* name;
        bool excluded;
    };
    // The whole name must match after the optional prefix: "Popup.GameOverPopupExtra" begins like
    // an excluded name and is still allowed.
    for (const Case& c : {Case{"Popup.GameOverPopup", true}, Case{"GameOverPopup", true},
                          Case{"Popup.LoadingWidget", true}, Case{"Popup.FTUEOptInPopup", true},
                          Case{"FTUEOptInPopup", true}, Case{"Popup.SettingsPopup", false},
                          Case{"Popup.GenericDialogPopup", false}, Case{"Popup.GameOverPopupExtra", false}}) {
        EXPECT_EQ(controller.IsExcluded(c.name), c.excluded) << c.name;
    }
    EXPECT_EQ(controller.exclusionList.size(), 9u);
}

TEST_F(BackButtonControllerTest, WithNoPopupOpenItOffersToLeaveAndQuitsOnlyOnConfirm) {
    MakeController();
    Press();
    // Gives the dialog time to be created and filled in before it is searched for.
    Frames(15);
    auto* dialog = Find<GenericDialogPopup>(GenericDialogPopup::PopupName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), dialog);
    std::string title;
    std::string icon;
    dialog->CurrentContext()->TryGetAs(GenericDialogPopup::TitleLocKeyKey, title);
    dialog->CurrentContext()->TryGetAs(GenericDialogPopup::IconNameKey, icon);
    EXPECT_EQ(title, "leaveGame_confirmation_popup");
    EXPECT_EQ(dialog->popupText->GetText(), "leaveGame_confirmation_areYouSure");
    EXPECT_EQ(icon, "iconWarning");
    // The order matters to the clicks below: 0 cancels and 1 confirms.
    auto buttons = Buttons(*dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->Title->GetText(), "Cancel");
    EXPECT_EQ(buttons[0]->GetGameObject().Name(), ButtonTemplates::ConfirmButtonId) << "cancelling has the primary look";
    EXPECT_EQ(buttons[1]->Title->GetText(), "Confirm");
    EXPECT_EQ(buttons[1]->GetGameObject().Name(), ButtonTemplates::NeutralButtonId);

    buttons[0]->Button->Click();
    Frames(20);
    EXPECT_EQ(Find(GenericDialogPopup::PopupName), nullptr);
    EXPECT_EQ(quits, 0);

    // More than 30 frames have passed since the first press, from the 15 and 20 run above, so the
    // cooldown is over.
    Press();
    Frames(15);
    dialog = Find<GenericDialogPopup>(GenericDialogPopup::PopupName);
    ASSERT_NE(dialog, nullptr);
    Buttons(*dialog)[1]->Button->Click();
    // The quit handler runs inside the click, with no frame in between.
    EXPECT_EQ(quits, 1);
}

TEST_F(BackButtonControllerTest, BackOnTheLeaveDialogClosesItWithoutQuitting) {
    MakeController();
    Press();
    // 30 frames, not the 15 used elsewhere, because the next press must also fall outside the
    // cooldown.
    Frames(30);
    ASSERT_NE(Find(GenericDialogPopup::PopupName), nullptr);
    Press();
    Frames(20);
    EXPECT_EQ(Find(GenericDialogPopup::PopupName), nullptr);
    EXPECT_EQ(quits, 0);
}

TEST_F(BackButtonControllerTest, LeavingWithoutAQuitOfItsOwnAsksTheFrameLoopToQuit) {
    auto& object = Runtime::GameObject::Create("BackButton");
    // No quit handler is set here, so confirming falls through to the frame loop.
    object.AddComponent<BackButtonController>().SetRemoteSwitchSource([] { return true; });
    Frames(1);
    Press();
    Frames(15);
    auto* dialog = Find<GenericDialogPopup>(GenericDialogPopup::PopupName);
    ASSERT_NE(dialog, nullptr);
    // The controller may be gone by the time the player answers.
    Runtime::Destroy(object);
    Frames(1);
    Buttons(*dialog)[1]->Button->Click();
    // The confirm action still works after its controller has been destroyed, so it must not
    // depend on that object.
    EXPECT_TRUE(loop.IsQuitting());
}

TEST_F(BackButtonControllerTest, AHeldKeyActsOncePerCooldownAndASecondPressWithinItIsIgnored) {
    MakeController();
    Open(PopupType::Window, "Popup.SettingsPopup");
    Open(PopupType::StandardPopup, "Popup.ShopPopup");
    Press();
    // The second press comes two frames after the first, about 0.03 s. Had it counted, the
    // settings popup would be closed too.
    Press();  // within 0.5 s of the first
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"Popup.SettingsPopup"});

    RunSeconds(0.5);
    // The key is pressed and not released until the end, so everything after this comes from one
    // long hold.
    Runtime::Input::Queue(InputEvent::KeyPress(KeyCode::Escape));
    Frames(1);
    EXPECT_TRUE(OpenNames().empty()) << "the cooldown is over: the next frame with the key down acts";
    // 27 frames after the last action, 3 short of the cooldown's 30.
    RunSeconds(0.45);
    EXPECT_EQ(Find(GenericDialogPopup::PopupName), nullptr) << "held, but still cooling down";
    // 6 more frames make 33, or 0.55 s. No popup is left by now, so the repeated action is the
    // offer to leave.
    RunSeconds(0.1);
    EXPECT_NE(Find(GenericDialogPopup::PopupName), nullptr) << "held through the cooldown: it acts again";
    Runtime::Input::Queue(InputEvent::KeyRelease(KeyCode::Escape));
    Frames(1);
}

TEST_F(BackButtonControllerTest, ATutorialPointerOnScreenSwallowsTheKey) {
    auto pointers = std::make_shared<FakePointers>();
    services->AddService<IUIPointerManager>(pointers);
    MakeController();
    Open(PopupType::Window, "Popup.SettingsPopup");
    // The count is changed after the controller was made, so it has to be read at the time of the
    // press.
    pointers->count = 1;
    Press();
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"Popup.SettingsPopup"});
    RunSeconds(0.5);
    // With the pointer gone the same press works, so the earlier one was held back by the count
    // alone.
    pointers->count = 0;
    Press();
    EXPECT_TRUE(OpenNames().empty());
}

TEST_F(BackButtonControllerTest, TheRemoteSwitchStandsAndTheTutorialOverlayOnlySuspendsAnEnabledKey) {
    struct Case {
        const char* name;
        std::optional<bool> remote;
        std::vector<const char*> posts;
        bool works;
    };
    // The overlay can suspend a key that is on but can't switch one on: hiding it leaves "off"
    // off, and an unanswered remote switch stays off as well.
    const std::vector<Case> cases{
        {"on", true, {}, true},
        {"off", false, {}, false},
        {"off, overlay shown and hidden", false, {"TutorialOverlayIsEnabled", "TutorialOverlayIsDisabled"}, false},
        {"on, overlay shown", true, {"TutorialOverlayIsEnabled"}, false},
        {"on, overlay shown and hidden", true, {"TutorialOverlayIsEnabled", "TutorialOverlayIsDisabled"}, true},
        {"remote never ready", std::nullopt, {"TutorialOverlayIsDisabled"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controller = MakeController(c.remote);
        // The notices go out after the controller's first frame, when it has already read the
        // remote switch.
        for (const char* post : c.posts) Post(post);
        Open(PopupType::Window, "Popup.SettingsPopup");
        Press();
        EXPECT_EQ(controller.IsFeatureAvailable(), c.works);
        // An empty list means that the press closed the popup, so it must agree with the expected
        // availability.
        EXPECT_EQ(OpenNames().empty(), c.works);
        Runtime::Destroy(controller.GetGameObject());
        // A popup that the key left open is closed by hand, or the next row would start with two.
        if (!OpenNames().empty()) manager->GetLastPopup()->CloseAsVoid();
        RunSeconds(0.5);
    }
}

TEST_F(BackButtonControllerTest, WithoutRemoteConfigurationItLogsAndStaysOff) {
    // No switch source is set, so the controller must look for the real service, which this world
    // doesn't provide.
    auto& controller = Runtime::GameObject::Create("BackButton").AddComponent<BackButtonController>();
    Frames(2);
    EXPECT_FALSE(controller.IsFeatureAvailable());
    bool logged = false;
    // Other errors may be logged too; one that names the service is enough.
    for (const std::string& error : Errors()) logged |= error.find("RemoteConfigService") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
