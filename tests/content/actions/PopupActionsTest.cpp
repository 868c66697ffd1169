/*
 * Runs the popup actions through the action library in a small game scene and checks which popup
 * opens, on which layer and with which context. An action goes in by name through Execute or
 * ExecuteAwaitable, the popup opens during the frames that follow, and the tests find it again by
 * its object name under the root canvas. A test therefore has to run the show frames before it
 * looks for a popup, and the hide frames before it expects an awaited action to have ended.
 * Failures are read back from the recording debug service the fixture installs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "meta/league/LeagueTestSupport.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/ui/popups/PopupTestSupport.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace {

using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using namespace Tarnwick::Spades;
using TestSupport::RecordingDebug;

// A null context or a failed lookup fails the test without ending it; the caller then goes on with
// a default-constructed T.
template <class T>
T Read(const ContextPtr& context, std::string_view key) {
    T value{};
    EXPECT_TRUE(context && context->TryGetAs(key, value)) << key;
    return value;
}

// The popup layers of the game scene with the popups the actions open (each a plain popup that shows
// and hides in two frames), a display row for the confirm dialogs and the action library.
class PopupActionsTest : public ::testing::Test, public UiTest::UiServicesWorld {
protected:
    // Each name serves as asset id and template id and is also the object name that Open searches
    // for, so the three must stay equal.
    static std::vector<std::string> Popups() {
        return {"Popup.Queued", GenericDialogPopup::PopupName, "Popup.UniversalUnlockPopup", "Popup.ChangeBidPopup"};
    }

    // The order matters: templates and popup assets first, then the game data, the manager and the
    // canvases, and the library at the end. The debug and gameData members are ready here because
    // their initializers run before this body.
    PopupActionsTest() {
        std::string assets;
        int key = 800;
        for (const std::string& id : Popups()) {
            system->Templates().Register(
                id, [](Runtime::GameObject& popupRoot) { PopupTests::BuildPopup(popupRoot, PopupTests::ShowFrames, false); });
            // The comma goes in front of every entry but the first, since JSON allows none after
            // the last one.
            if (!assets.empty()) assets += ",";
            // The counter is raised before use, so the four keys end in 801 to 804. It has to keep
            // three digits: with the nine zeros before it they make up the twelve digits of the
            // last GUID group.
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }", "Popups.json", debug);
        auto display = std::make_shared<Tarnwick::GenericDisplayData>();
        display->name = "WelcomeBack";
        display->displayName = "welcome.title";
        display->description = "welcome.description";
        // The row is filed under the name the confirm actions get as their content, so
        // "WelcomeBack" finds it and "Missing" does not.
        gameData->AddFiledAs<Tarnwick::EngineDisplayData>(
            std::make_shared<Tarnwick::EngineDisplayDataRow>("WelcomeBack", Tarnwick::DataAssetRef(display)));
        services->AddService<Tarnwick::IGameData>(gameData);

        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        PopupManager::RegisterAsService(managerObject.AddComponent<PopupManager>());
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        PopupCanvasTemplates::BuildPopupCanvases(*root);
        loop.RunFrames(1);
        library = std::make_unique<Tarnwick::SpadesActionLibrary>(services);
    }
    // One test destroys the manager itself, so the handle is asked first; it gives null once the
    // object is gone. The last frame runs while the fixture's members still exist.
    ~PopupActionsTest() override {
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }

    // The open popup of that name and the layer it is on.
    PopupBase* Open(const std::string& name) const {
        // A popup already marked as destroyed is passed over even if it is still in the tree. The
        // result is null when nothing matches, and the first match when there are several.
        for (PopupBase* popup : root->GetComponentsInChildren<PopupBase>(false))
            if (popup->GetGameObject().Name() == name && !popup->IsDestroyed()) return popup;
        return nullptr;
    }
    // Climbs from the popup through its parents until it meets the canvas named after the layer's
    // enum value. If there is no such canvas the pointer is null, no parent equals it, and the
    // answer is false.
    bool IsOn(const PopupBase& popup, PopupType layer) const {
        const Runtime::GameObject* canvas = root->FindChild(Runtime::EnumToString(layer));
        for (const Runtime::GameObject* up = &popup.GetGameObject(); up; up = up->Parent())
            if (up == canvas) return true;
        return false;
    }
    // The assertion returns from this helper alone, not from the calling test. The frames cover
    // the hide animation plus two more, so whatever waits on the popup can finish.
    void Close(const std::string& name) {
        ASSERT_NE(Open(name), nullptr) << name;
        Open(name)->CloseAsVoid();
        loop.RunFrames(PopupTests::HideFrames + 2);
    }
    std::vector<std::string> Errors() const { return debug->Texts(RecordingDebug::Level::Error); }

    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    // Does not own the manager; it turns empty when the object is destroyed, which the destructor
    // relies on.
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::GameObject* root = nullptr;
    std::unique_ptr<Tarnwick::SpadesActionLibrary> library;
};

TEST_F(PopupActionsTest, QueuePopupShowsTheNamedPopupWithTheEventsOwnContext) {
    auto context = MakeContext({{"UnlockableType", std::string("hotHand")}});
    library->Execute("QueuePopup", 0, "Popup.Queued", context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    PopupBase* popup = Open("Popup.Queued");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsOn(*popup, PopupType::StandardPopup));
    EXPECT_EQ(popup->CurrentContext(), context) << "the same dictionary, not a copy";
}

// Every row has to hold the same sequence: the popup opens on its layer, the awaited run stays
// pending while it is open, and closing it completes the run.
TEST_F(PopupActionsTest, AwaitedPopupActionsEndWhenTheirPopupCloses) {
    struct Case {
        const char* action;
        const char* content;
        const char* popup;
        PopupType layer;
    };
    const std::vector<Case> cases{
        {"QueuePopup", "Popup.Queued", "Popup.Queued", PopupType::StandardPopup},
        {"PushSimpleConfirmPopup", "WelcomeBack", GenericDialogPopup::PopupName, PopupType::PriorityPopup},
        {"PushSimpleTextConfirmPopup", "WelcomeBack", GenericDialogPopup::PopupName, PopupType::PriorityPopup},
        {"PushBoosterUnlockedPopup", "hotHand", "Popup.UniversalUnlockPopup", PopupType::PriorityPopup},
        {"ShowChangeBidPopup", "", "Popup.ChangeBidPopup", PopupType::StandardPopup},
    };
    // Each popup is closed before the next case starts. The two confirm actions share one popup
    // name, so a dialog left open by the first could be mistaken for the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto run = library->ExecuteAwaitable(c.action, 0, c.content, MakeContext());
        loop.RunFrames(PopupTests::ShowFrames + 2);
        PopupBase* popup = Open(c.popup);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(IsOn(*popup, c.layer));
        EXPECT_FALSE(run.IsCompleted()) << "the popup is still open";
        Close(c.popup);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
    }
    EXPECT_TRUE(Errors().empty());
}

// Both confirm actions build a context of their own from the row and differ in the icon name
// alone: one passes the row's name, the other the fixed word "textOnly". The first dialog is
// closed before the second is requested, as both are looked up under the same name.
TEST_F(PopupActionsTest, ConfirmDialogsTakeTheirTextsFromTheDisplayRow) {
    auto event = MakeContext({{"ignored", 1}});
    library->Execute("PushSimpleConfirmPopup", 0, "WelcomeBack", event);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ContextPtr withIcon = Open(GenericDialogPopup::PopupName)->CurrentContext();
    Close(GenericDialogPopup::PopupName);
    library->Execute("PushSimpleTextConfirmPopup", 0, "WelcomeBack", event);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ContextPtr textOnly = Open(GenericDialogPopup::PopupName)->CurrentContext();

    EXPECT_NE(withIcon, event) << "the event's context is not the dialog's";
    for (const ContextPtr& dialog : {withIcon, textOnly}) {
        EXPECT_EQ(Read<std::string>(dialog, GenericDialogPopup::TitleLocKeyKey), "welcome.title");
        EXPECT_EQ(Read<std::string>(dialog, GenericDialogPopup::DescriptionLocKeyKey), "welcome.description");
        auto buttons = Read<GenericDialogPopup::ButtonDefinitions>(dialog, GenericDialogPopup::ButtonsDefinitionsKey);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0], GenericDialogPopup::ButtonDefinition(StandardButtonStyle::Confirm, "Confirm"));
    }
    EXPECT_EQ(Read<std::string>(withIcon, GenericDialogPopup::IconNameKey), "WelcomeBack");
    EXPECT_EQ(Read<std::string>(textOnly, GenericDialogPopup::IconNameKey), "textOnly");
}

TEST_F(PopupActionsTest, AConfirmDialogWithoutItsRowFailsAndShowsNothing) {
    // The plain form lets the exception through to the caller, while the awaited form below turns
    // it into a log entry and still completes.
    EXPECT_THROW(library->Execute("PushSimpleConfirmPopup", 0, "Missing", nullptr), std::runtime_error);
    auto awaited = library->ExecuteAwaitable("PushSimpleTextConfirmPopup", 0, "Missing", nullptr);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    EXPECT_TRUE(awaited.IsCompletedSuccessfully()) << "the library logs the failure of an awaited action";
    EXPECT_EQ(Open(GenericDialogPopup::PopupName), nullptr);
    EXPECT_FALSE(debug->Find(RecordingDebug::Level::Exception, "[Missing]").empty());
}

// The action writes its content into the context it was given and hands that same context to its
// popup. A later action of the same event therefore sees the value: "superSpade" set here is read
// again from the queued popup.
TEST_F(PopupActionsTest, BoosterUnlockLeavesItsTypeForTheRowsNextPopup) {
    auto context = MakeContext();
    library->Execute("PushBoosterUnlockedPopup", 0, "superSpade", context);
    EXPECT_EQ(Read<std::string>(context, "UnlockableType"), "superSpade");
    library->Execute("QueuePopup", 0, "Popup.Queued", context);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    // Both popups can be open together because the unlock popup is on the priority layer and the
    // queued one on the standard layer.
    ASSERT_NE(Open("Popup.UniversalUnlockPopup"), nullptr);
    EXPECT_EQ(Open("Popup.UniversalUnlockPopup")->CurrentContext(), context);
    ASSERT_NE(Open("Popup.Queued"), nullptr);
    EXPECT_EQ(Read<std::string>(Open("Popup.Queued")->CurrentContext(), "UnlockableType"), "superSpade");
}

// No context is passed in, so the flag the popup reads can only have been put there by the action.
TEST_F(PopupActionsTest, ChangeBidPopupOpensInAdvertMode) {
    auto run = library->ExecuteAwaitable("ShowChangeBidPopup", 0, "", nullptr);
    loop.RunFrames(PopupTests::ShowFrames + 2);
    ASSERT_NE(Open("Popup.ChangeBidPopup"), nullptr);
    EXPECT_TRUE(Read<bool>(Open("Popup.ChangeBidPopup")->CurrentContext(), "powerUpAdMode"));
}

// Each form logs one error, which makes two. The awaited run is checked without running a frame,
// so it must be complete on return; waiting for a popup that cannot open would hold up the caller
// for good.
TEST_F(PopupActionsTest, WithoutAPopupManagerTheRequestIsLoggedAndNothingWaits) {
    Runtime::Destroy(*managerHandle.Get());
    loop.RunFrames(1);
    library->Execute("QueuePopup", 0, "Popup.Queued", nullptr);
    auto awaited = library->ExecuteAwaitable("PushBoosterUnlockedPopup", 0, "hotHand", nullptr);
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Error, "has no popup manager").size(), 2u);
}

}  // namespace
