/*
 * Builds the world in which the profile and its parts are tested: real templates, theme and texts,
 * with test doubles behind the service interfaces. ProfileWorld swaps the shared store and clock
 * in its constructor, registers templates, catalogues and services, then brings up the texts and
 * the popup stage; its destructor takes this down and puts the previous store and clock back.
 * Tests steer the outcome through the public fields of the doubles and run the loop to let changes
 * take effect. StartRemote is a separate step, for tests that need remote values.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/JsonExtensions.h"
#include "meta/IOfflineLeague.h"
#include "meta/profile/PlayerProfilePopup.h"
#include "meta/profile/ProfileTemplates.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "runtime/io/DataFolders.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "tests/meta/CachedRemoteConfig.h"
#include "tests/meta/league/LeagueTestSupport.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/ui/popups/PopupStage.h"
#include "tests/ui/popups/PopupTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/popups/PopupManager.h"
#include "ui/tabs/TabTemplates.h"
#include "ui/themes/ThemeService.h"
#include "tests/ui/themes/ShippedThemes.h"

namespace ProfileTests {

using Variable = OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;

// The value goes into a field that Flag fills with a bool. A bare const char* could convert to
// bool too, so it is made a std::string first and even digits such as "8" stay text.
inline Variable Text(const char* name, const char* value) {
    return {name, std::nullopt, ConfigurationVariableType::String, std::string(value)};
}
inline Variable Flag(const char* name, bool value) { return {name, std::nullopt, ConfigurationVariableType::Bool, value}; }

// Answers from its public fields at the moment of the call, so a test can change the tier, the
// player or the rank change between two frames. It starts inactive, and a test that needs a
// running league sets active itself. The multiplier is fixed at 1.
class FakeLeague final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return active; }
    std::int32_t GetCurrentMultiplier() const override { return 1; }
    Tarnwick::OfflineLeagueTier GetCurrentLeagueTier() const override { return tier; }
    Tarnwick::OfflineLeagueParticipant GetCurrentPlayerState() const override { return player; }
    std::int32_t GetRankChangeForToday() const override { return rankChange; }

    bool active = false;
    std::int32_t rankChange = 0;
    Tarnwick::OfflineLeagueTier tier;
    Tarnwick::OfflineLeagueParticipant player;
};

// Starts with std::nullopt, no name at all, which is not the same as an empty name.
class FakeName final : public Tarnwick::Actions::IPlayerProfileName {
public:
    std::optional<std::string> PlayerName() const override { return name; }
    std::optional<std::string> name;
};

// Just the overload taking a condition's name can answer true, and then for
// "offlineLeagueUnlocked" alone. Conditions passed as a list or as ConditionData come out false
// whatever they hold.
class FakeConditions final : public Tarnwick::IConditionSystem {
public:
    bool Evaluate(std::string_view conditionName, const Tarnwick::Context&) override {
        return conditionName == "offlineLeagueUnlocked" && leagueUnlocked;
    }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }
    // Unlocked from the start although FakeLeague starts inactive; the two are set separately.
    bool leagueUnlocked = true;
};

// Writes catalogue JSON in which an id is both the asset's name and its template. Keys count up
// from base + 1: with base 1000 the first id's key ends in 000000001001, the second's in
// 000000001002. The fixed part leaves room for four digits, so the numbers must stay between 1000
// and 9999 for a key to keep its GUID length. Ids go in unescaped and must hold no quotes or
// backslashes.
inline std::string Catalogue(const char* type, const std::vector<std::string>& ids, int base) {
    std::string assets;
    int key = base;
    for (const std::string& id : ids) {
        // Still empty at the first id, so commas fall between entries and none trails.
        if (!assets.empty()) assets += ",";
        assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-00000000" + std::to_string(++key) +
                  "\", \"template\": \"" + id + "\" }";
    }
    return std::string(R"({ "assetType": ")") + type + R"(", "assets": {)" + assets + "} }";
}

// The profile as the game shows it: its templates, the shipped theme and texts, the popup manager with
// its layers, and doubles of the statistics, the league, the player's name and the conditions, over a
// store and a wall clock of the test's own. The pickers and the username popup are plain popups.
class ProfileWorld : public UiTest::UiServicesWorld {
public:
    // The order matters: the store and the clock are swapped before services and popups are made,
    // so what those read on starting is the test's own. Templates are registered before the
    // catalogues that name them, and the stage comes last, once services and texts are there.
    ProfileWorld() {
        // Both setters hand back what was in place, which the destructor needs in order to restore
        // it.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        auto& templates = system->Templates();
        Tarnwick::Spades::ProfileTemplates::Register(templates);
        Tarnwick::Spades::TabTemplates::RegisterTabTemplates(templates);
        for (const char* id : {"Popup.GameCosmeticsPickerPopup", "Popup.UsernameSelection"})
            templates.Register(id, [](Runtime::GameObject& popup) {
                PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false);
            });
        // The bases keep the keys of the three catalogues apart: popups take 1001 to 1003, tabs
        // 2001 to 2004 and graph parts 3001 to 3003.
        InstallServices(Catalogue("PopupViewAssets",
                                  {"Popup.PlayerProfilePopup", "Popup.GameCosmeticsPickerPopup", "Popup.UsernameSelection"},
                                  1000),
                        "Popups.json", nullptr, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>());
        // Resources come from the shipped folder, while persistent and temporary files go under
        // this world's root, where StartRemote also keeps its cache.
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(root / "persistent", SPADES_RESOURCES_DIR, root / "temp"));
        catalogue->LoadFile(Catalogue("TabViewAssets", {"Tab.Button", "Tab_ProfilePage", "Tab_StatsPage", "Tab_TrophiesPage"}, 2000),
                            "Tabs.json", *system);
        catalogue->LoadFile(Catalogue("UiPartViewAssets", {"UIGraphCircle", "UIGraphDayPoint", "UIGraphDay"}, 3000),
                            "UiParts.json", *system);
        themes = UiTest::ShippedThemes();
        services->AddService<Tarnwick::ThemeSystem::ThemeService>(themes);
        // For the doubles the type argument is the interface, so code asking the services for it
        // gets the very object the test holds as a member.
        services->AddService<Tarnwick::IStatistics>(statistics);
        services->AddService<Tarnwick::IOfflineLeague>(league);
        services->AddService<Tarnwick::Actions::IPlayerProfileName>(name);
        services->AddService<Tarnwick::IGameData>(gameData);
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        Tarnwick::Spades::LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) +
                                                                         "/Localization");
        auto& textsObject = Runtime::GameObject::Create("Localization");
        textsHandle = &textsObject;
        texts = &textsObject.AddComponent<Tarnwick::Spades::LocalizationManager>();
        // Set before the wait below, which runs the loop until the texts are ready or its limit is
        // reached.
        texts->overrideLanguage = "en";
        loop.RunUntil([this] { return texts->IsReady(); }, 10);
        // The stage is a local, so the manager and a handle on its object are copied into members
        // for the tests and the destructor.
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        loop.RunFrames(1);
    }
    // This body runs before the members and the base go, so the loop is still usable. The stage
    // and the texts are destroyed and given a frame while this world's store and clock are in
    // place; then the previous ones return, in the reverse order of the swap. A handle may be
    // empty if its object is already gone, hence the checks.
    ~ProfileWorld() {
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        if (Runtime::GameObject* left = textsHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // The code must belong to a known locale, since the result of FindLocale is dereferenced at
    // once. The frame lets shown texts follow the change.
    void SelectLanguage(const char* code) {
        auto& settings = Tarnwick::Spades::LocalizationSettings::Current();
        settings.SelectLocale(*settings.FindLocale(code));
        loop.RunFrames(1);
    }

    // The remote configuration, ready, holding `variables` as the cache of an earlier run.
    void StartRemote(std::vector<Variable> variables) {
        MetaTest::CachedRemoteConfig config;
        // On failure this returns from StartRemote alone, with cloud and remote still null; the
        // calling test goes on.
        ASSERT_TRUE(config.Start(root / "persistent", *store, *services, loop, std::move(variables)));
        // config ends with this method; the copied shared pointers keep both services alive after
        // it.
        cloud = config.cloud;
        remote = config.remote;
    }
    bool RunUntilReal(const std::function<bool()>& condition) { return MetaTest::RunUntilReal(loop, condition); }

    void AddTierDisplay(const std::string& tierName, const std::string& displayName, const std::string& locKey) {
        auto display = std::make_shared<const Tarnwick::OfflineLeagueTierDisplayData>(
            Tarnwick::OfflineLeagueTierDisplayData{tierName, displayName, locKey, nullptr, nullptr, nullptr});
        // The row carries tierName as its name and is filed under EngineDisplayData rather than
        // its own type, so a lookup has to ask for that type.
        gameData->AddFiledAs<Tarnwick::EngineDisplayData>(
            std::make_shared<Tarnwick::EngineDisplayDataRow>(tierName, Tarnwick::DataAssetRef(display)));
    }

    // Shows the profile and runs a second of game time: its show, its tabs and the graph's drawing.
    Tarnwick::Spades::PlayerProfilePopup& ShowProfile(Tarnwick::ContextPtr context = nullptr) {
        // The show is started and not awaited; the frames run below carry it forward.
        manager->ShowPopup(Tarnwick::Spades::PopupType::StandardPopup, "Popup.PlayerProfilePopup", std::move(context))
            .Forget();
        loop.RunFrames(60);
        auto* popup = Runtime::GameObject::Find("Popup.PlayerProfilePopup");
        EXPECT_NE(popup, nullptr);
        return *popup->GetComponent<Tarnwick::Spades::PlayerProfilePopup>();
    }

    // As the first member it exists before the constructor body runs and outlives the other
    // members.
    RuntimeTest::LogCapture log;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    // Starts at noon UTC on 1 March 2026 and stays there however many frames run, until a test
    // calls Advance.
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>(
        Runtime::DateTime(2026, 3, 1, 12, 0, 0, Runtime::DateTimeKind::Utc));
    std::shared_ptr<Tarnwick::ThemeSystem::ThemeService> themes;
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<FakeLeague> league = std::make_shared<FakeLeague>();
    std::shared_ptr<FakeName> name = std::make_shared<FakeName>();
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    // This and remote are null until StartRemote has succeeded.
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> cloud;
    std::shared_ptr<Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService> remote;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
    // Plain pointers to components owned by their scene objects, good for as long as those objects
    // live.
    Tarnwick::Spades::LocalizationManager* texts = nullptr;
    Tarnwick::Spades::PopupManager* manager = nullptr;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

}  // namespace ProfileTests
