/*
 * Builds the game's two scenes and what passes between them. Register gives the scene manager one
 * build function per scene name. The launch scene's function adds the back key, collects the
 * controller's fields and creates the controller, which starts the launch when it wakes up. The
 * game scene's function builds the table first and then the parts that attach to it.
 * RegisterTemplates has to run before the start-up does, because the start-up instantiates
 * templates by the ids that MakeFields hands over. Close takes everything down in an order that
 * lets the last writes reach the store.
 */
#include "app/launch/LaunchScenes.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/launch/DailyDealTable.h"
#include "app/launch/DebugConsoleSetup.h"
#include "app/launch/PowerUpTutorials.h"
#include "app/launch/LaunchInitializationController.h"
#include "app/launch/TableHome.h"
#include "dailydeal/TrophiesTabVisibilityCondition.h"
#include "devtools/console/DebugConsoleTemplates.h"
#include "devtools/console/pages/DebugConsolePageTemplates.h"
#include "devtools/console/remote/RemoteConsoleTemplates.h"
#include "devtools/overlays/OverlayTemplates.h"
#include "devtools/SampleSceneNames.h"
#include "devtools/legacy/LegacyScenes.h"
#include "devtools/samples/SampleScenes.h"
#include "devtools/samples/display/GenericDisplayDataSampleScene.h"
#include "dailydeal/calendar/CalendarTemplates.h"
#include "dailydeal/window/DailyDealWindowTemplates.h"
#include "dailydeal/table/DailyDealTableTemplates.h"
#include "dailydeal/popups/DailyDealPopupTemplates.h"
#include "dailydeal/trophies/TrophiesTemplates.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/scenes/LoadingScreenView.h"
#include "foundation/startup/FramerateTargetManager.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "services/ads/AdManagerInstaller.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/FpsReporter.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "table/scene/GameTableScene.h"
#include "hud/announcements/AnnouncementTemplates.h"
#include "hud/effects/HudEffectTemplates.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/powerups/ChangeBidTemplates.h"
#include "hud/results/ResultPopupTemplates.h"
#include "content/ftue/FtueTemplates.h"
#include "content/tutorial/pages/TutorialPagesTemplates.h"
#include "content/tutorial/powerups/PowerUpTutorialTemplates.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "hud/widgets/TableHud.h"
#include "hud/winstreak/WinStreakTemplates.h"
#include "meta/actionbar/ActionBarTemplates.h"
#include "meta/actionbar/buttons/ActionBarFeatureTemplates.h"
#include "meta/cosmetics/picker/CosmeticsTemplates.h"
#include "meta/dailygoals/DailyGoalsTemplates.h"
#include "meta/leagues/LeaguesTemplates.h"
#include "meta/profile/ProfileTemplates.h"
#include "meta/review/ReviewTemplates.h"
#include "meta/settings/SettingsTemplates.h"
#include "meta/unlock/UnlockTemplates.h"
#include "meta/username/UsernameTemplates.h"
#include "meta/xp/XPTrayTemplates.h"
#include "table/TableTemplates.h"
#include "table/bidding/BiddingTemplates.h"
#include "ui/audio/AudioTemplates.h"
#include "ui/audio/MusicPlayer.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/templates/UiFrameworkTemplates.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

// These ids are used twice, by MakeFields to tell the controller what to instantiate and by
// RegisterTemplates to register the builders. Sharing the constants keeps both sides equal; an id
// that differed would name a template the registry does not have.
constexpr const char* LocalizationManagerTemplate = "LocalizationManager";
constexpr const char* FramerateTargetManagerTemplate = "FramerateTargetManager";
constexpr const char* AttributionManagerTemplate = "AttributionManager";

// The tips are shown before the localization manager exists, so they are read from the string tables
// directly, in the language the player chose last time (or the default one).
std::vector<std::string> LocalizedTips(const std::vector<std::string>& keys) {
    // The settings object is shared, so a locale selected here stays selected after the function
    // returns. The language of the tips is therefore also the one that later readers of these
    // settings find.
    auto& settings = Spades::LocalizationSettings::Current();
    settings.Initialize();
    // A locale that is already selected is left alone. MakeFields calls this function twice, and
    // the second call normally takes this shortcut and goes straight to the texts.
    if (!settings.SelectedLocale()) {
        const std::string stored =
            Runtime::KeyValueStore::Shared().GetString(Spades::LocalizationManager::prefsLocale);
        // A stored code that matches no known locale gives null, and the default code is tried in
        // its place. If that is not found either, nothing is selected and the lookups below still
        // run.
        const auto* locale = settings.FindLocale(stored);
        if (!locale) locale = settings.FindLocale(Spades::LocalizationSettings::DefaultLocaleCode);
        if (locale) settings.SelectLocale(*locale);
    }
    // The result has one text per key, in the order of the keys: the six keys of TipKeys give six
    // texts, and an empty key list gives an empty result.
    std::vector<std::string> texts;
    for (const auto& key : keys)
        texts.push_back(settings.GetLocalizedString(Spades::LocalizationManager::defaultStringTable, key, {}));
    return texts;
}

// The launch reports the frame rate once the table's scene has loaded.
void ReportGameSceneLoaded() {
    // The event is sent even when there is no reporter; its "fpsReport" value is then an empty
    // string, so the event still marks that the table's scene has loaded.
    auto* reporter = Spades::FpsReporter::Instance();
    Analytics::TarnwickAnalytics::LogEvent("AfterGameSceneLoaded",
                                           MakeContext({{"fpsReport", reporter ? reporter->GetFpsReport() : std::string()}}));
}

// One back key for the whole run, from the launch on: the table is loaded beside the launch scene and
// reloaded on its own, and two keys would each answer the same press. The launch starts before the
// remote configuration is registered, so the switch is read once that service exists and is ready.
void AddBackKey() {
    // The object is created while the launch scene is being built and is then marked to survive
    // scene loads, so a restart that reloads the game scene leaves the same key in place.
    auto& object = Runtime::GameObject::Create("BackButtonController");
    Runtime::DontDestroyOnLoad(object);
    auto& backKey = object.AddComponent<Spades::BackButtonController>();
    backKey.SetRemoteSwitchSource([]() -> std::optional<bool> {
        using Dovrekant::Application::Configuration::RemoteConfigService;
        // The service is looked up on each call instead of being captured, since it does not exist
        // when the source is set. No value means "not known yet", which differs from false: false
        // is given only once the configuration is ready and the switch is off or has no value.
        auto remote = GameSystems::TryGet<RemoteConfigService>();
        if (!remote || !remote->IsReady()) return std::nullopt;
        return remote->GetVariable<bool>(Spades::BackButtonController::RemoteSwitchName, false);
    });
}

// Runs at the end of start-up and again at every restart, so whatever it builds must belong to the
// scene being built. Objects that have to outlive a restart are created with the launch scene
// instead.
void BuildGameScene(Runtime::Scene&) {
    auto& root = Spades::GameTableScene::CreateCanvas();
    // The table's music and the player's sound choices come on with the scene.
    Runtime::GameObject::Create("MusicPlayer").AddComponent<Spades::MusicPlayer>();
    // The table comes first because each Build call below receives it and attaches its own part to
    // it. ReportGameSceneLoaded is passed as a callback, not called here, so the frame-rate event
    // goes out when the table's scene calls it.
    const Spades::GameTableScene table = Spades::GameTableScene::Build(root, ReportGameSceneLoaded);
    Spades::TableHud::Build(table);
    TableHome::Build(table);
    DailyDealTable::Build(table);
    PowerUpTutorials::Build(table);
    DebugConsoleSetup::Build(table);
    Spades::OverlayTemplates::InstallPerformanceOverlayIfDebug();
}

// The back key is added before the controller, so it already exists when the controller wakes up
// and the launch begins.
void BuildLaunchScene(Runtime::Scene&, const LaunchScenes::Settings& settings) {
    AddBackKey();
    LaunchScenes::CreateController(LaunchScenes::MakeFields(settings));
}

}  // namespace

// This does more than fill a struct: it loads the asset catalogue and builds the loading screen in
// the active scene. A second call would build a second screen, so it is called once for each
// launch scene.
LaunchInitializationController::Fields LaunchScenes::MakeFields(const Settings& settings) {
    auto& assets = Runtime::AssetSystem::Current();
    LaunchInitializationController::Fields fields;
    fields.sceneObjectAssetData = GameAsset::GameAssetDataHolder::LoadFromResources("GameAssets", assets);
    // C++ does not fix which of the two LocalizedTips calls runs first. Either order works,
    // because each call makes sure of the locale by itself before it reads any text.
    auto screen = LoadingScreenView::Build(LocalizedTips(TipKeys()), LocalizedTips(LaunchTipKeys()));
    fields.loadingScreen = screen.screen;
    fields.adManagerInstaller = std::make_shared<Ads::AdManagerInstaller>(settings.adProvider, settings.placeholderAdScreen);
    // Only the address is handed over. The registry stays with the asset system, which must
    // outlive the controller and the steps that instantiate from it.
    fields.templates = &assets.Templates();
    fields.attributionManagerTemplate = AttributionManagerTemplate;
    fields.audioSystemTemplate = std::string(Spades::AudioTemplates::AudioSystemId);
    fields.localizationManagerTemplate = LocalizationManagerTemplate;
    fields.loadingWidgetManagerTemplate = Spades::LoadingTemplates::LoadingWidgetId;
    fields.framerateTargetManagerTemplate = FramerateTargetManagerTemplate;
    // cloudClientStarted is left empty, which makes the existence of the cloud client's shared
    // manager the sign that the client is up. The number of seconds set here limits how long the
    // start-up waits for that sign.
    fields.cloudClientWaitSeconds = settings.cloudClientWaitSeconds;
    // The settings are const and stay with the scene's build function, so the connection is copied
    // and not moved. Building the launch scene again would start from the same values.
    fields.cloudConnection = settings.cloudConnection;
    return fields;
}

LaunchInitializationController& LaunchScenes::CreateController(LaunchInitializationController::Fields fields) {
    // Fields are set before the components wake up, as a scene's author would have set them.
    Runtime::SceneManager::AwakeDeferral deferral;
    // The reporter is created with the launch scene, which is never unloaded, so
    // ReportGameSceneLoaded can still find it when the table's scene has loaded.
    Runtime::GameObject::Create("FpsReporter").AddComponent<Spades::FpsReporter>();
    auto& controller = Runtime::GameObject::Create("LaunchInitializationController").AddComponent<LaunchInitializationController>();
    // The deferral is a local variable and ends as this function returns, after the fields are
    // set. Without it the controller would wake up inside AddComponent with default fields: no
    // template registry and empty template ids.
    controller.SetFields(std::move(fields));
    return controller;
}

// Each key needs an entry in the default string table, since that is where LocalizedTips looks it
// up. A new tip therefore takes a key here and a text in the table for each language.
std::vector<std::string> LaunchScenes::TipKeys() {
    return {"loadingTip_nil", "loadingTip_bags", "loadingTip_spades", "loadingTip_partner", "loadingTip_blindNil",
            "loadingTip_streak"};
}

std::vector<std::string> LaunchScenes::LaunchTipKeys() {
    return {"launchTip_welcomeBack", "launchTip_dailyDeal", "launchTip_league"};
}

bool LaunchScenes::Close(Runtime::FrameLoop& loop) {
    loop.Scenes().DestroyAll();
    // The result is kept and not returned at once, because the container has to be released
    // whether or not the commit succeeds. The commit comes after DestroyAll so that it includes
    // what the objects wrote while they were being destroyed.
    const bool saved = Runtime::KeyValueStore::Commit();
    GameSystems::SetContainer(nullptr);
    return saved;
}

// These calls record builders and create no objects; a builder runs when its template is
// instantiated, on the root object it is given. A template that the start-up or a window asks for
// by id must be registered here first.
void LaunchScenes::RegisterTemplates(Runtime::TemplateRegistry& registry) {
    Spades::RegisterUiFrameworkTemplates(registry);
    Spades::TableTemplates::RegisterTableTemplates(registry);
    Spades::BiddingTemplates::RegisterBiddingTemplates(registry);
    Spades::HudWidgetTemplates::Register(registry);
    Spades::HudEffectTemplates::Register(registry);
    Spades::PowerUpTemplates::Register(registry);
    Spades::ChangeBidTemplates::Register(registry);
    Spades::AnnouncementTemplates::Register(registry);
    Spades::ResultPopupTemplates::Register(registry);
    Spades::WinStreakTemplates::Register(registry);
    Spades::DailyGoalsTemplates::Register(registry);
    Spades::LeaguesTemplates::Register(registry);
    Spades::CosmeticsTemplates::Register(registry);
    Spades::SettingsTemplates::Register(registry);
    Spades::ReviewTemplates::Register(registry);
    Spades::XPTrayTemplates::Register(registry);
    // The trophies tab shows only while the daily deal's calendar is on.
    Spades::ProfileTemplates::Register(registry, [](Runtime::GameObject& at, Spades::TabSystem& tabs,
                                                    Runtime::GameObject& tab) {
        // The profile's templates call this back with the object that is to hold the rule, the tab
        // system and the tab. The rule needs both references, one to act on the tabs and one to
        // know which tab it decides about.
        auto& rule = at.AddComponent<TrophiesTabVisibilityCondition>();
        rule.tabSystem = Runtime::Ref<Spades::TabSystem>(&tabs);
        rule.tabToCheck = Runtime::Ref<Runtime::GameObject>(&tab);
    }, Spades::TrophiesTemplates::BuildCabinetPage);
    Spades::TrophiesTemplates::Register(registry);
    Spades::ActionBarTemplates::Register(registry);
    Spades::ActionBarFeatureTemplates::Register(registry);
    Spades::FtueTemplates::Register(registry);
    Spades::TutorialPagesTemplates::Register(registry);
    Spades::PowerUpTutorialTemplates::Register(registry);
    Spades::UsernameTemplates::Register(registry);
    Spades::UnlockTemplates::Register(registry);
    Spades::DailyDealTableTemplates::Register(registry);
    Spades::DailyDealPopupTemplates::Register(registry);
    Spades::CalendarTemplates::Register(registry);
    Spades::DailyDealWindowTemplates::Register(registry);
    Spades::DebugConsoleTemplates::Register(registry);
    Spades::DebugConsole::RemoteConsoleTemplates::Register(registry);
    Spades::DebugConsolePageTemplates::Register(registry);
    Spades::OverlayTemplates::Register(registry);
    registry.Register(LocalizationManagerTemplate, [](Runtime::GameObject& root) {
        root.AddComponent<Spades::LocalizationManager>();
    });
    registry.Register(AttributionManagerTemplate, [](Runtime::GameObject& root) {
        root.AddComponent<AttributionManager>();
    });
    registry.Register(FramerateTargetManagerTemplate, [](Runtime::GameObject& root) {
        root.AddComponent<Spades::FramerateTargetManager>();
    });
}

void LaunchScenes::Register(Runtime::SceneManager& scenes, Settings settings) {
    // The settings are moved into the lambda, which the scene manager keeps. The caller's object
    // need not outlive this call, and changing it afterwards has no effect on the launch.
    scenes.RegisterScene(LaunchSceneName,
                         [settings = std::move(settings)](Runtime::Scene& scene) { BuildLaunchScene(scene, settings); });
    scenes.RegisterScene(GameSceneName, BuildGameScene);
    // The sample scenes are registered after the two real ones, so "Launch" keeps build index 0
    // and "GameScene" keeps index 1. A scene added above them would shift those numbers.
    scenes.RegisterScene(Spades::SampleSceneNames::OlderTable, Spades::LegacyScenes::BuildOlderTableScene);
    scenes.RegisterScene(Spades::SampleSceneNames::DisplayData, Spades::GenericDisplayDataSampleScene::BuildScene);
    scenes.RegisterScene(Spades::SampleSceneNames::ExampleDriver, Sample::SampleScenes::BuildExampleDriver);
    scenes.RegisterScene(Spades::SampleSceneNames::League, Sample::SampleScenes::BuildLeague);
    scenes.RegisterScene(Spades::SampleSceneNames::Store, Sample::SampleScenes::BuildStore);
    // The card-fan lab is the last of the sample scenes.
    scenes.RegisterScene(Spades::SampleSceneNames::CardFanLab, Spades::LegacyScenes::BuildCardFanLabScene);
}

}  // namespace Tarnwick::SceneManagement::Loading
