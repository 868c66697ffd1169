/*
 * Builds the world the action bar button tests run in: a popup stage, a tooltip system and fake
 * services, from two catalogues made as text. The fakes answer from public fields that a test
 * fills and record the calls they get. The world registers templates and services before it builds
 * the stage, so popups and buttons find them when they ask. MakeButton then puts a button on the
 * stage, and helpers such as CurrentWindow, ShownTooltips and Posted read back what a tap caused.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/JsonExtensions.h"
#include "meta/actionbar/buttons/ActionBarFeatureTemplates.h"
#include "meta/IOfflineLeague.h"
#include "meta/username/UsernameTemplates.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "tests/meta/CachedRemoteConfig.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/ui/popups/PopupTestSupport.h"
#include "tests/ui/tooltips/ToolTipTestSupport.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"
#include "ui/tooltips/ToolTipSystem.h"
#include "ui/tooltips/ToolTipTemplates.h"
#include "tests/ui/popups/PopupStage.h"

namespace ActionBarButtonTests {

using namespace Tarnwick::Spades;
using Tarnwick::ContextPtr;

// Named conditions answered from a set the test fills.
class FakeConditions final : public Tarnwick::IConditionSystem {
public:
    // An exact match by name; the context plays no part. A name that is not in the set counts as
    // not met, so an empty set locks everything that asks by name.
    bool Evaluate(std::string_view conditionName, const Tarnwick::Context&) override {
        for (const auto& met : metConditions)
            if (met == conditionName) return true;
        return false;
    }
    // The overloads for lists and condition data always say no, so a test can meet a condition
    // only through its name.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }
    std::vector<std::string> metConditions;
};

class FakeLeague final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return active; }
    std::int32_t GetCurrentMultiplier() const override { return multiplier; }
    bool IsStreakWidgetActiveActionBar() const override { return badgeOn; }
    bool GetWinSteakActive() const override { return streakActive; }
    // Switches the league on as well as recording the name, so that a button asking afterwards
    // finds it running. The second argument is ignored.
    void StartLeague(const std::string& playerName, const std::string&) override {
        started.push_back(playerName);
        active = true;
    }
    // Keeps the single amounts and not a total, so a test sees how often points were given as well
    // as how many.
    void AddPlayerScore(std::int64_t score) override { scores.push_back(score); }

    bool active = false;
    bool badgeOn = true;
    bool streakActive = false;
    std::int32_t multiplier = 1;
    std::vector<std::string> started;
    std::vector<std::int64_t> scores;
};

class FakeDailyDeal final : public Tarnwick::IDailyDealService {
public:
    bool IsActive() override { return active; }
    RecordPtr GetCurrentGameData() const override { return current; }
    // Keeps `current`, so the date of the deal can still be read after leaving it.
    void ExitDailyDealGame() override {
        ++exits;
        active = false;
    }
    // Only records the date: `active` is not set again, so after a restart the fake still reports
    // no running deal. The task is already complete when it is returned.
    Runtime::Task<> StartDailyDealGame(Runtime::DateTime date) override {
        starts.push_back(date);
        return Runtime::CompletedTask();
    }
    bool active = false;
    // Null until a test puts a record here.
    RecordPtr current;
    int exits = 0;
    std::vector<Runtime::DateTime> starts;
};

// The player's name as a game without a back end keeps it: a chosen name is taken at once.
class FakeProfileName final : public Tarnwick::Actions::IPlayerProfileName, public Tarnwick::Actions::IPlayerNameWriter {
public:
    std::optional<std::string> PlayerName() const override { return name; }
    // The name is taken by value, so the coroutine owns it for as long as it runs. The new name
    // can be read through PlayerName as soon as this body has run.
    Runtime::Task<Tarnwick::Actions::PlayerNameChangeAnswer> SetPlayerName(std::string wanted) override {
        name = std::move(wanted);
        co_return Tarnwick::Actions::PlayerNameChangeAnswer{true, true, std::nullopt, "{}"};
    }
    // Empty means that the player has not chosen a name yet.
    std::optional<std::string> name;
};

// The position in this list decides the key a window gets in the catalogue. Names and template ids
// are the same text, which is what ties a catalogue entry to its template.
inline const std::vector<std::string>& WindowNames() {
    static const std::vector<std::string> names{"Popup.DailyDealWindowPopup", "Popup.LeaguesPopup",
                                                "Popup.DailyGoalsWindowPopup", "Popup.UsernameSelection"};
    return names;
}

// The popup catalogue: the buttons' windows and the username popup (with test templates, or, as the game
// ships them today, without any) and the generic dialog.
inline std::string PopupCatalogue(bool withWindowTemplates) {
    std::string assets = R"("Popup.GenericDialogPopup": { "key": "00000000-0000-4000-8000-000000000e00",
                                                         "template": "Popup.GenericDialogPopup" })";
    // The number completes the last group of the key: the first window ends in e01, the fourth in
    // e04, while the dialog has e00. There is room for one digit, so more than nine names would
    // make the group too long.
    int key = 0;
    for (const std::string& name : WindowNames()) {
        assets += ",\"" + name + "\": { \"key\": \"00000000-0000-4000-8000-000000000e0" + std::to_string(++key) + "\"";
        // Without a template the entry itself stays, so a request for the window finds the asset
        // and fails only when it is to be built. The dialog above keeps its template in both
        // cases.
        if (withWindowTemplates) assets += ", \"template\": \"" + name + "\"";
        assets += " }";
    }
    return R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }";
}

// The tooltips and the four feature buttons under their catalogue ids, each template named as its asset.
inline std::string FeatureWidgetCatalogue() {
    const char* ids[] = {ToolTipTemplates::TextToolTipId,          ToolTipTemplates::TextImageToolTipId,
                         ToolTipTemplates::EmojiToolTipId,         ToolTipTemplates::ActionBarToolTipId,
                         ToolTipTemplates::SpeechBubbleToolTipId,  ToolTipTemplates::BidBubbleToolTipId,
                         ActionBarFeatureTemplates::GoalsButtonId, ActionBarFeatureTemplates::NewGameButtonId,
                         ActionBarFeatureTemplates::LeaguesButtonId, ActionBarFeatureTemplates::CalendarButtonId};
    std::string assets;
    // Counted up before use, so the ten ids get 801 to 810. Three digits fill the last group of
    // the key to its twelve places, and the numbers stay clear of the popup keys, which end in e00
    // to e04.
    int key = 800;
    for (const char* id : ids) {
        if (!assets.empty()) assets += ",";
        assets += "\"" + std::string(id) + "\": { \"key\": \"00000000-0000-4000-8000-000000000" +
                  std::to_string(++key) + "\", \"template\": \"" + id + "\" }";
    }
    return R"({ "assetType": "WidgetAssets", "assets": {)" + assets + "} }";
}

// The table's popup system, its tooltips and the services the buttons ask for, all answered by the test.
class ButtonWorld : public UiTest::UiServicesWorld {
public:
    explicit ButtonWorld(bool withWindowTemplates = true) {
        auto& templates = system->Templates();
        // The username popup is the game's own; the windows are stand-ins.
        UsernameTemplates::Register(templates);
        // The windows are registered even when the catalogue is to name no templates; leaving them
        // out of the catalogue is what makes them unavailable.
        for (const std::string& name : WindowNames())
            if (name != UsernameTemplates::PopupId)
                templates.Register(name, [](Runtime::GameObject& popup) { PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false); });
        // The dialog as a plain popup: the tests press its buttons through the definitions in its context.
        templates.Register("Popup.GenericDialogPopup",
                           [](Runtime::GameObject& popup) { PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false); });
        ToolTipTemplates::RegisterToolTipTemplates(templates);
        ActionBarFeatureTemplates::Register(templates);
        InstallServices(PopupCatalogue(withWindowTemplates), "Popups.json", debug, objectives);
        // Added to the same catalogue as the popups, after the services are installed, because
        // this is where the catalogue is available to load into.
        catalogue->LoadFile(FeatureWidgetCatalogue(), "Widgets.json", *system);
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        services->AddService<Tarnwick::IStatistics>(statistics);
        services->AddService<Tarnwick::IOfflineLeague>(league);
        services->AddService<Tarnwick::IDailyDealService>(dailyDeal);
        // One object serves both interfaces, so a name written through the second is the name read
        // through the first.
        services->AddService<Tarnwick::Actions::IPlayerProfileName>(profile);
        services->AddService<Tarnwick::Actions::IPlayerNameWriter>(profile);
        services->AddService<Tarnwick::IObjectiveSystem>(objectives);

        const auto stage = UiTest::PopupStage::Build();
        // The handle is checked in the destructor before use, as a test may already have destroyed
        // the manager.
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        // Tooltips get a container of their own under the root, so ShownTooltips can look there
        // and nowhere else.
        tooltipContainer = &Runtime::GameObject::Create("ToolTips", root);
        tooltipContainer->GetTransform().StretchToParent();
        tooltips = &Runtime::GameObject::Create("ToolTipSystem").AddComponent<ToolTipSystem>();
        tooltips->toolTipsContainer = tooltipContainer;
        // Hears every notification without a filter. It is added before the first frame, so posts
        // made during that frame are recorded as well.
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posted.push_back(n->name); });
        loop.RunFrames(1);
    }
    // The frame after Destroy runs while the fakes are still alive, since members go only after
    // this body; whatever the manager does on its way out can still reach them.
    ~ButtonWorld() {
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        // Set only by StartRemote, so a test without remote values leaves the shared store alone.
        if (previousStore) Runtime::KeyValueStore::SetShared(previousStore);
    }

    // The remote configuration, ready, holding `variables` as the cache of an earlier run.
    void StartRemote(std::vector<OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable> variables) {
        // The shared store is swapped before the configuration starts, so that it works on this
        // test's store in memory. Call this before making buttons that read remote values.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        MetaTest::CachedRemoteConfig config;
        ASSERT_TRUE(config.Start(AssetFixture::root / "persistent", *store, *services, loop, std::move(variables)));
        // `config` ends with this function; these members keep both services alive for the rest of
        // the test.
        cloud = config.cloud;
        remote = config.remote;
    }
    bool RunUntilReal(const std::function<bool()>& condition) { return MetaTest::RunUntilReal(loop, condition); }

    // A button widget of the bar: a clickable child and a label, with component T on the root, its
    // fields set by `setup` before it wakes.
    template <class T, class Setup>
    T& MakeButton(const std::string& name, Setup setup) {
        // Lasts until the function returns, so the component wakes after `setup` has filled its
        // fields but before the caller gets the reference. A field set by the caller afterwards
        // comes too late for the waking.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create(name, root);
        object.GetTransform().SetSizeDelta({196, 150});
        object.GetTransform().SetAnchoredPosition({0, -860});
        // The names "Button" and "Label" are part of the contract: the tests find these children
        // by name to tap them and to read the colour.
        auto& clickable = Runtime::GameObject::Create("Button", &object);
        clickable.GetTransform().StretchToParent();
        auto& label = Runtime::GameObject::Create("Label", &object).AddComponent<Runtime::Text>();
        auto& component = object.AddComponent<T>();
        setup(component, clickable.AddComponent<Runtime::Button>(), label);
        return component;
    }

    // The name of the current Window popup, empty without one.
    std::string CurrentWindow() const {
        // Looks only at popups of the Window type. The dialog is a PriorityPopup and the username
        // popup a StandardPopup, so neither shows up here, and an empty answer does not mean that
        // the screen is clear.
        PopupBase* current = manager->GetCurrentPopup(PopupType::Window).Get();
        return current ? current->GetGameObject().Name() : std::string();
    }
    std::vector<ToolTipStyle_ActionBarTooltip*> ShownTooltips() const {
        return tooltipContainer->GetComponentsInChildren<ToolTipStyle_ActionBarTooltip>(false);
    }
    int Posted(const std::string& name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise. The count runs from the building of
        // the world, not from the last tap.
        for (const auto& entry : posted) count += entry == name;
        return count;
    }
    void Frames(int count) { loop.RunFrames(count); }
    // Counts 60 frames to a second and rounds to the nearest frame: 0.5 gives 30 and 4 gives 240.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    // The fakes are shared with the service registry, so a change made by a test is seen at the
    // button's next question, without registering anything again.
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<FakeLeague> league = std::make_shared<FakeLeague>();
    std::shared_ptr<FakeDailyDeal> dailyDeal = std::make_shared<FakeDailyDeal>();
    std::shared_ptr<FakeProfileName> profile = std::make_shared<FakeProfileName>();
    Runtime::Ref<Runtime::GameObject> managerHandle;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::GameObject* tooltipContainer = nullptr;
    ToolTipSystem* tooltips = nullptr;
    std::vector<std::string> posted;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    // Holds the shared store that StartRemote replaced, for the destructor to put back.
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> cloud;
    std::shared_ptr<Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService> remote;
};

}  // namespace ActionBarButtonTests
