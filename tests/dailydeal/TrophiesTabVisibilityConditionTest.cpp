/*
 * Checks when a tab bar shows its trophies button: only if the remote configuration turns the
 * calendar on and the condition system calls it unlocked. The fixture sets up a themed scene with
 * its own key-value store and a fake condition system. A test then loads the configuration from a
 * cache file, builds a tab bar and a rule on the canvas, runs frames by hand and reads the active
 * flags of the buttons. Configuration and answers have to be in place before those frames run,
 * because the rule decides once and keeps its decision.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dailydeal/TrophiesTabVisibilityCondition.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/ui/themes/ThemeTestSupport.h"
#include "ui/tabs/TabTemplates.h"
#include "ui/tabs/themed/TabButton.h"
#include "ui/tabs/themed/TabSystem.h"
#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace {

namespace Theme = Tarnwick::ThemeSystem;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using Tarnwick::TrophiesTabVisibilityCondition;
using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;
using Tarnwick::Generated::TabPageNames;
using Tarnwick::Spades::TabSystem;

// The trophies page template, the tab button's object and the object handed to the rule all go by
// this name, so it has to match the name registered in the fixture's constructor.
constexpr const char* TrophiesTab = "Tab_TrophiesPage";

// Answers the unlock condition as told and counts how often it was asked.
class UnlockCondition final : public Tarnwick::IConditionSystem {
public:
    // Only this overload records the question and can answer true. A rule that asked through one
    // of the others would get false and leave no trace, failing both the shown case and the
    // comparison of the names asked.
    bool Evaluate(std::string_view conditionName, const Tarnwick::Context&) override {
        asked.emplace_back(conditionName);
        return unlocked;
    }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }

    bool unlocked = false;
    // Comparing the whole list checks the condition's name and the number of questions at once.
    std::vector<std::string> asked;
};

class TrophiesTabVisibilityConditionTest : public ::testing::Test, public ThemeTest::ThemeWorld {
protected:
    TrophiesTabVisibilityConditionTest() {
        // The store is replaced before the services are installed, so that whatever they read from
        // the shared store during setup comes from this test's own.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        InstallServices(R"({ "assetType": "TabViewAssets", "assets": {
            "Tab.Button": { "key": "00000000-0000-4000-8000-000000000b01", "template": "Tab.Button" },
            "Tab_ProfilePage": { "key": "00000000-0000-4000-8000-000000000b02", "template": "Tab_ProfilePage" },
            "Tab_TrophiesPage": { "key": "00000000-0000-4000-8000-000000000b04", "template": "Tab_TrophiesPage" } } })",
                        "Tabs.json", nullptr, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>());
        Tarnwick::Spades::TabTemplates::RegisterTabTemplates(system->Templates());
        // The pages get builders that add nothing, since the tests look only at the tab buttons.
        for (const char* page : {"Tab_ProfilePage", "Tab_TrophiesPage"})
            system->Templates().Register(page, [](Runtime::GameObject&) {});
        auto light = AddTheme("Light");
        auto style = std::make_shared<Tarnwick::Spades::ThemePlayerProfileTabSO>();
        const auto shape = ThemeTest::Shape("RoundedRect(24)");
        style->activeTab = ThemeTest::ImageObject(Theme::ImageType::Both, shape, Runtime::Color{1, 0.75f, 0, 1});
        style->inactiveTab = ThemeTest::ImageObject(Theme::ImageType::Both, shape, Runtime::Color{0.2f, 0.2f, 0.2f, 1});
        style->activeFont = ThemeTest::FontObject(Theme::ThemeAssets::Bold(), Runtime::Color{0, 0, 0, 1});
        style->inactiveFont = ThemeTest::FontObject(Theme::ThemeAssets::Regular(), Runtime::Color{1, 1, 1, 1});
        File(light, Theme::ThemeIdentifiers::ProfileTab, style);
        // Runs after the templates are registered and the Light theme has its tab style, so that
        // both are there when the service starts.
        StartService();
        services->AddService<Tarnwick::IConditionSystem>(conditions);
    }
    // Puts back the store that was shared before, so values written here do not reach the next
    // test.
    ~TrophiesTabVisibilityConditionTest() override { Runtime::KeyValueStore::SetShared(previousStore); }

    // The remote configuration, ready, from the cache of an earlier run that held "dailyCalendar.active"
    // as given (absent when none).
    void StartRemoteConfiguration(std::optional<bool> active) {
        ClientConfigurationResponse cached;
        // The variable list is optional and has to exist before the push below. With no value
        // given it stays an empty list, which makes the "absent" case a loaded configuration
        // without the variable.
        cached.variables.emplace();
        if (active)
            cached.variables->push_back({"dailyCalendar.active", std::nullopt, ConfigurationVariableType::Bool, *active});
        RuntimeTests::TempFolder::WriteFile(root / "persistent" / ConfigurationService::ClientConfigFilePath,
                                            JsonExtensions::ToJson(cached));
        // The cache file and this flag are both written before the service is created, so that it
        // finds them when it starts.
        store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
        cloud = std::make_shared<ConfigurationService>(nullptr);
        services->AddService<OrrenvaleSDK::IOrrenvaleSDKManager>(
            std::make_shared<OrrenvaleSDK::OfflineOrrenvaleSDKManager>(cloud));
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void and RunUntil, which returns a value, reports through its result.
        ASSERT_TRUE(RunUntil([&] { return cloud->IsReady(); }));
        remote = std::make_shared<RemoteConfigService>();
        auto initialized = remote->Initialize();
        ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
        ASSERT_TRUE(remote->IsReady());
        // Registered only once it is ready, so a rule never meets a half-loaded configuration. The
        // first test calls this helper for each case, so a later registration has to take the
        // place of the earlier one.
        services->AddService<RemoteConfigService>(remote);
    }

    // Worker-thread loads need real time.
    bool RunUntil(const std::function<bool()>& condition) {
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. The ten-second limit uses the steady clock, which changes to the system time do
        // not move.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            loop.RunFrame();
            // The short sleep gives the workers time between frames instead of spinning through
            // them.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    TabSystem& MakeTabs() {
        // Held until the function returns, so the containers and the tab list are set before the
        // tab bar wakes.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("Tabs", canvas);
        auto& tabs = object.AddComponent<TabSystem>();
        tabs.tabButtonsContainer = Runtime::Ref<Runtime::GameObject>(&Runtime::GameObject::Create("Row", &object));
        tabs.tabsContent = Runtime::Ref<Runtime::GameObject>(&Runtime::GameObject::Create("Pages", &object));
        // The order matters: ProfileShown takes the first button to be the profile tab.
        tabs.tabs = {{{"Profile.Tab.Profile"}, "profile", TabPageNames::Tab_ProfilePage},
                     {{"Profile.Tab.Trophies"}, "trophies", TabPageNames::Tab_TrophiesPage}};
        return tabs;
    }
    TrophiesTabVisibilityCondition& MakeCondition(TabSystem& tabs) {
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("TrophiesTabRule", canvas);
        auto& rule = object.AddComponent<TrophiesTabVisibilityCondition>();
        rule.tabSystem = &tabs;
        // This is a separate object under the rule, not the tab button itself; the two share only
        // the name.
        rule.tabToCheck = &Runtime::GameObject::Create(TrophiesTab, &object);
        return rule;
    }
    // Reads the button's own active flag, whatever its parents' state. A missing button is
    // reported as a failure, so that it cannot pass for a hidden one.
    static bool TrophiesShown(const TabSystem& tabs) {
        for (const auto& entry : tabs.TabButtonContents())
            if (entry.first->GetGameObject().Name() == TrophiesTab) return entry.first->GetGameObject().ActiveSelf();
        ADD_FAILURE() << "the tab bar has no trophies tab";
        return false;
    }
    static bool ProfileShown(const TabSystem& tabs) {
        return tabs.TabButtonContents().at(0).first->GetGameObject().ActiveSelf();
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<UnlockCondition> conditions = std::make_shared<UnlockCondition>();
    std::shared_ptr<ConfigurationService> cloud;
    std::shared_ptr<RemoteConfigService> remote;
};

// The rule may start before or after the tab bar has made its buttons; either way the buttons end as
// the rule says.
TEST_F(TrophiesTabVisibilityConditionTest, ShowsTheTabOnlyWhenTheCalendarIsOnAndUnlocked) {
    struct Case {
        const char* name;
        std::optional<bool> active;
        bool unlocked;
        bool shown;
    };
    // Covers both values of each input and the absent variable; the tab is expected only in the
    // first row, where both inputs are true.
    const Case cases[] = {
        {"on and unlocked", true, true, true},
        {"off, unlocked", false, true, false},
        {"absent (off by default), unlocked", std::nullopt, true, false},
        {"on, locked", true, false, false},
        {"off and locked", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRemoteConfiguration(c.active);
        conditions->unlocked = c.unlocked;
        for (bool ruleFirst : {true, false}) {
            SCOPED_TRACE(ruleFirst ? "rule made with the tab bar" : "rule made after the tab bar started");
            // The fake is shared by all passes. Rules of earlier passes stay on the canvas, so
            // finding exactly one question below also shows that they ask nothing more.
            conditions->asked.clear();
            TabSystem* tabs = nullptr;
            if (ruleFirst) {
                tabs = &MakeTabs();
                MakeCondition(*tabs);
                // Two frames, because the rule may find no buttons at first and then goes on a
                // frame later.
                loop.RunFrames(2);
            } else {
                tabs = &MakeTabs();
                // One frame is enough for the bar to make its two buttons, as the next line
                // asserts. The rule made afterwards finds them ready and gets a single frame to
                // decide.
                loop.RunFrames(1);
                ASSERT_EQ(tabs->TabButtonContents().size(), 2u);
                MakeCondition(*tabs);
                loop.RunFrames(1);
            }
            ASSERT_EQ(tabs->TabButtonContents().size(), 2u);
            EXPECT_EQ(TrophiesShown(*tabs), c.shown);
            EXPECT_TRUE(ProfileShown(*tabs)) << "the other tabs are left alone";
            EXPECT_EQ(conditions->asked, std::vector<std::string>{"dailyCalendarUnlocked"});
            Runtime::Destroy(tabs->GetGameObject());
            loop.RunFrames(1);
        }
    }
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(TrophiesTabVisibilityConditionTest, DecidesOnceWhenFirstShown) {
    StartRemoteConfiguration(true);
    conditions->unlocked = false;
    auto& tabs = MakeTabs();
    auto& rule = MakeCondition(tabs);
    loop.RunFrames(2);
    ASSERT_FALSE(TrophiesShown(tabs));

    // Unlocking while the screen is open changes nothing, not even when the rule is shown again.
    conditions->unlocked = true;
    // Hiding and showing the rule would make it decide again if the decision were tied to becoming
    // active; the count of one question below rules that out.
    rule.GetGameObject().SetActive(false);
    loop.RunFrames(1);
    rule.GetGameObject().SetActive(true);
    loop.RunFrames(2);
    EXPECT_FALSE(TrophiesShown(tabs));
    EXPECT_EQ(conditions->asked.size(), 1u);
    // The fake would answer true by now, so false here means the rule reports the answer it kept
    // and does not ask again.
    EXPECT_FALSE(rule.IsDailyDealUnlocked());
    EXPECT_TRUE(rule.IsDailyDealEnabled());

    // The next screen asks afresh.
    auto& next = MakeTabs();
    MakeCondition(next);
    loop.RunFrames(2);
    EXPECT_TRUE(TrophiesShown(next));
    // The count runs over both rules: one question from the first and one from the second.
    EXPECT_EQ(conditions->asked.size(), 2u);
}

// Destroys its target in its first Update, that is after every Start of the same frame.
class CloseOnUpdate final : public Runtime::Component {
public:
    Runtime::Ref<Runtime::GameObject> target;

protected:
    void Update() override {
        // Update comes round every frame, so testing the reference is what keeps this to a single
        // destruction.
        if (target) Runtime::Destroy(*target);
    }
};

// The rule waits a frame for a tab bar that has no buttons yet; the screen may close in that frame, and
// the bar with it, before the rule goes on.
TEST_F(TrophiesTabVisibilityConditionTest, ATabBarClosedWhileTheRuleWaitsForItsButtonsIsLeftAlone) {
    StartRemoteConfiguration(true);
    conditions->unlocked = true;
    for (bool closeTheTab : {false, true}) {
        SCOPED_TRACE(closeTheTab ? "the governed tab goes" : "the tab bar goes");
        auto& tabs = MakeTabs();
        tabs.GetGameObject().SetActive(false);  // no buttons until it shows
        {
            // Spans the deferral inside MakeCondition as well, so the rule and the closer wake
            // together, with the closer's target already set.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& rule = MakeCondition(tabs);
            auto& closer = Runtime::GameObject::Create("Closer", canvas).AddComponent<CloseOnUpdate>();
            closer.target = closeTheTab ? Runtime::Ref<Runtime::GameObject>(rule.tabToCheck)
                                        : Runtime::Ref<Runtime::GameObject>(tabs.GetGameObject());
        }
        // Enough frames for the rule to start and wait, for the closer to destroy its target, and
        // for the rule to go on afterwards.
        loop.RunFrames(3);
        // In the first pass the closer has already destroyed the bar, so the reference must not be
        // used; only in the second pass is the bar still there to clean up.
        if (closeTheTab) Runtime::Destroy(tabs.GetGameObject());
        loop.RunFrames(1);
    }
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(TrophiesTabVisibilityConditionTest, WithoutTheRemoteConfigurationOrATabBarTheTabStaysHidden) {
    // Unlocked on purpose, so that the missing configuration is the only reason left for hiding
    // the tab.
    conditions->unlocked = true;
    auto& tabs = MakeTabs();
    MakeCondition(tabs);
    loop.RunFrames(2);
    EXPECT_FALSE(TrophiesShown(tabs)) << "no remote configuration registered: the calendar counts as off";

    {
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("UnwiredRule", canvas);
        object.AddComponent<TrophiesTabVisibilityCondition>();
    }
    loop.RunFrames(2);
    // A single error also shows that the first half, without any remote configuration, logged
    // nothing.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("UnwiredRule has no tab bar or no tab to check"), std::string::npos) << Errors()[0];
}

}  // namespace
