/*
 * Drives the offline league onboarding action through its screens and checks what the player sees
 * and when the league starts. OnboardingWorld sets up popup templates, services and actions; the
 * test then starts the awaitable action and clicks through the unlock popup, the username popup
 * and the leagues window, running frames after each step so that the popups and the action's task
 * can move on. The typed name and the avatar from PlainAvatar come together in the league fake's
 * list of starts. The key-value store is shared by the process, so the world swaps in its own and
 * later puts the previous one back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/actions/league/LeagueActions.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/unlock/UniversalUnlockPopup.h"
#include "meta/unlock/UnlockTemplates.h"
#include "meta/username/UsernameSelectionPopup.h"
#include "meta/username/UsernameTemplates.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "tests/content/actions/ActionWorld.h"
#include "tests/meta/username/UsernameTestSupport.h"

namespace {

using namespace Tarnwick::Spades;
using ActionWorldTests::FakeLeague;

class PlainAvatar final : public Tarnwick::IAvatarManager {
public:
    // Gives the same avatar whatever type is asked for; its name is the second half of the league
    // start the test expects, {"Grace", "Avatar.Owl"}.
    DisplayDataPtr GetAvatar(AvatarType) override {
        auto avatar = std::make_shared<Tarnwick::GenericDisplayData>();
        avatar->name = "Avatar.Owl";
        return avatar;
    }
    std::vector<DisplayDataPtr> GetAllAvatars() override { return {}; }
    bool IsUnlocked(const std::string&) override { return true; }
    DisplayDataPtr RandomlyUnlockNewAvatar() override { return nullptr; }
    void SetAvatar(AvatarType, const std::string&) override {}
    std::int32_t GetNumLocked() override { return 0; }
    bool IsUnlockButtonEnabled() override { return false; }
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged) override { return {}; }
    void UnsubscribeAvatarChanged(Runtime::Subscription&) override {}
};

std::string Catalogue() {
    // The leagues entry keeps its catalogue name but points at the template "Test.Leagues", which
    // the world registers itself. The test can therefore look for an object called
    // "Popup.LeaguesPopup" without needing the real window's content.
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.UniversalUnlockPopup": { "key": "00000000-0000-4000-8000-000000000f21",
                                        "template": "Popup.UniversalUnlockPopup" },
        "Popup.UsernameSelection": { "key": "00000000-0000-4000-8000-000000000f22",
                                     "template": "Popup.UsernameSelection" },
        "Popup.LeaguesPopup": { "key": "00000000-0000-4000-8000-000000000f23", "template": "Test.Leagues" } } })";
}

// The league's onboarding with the game's own unlock and username popups (the leagues window a stand-in),
// the shipped texts and suggested names, a player without a name whose chosen one is kept at once, as
// in a game without a back end; frames of 1/60 s.
class OnboardingWorld : public UiTest::UiServicesWorld {
public:
    OnboardingWorld() {
        // SetShared hands back the store it replaces, which is kept so that the destructor can
        // restore it.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        UsernameTemplates::Register(templates);
        UnlockTemplates::Register(templates);
        templates.Register("Test.Leagues", [](Runtime::GameObject& popup) {
            PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false);
        });
        InstallServices(Catalogue(), "Popups.json", debug, objectives);
        Tarnwick::GroupedContentData group;
        group.name = std::string(UsernameSelectionPopup::PlayerNameSuggestionsKey);
        for (const std::string& suggestion : UsernameTests::Suggestions()) group.members.emplace_back(suggestion, "");
        gameData->Add(group);
        services->AddService<Tarnwick::IGameData>(gameData);
        services->AddService<Tarnwick::IOfflineLeague>(league);
        services->AddService<Tarnwick::IAvatarManager>(std::make_shared<PlainAvatar>());
        // One object is registered under both the reading and the writing interface, so a name
        // written through one is held by the same object that answers the other.
        services->AddService<Tarnwick::Actions::IPlayerProfileName>(names);
        services->AddService<Tarnwick::Actions::IPlayerNameWriter>(names);
        WinStreakTests::InstallShippedTexts(loop, textsHandle);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        canvasHandle = stage.root;
        loop.RunFrames(1);
        // 16,666,667 ns is one sixtieth of a second. Seconds() multiplies by 60 on that basis, so
        // the two have to change together.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        Tarnwick::Actions::RegisterLeagueActions(services, plain, awaitable);
    }
    ~OnboardingWorld() {
        // A handle whose object is already gone gives null and is skipped. One frame runs after
        // the Destroy calls and before the old store returns, so whatever that frame still does
        // works on the test's store.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    template <class T>
    T* Current(PopupType type) const {
        // Null stands for three cases: nothing on that layer, a popup of another class, or one
        // that is already closing. The last case keeps a test from clicking on a popup that is on
        // its way out.
        auto* popup = dynamic_cast<T*>(manager->GetCurrentPopup(type).Get());
        return popup && !popup->IsClosing() ? popup : nullptr;
    }
    // Runs one frame more than the time asked for: Seconds(0.5) gives 30 + 1 = 31 frames. The cast
    // drops any part of a frame.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<FakeLeague> league = std::make_shared<FakeLeague>();
    std::shared_ptr<UsernameTests::FakeNames> names = std::make_shared<UsernameTests::FakeNames>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    Tarnwick::Actions::PlainActionMap plain;
    Tarnwick::Actions::AwaitableActionMap awaitable;
    PopupManager* manager = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

// The shipped onboarding row names its unlock "offlineLeague".
TEST(LeagueOnboardingScreens, ANewPlayerSeesTheUnlockNamesThemselfAndTheLeagueStarts) {
    OnboardingWorld world;
    auto onboarding = world.awaitable.at("StartOfflineLeagueOnboarding")->ExecuteAwaitable(0, "offlineLeague",
                                                                                           Tarnwick::MakeContext());
    world.Seconds(0.5);
    auto* unlock = world.Current<UniversalUnlockPopup>(PopupType::StandardPopup);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->_popupTitle->GetText(), "Leagues unlocked!");
    unlock->_continueButton->Click();
    world.Seconds(0.5);

    auto* username = world.Current<UsernameSelectionPopup>(PopupType::StandardPopup);
    ASSERT_NE(username, nullptr);
    const std::string suggested = username->_inputField->GetText();
    EXPECT_NE(std::find(UsernameTests::Suggestions().begin(), UsernameTests::Suggestions().end(), suggested),
              UsernameTests::Suggestions().end())
        << suggested;
    // The username popup is open but nothing has been submitted, so the league must not have
    // started under a suggested name.
    EXPECT_TRUE(world.league->started.empty());
    username->_inputField->SetText("Grace");
    username->_submitButton->Click();
    world.Seconds(0.5);

    EXPECT_EQ(world.league->started, (std::vector<std::pair<std::string, std::string>>{{"Grace", "Avatar.Owl"}}));
    PopupBase* leagues = world.manager->GetCurrentPopup(PopupType::Window).Get();
    ASSERT_NE(leagues, nullptr);
    EXPECT_EQ(leagues->GetGameObject().Name(), "Popup.LeaguesPopup");
    // The action's task stays open as long as the leagues window does and completes after
    // CloseAsVoid, so code awaiting the onboarding resumes once the player has left that window.
    EXPECT_FALSE(onboarding.IsCompleted());
    leagues->CloseAsVoid();
    world.Seconds(0.5);
    EXPECT_TRUE(onboarding.IsCompletedSuccessfully());
    // The streamed message is evaluated only when the check fails, and then the list holds at
    // least one entry for front() to return.
    EXPECT_TRUE(world.debug->Errors().empty()) << world.debug->Errors().front().text;
}

}  // namespace
