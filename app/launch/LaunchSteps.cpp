/*
 * Carries out the individual steps of the start-up, each as a coroutine in its RunInternal. The
 * steps pass nothing to each other directly: they meet in the service container, which
 * CreateServiceLocatorContainer installs and from which the later steps take their services. A
 * step that looks up a service therefore has to run after the one that registered it, and
 * LoadGameData also needs the theme service to be initialised. Steps report a broken setup by
 * throwing, while optional services are skipped quietly. None of them reads its cancellation
 * token, so a step that has started runs until it finishes or throws.
 */
#include "app/launch/LaunchSteps.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/tracking/SpadesCardTracker.h"
#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ResourcesHelper.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "meta/IOfflineLeague.h"
#include "meta/cosmetics/AvatarManager.h"
#include "meta/cosmetics/CardAestheticsManager.h"
#include "meta/cosmetics/TableAestheticsManager.h"
#include "meta/league/OfflineLeague.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/display/OfflineLeagueTierDisplayDataProvider.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/RewardedEventsManager.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/analytics/IAnalyticEventsManager.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "table/cards/CardParametersCache.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/assets/DataAsset.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/buttons/StandardizedButtonsProvider.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemedLaunchScene.h"

namespace Tarnwick::SceneManagement::Loading::Steps {

namespace {

using ConfigurationProviderPtr = std::shared_ptr<Dovrekant::Application::Configuration::Providers::IConfigurationProvider>;
using GameAsset::GameAssetType;

// A display-data provider the catalogue lists as a data asset, loaded now when it is not yet in memory.
template <class TProvider>
std::shared_ptr<TProvider> LoadCatalogueProvider(const GameAsset::IGameAssetData& catalogue, GameAssetType type,
                                                 const std::string& name) {
    // The type and the name together select the entry, so two providers of different types can
    // share one name. LoadGameData relies on this and asks for both of its providers under the
    // theme's provider name.
    const auto reference = catalogue.GetAssetReferenceByName(type, name);
    if (!reference)
        throw std::runtime_error("the asset catalogue has no " + GameAsset::GameAssetTypeName(type) +
                                 " named '" + name + "'");
    auto load = Runtime::AssetSystem::Current().LoadAssetAsync(reference->Reference().RuntimeKey());
    // This blocks instead of suspending, so the function can return the provider directly, but no
    // frame is drawn until the asset is in memory.
    load.WaitForCompletion();
    // There are two things to check before use: whether the load produced a result of this type at
    // all, and whether the pointer inside it is set. A load that reports an error is rejected even
    // if it left a result.
    const auto asset = load.ResultAs<std::shared_ptr<const Runtime::DataAsset>>();
    if (!load.Error().empty() || !asset || !*asset)
        throw std::runtime_error("the " + GameAsset::GameAssetTypeName(type) + " '" + name +
                                 "' could not be loaded: " + load.Error());
    // The asset's path goes in along with its document, and it is named again in the exception
    // when the document does not describe a provider of the requested type.
    auto provider = TProvider::FromJson((*asset)->document, (*asset)->path);
    if (!provider) throw std::runtime_error("the data of " + (*asset)->path + " is not a display-data provider");
    return provider;
}

}  // namespace

Runtime::Task<> CreateServiceLocatorContainer::RunInternal(Runtime::CancellationToken) {
    // Replaces whatever container was set before with an empty one. Services registered earlier
    // would not be found in it, so this comes before any step that registers or looks up a
    // service.
    GameSystems::SetContainer(std::make_shared<ServiceLocatorContainer>());
    co_return;
}

Runtime::Task<> SetupLaunchScreen::RunInternal(Runtime::CancellationToken) {
    // This step uses no service from the container, only a text resource and a local theme object.
    // A missing resource is logged and the step carries on with an empty text, so the launch does
    // not stop here.
    auto load = ResourcesHelper::LoadAsync<TextResource>(std::string(ThemeSystem::ThemeService::ResourcePath));
    const std::shared_ptr<TextResource> resource = co_await load;
    if (!resource) Runtime::PlatformLog::Error("SetupLaunchScreen: the resource \"ThemeSystem\" was not found");
    // A theme of its own: the theme service does not exist yet, and the launch screen must not wait for it.
    ThemeSystem::ThemeService launchThemes;
    // The shipped theme data is parsed and the theme for this project is chosen from it.
    // launchThemes lives only until the coroutine ends; the registered theme service is
    // initialised separately by InitializeThemeService.
    launchThemes.Initialize(ThemeSystem::ThemeService::LoadShippedThemeSystem(resource ? resource->Text() : std::string()),
                            ProjectIdentifier);
    if (_launchScene) _launchScene->InitializeLaunchSceneView(launchThemes.CurrentTheme());
}

InstantiateTemplate::InstantiateTemplate(const Runtime::TemplateRegistry* registry, std::string templateId,
                                         std::string typeName)
    : _template(registry), _templateId(std::move(templateId)), _typeName(std::move(typeName)) {
    // A missing registry is reported when the sequence is put together, not when the step's turn
    // comes. The message reads the member _templateId because the parameter has already been moved
    // from.
    if (!_template) throw std::invalid_argument("InstantiateTemplate needs the registry of " + _templateId);
}

Runtime::Task<> InstantiateTemplate::RunInternal(Runtime::CancellationToken) {
    // The id is looked up only now, so the template may be registered after this step is
    // constructed. The step keeps no handle to the new object.
    _template->Instantiate(_templateId);
    co_return;
}

Runtime::Task<> PendingServiceStep::RunInternal(Runtime::CancellationToken) {
    // The step does no work beyond this line and succeeds at once. With the name "Store" and the
    // reason "not ready" it would log "[Loading] Store: not ready".
    Runtime::PlatformLog::Info("[Loading] " + _name + ": " + _why);
    co_return;
}

void StartAnalyticsAround(const std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager>& manager) {
    // The analytics service sends through the cloud client's transport, so a manager without an
    // API client is as useless here as no manager. Both cases throw before anything is registered.
    if (!manager || !manager->ApiClient()) throw std::runtime_error("the cloud client has no transport for analytics");
    auto container = ServiceLocatorContainer::GetActiveContainer();
    // A missing container is a logic_error, unlike the runtime_error above: it means the steps ran
    // in the wrong order, not that the cloud client failed to come up.
    if (!container) throw std::logic_error("no service container is installed for the analytics stream");
    container->AddService<OrrenvaleSDK::Services::Analytics::AnalyticsService>(
        std::make_shared<OrrenvaleSDK::Services::Analytics::AnalyticsService>(manager->ApiClient()));
}

Runtime::Task<> InitializeThemeService::RunInternal(Runtime::CancellationToken) {
    // This initialises the registered service that the rest of the game uses, not the temporary
    // one of SetupLaunchScreen. LoadGameData reads the theme database from it and throws if there
    // is none.
    auto themes = GameSystems::Get<ThemeSystem::ThemeService>();
    Runtime::PlatformLog::Info(std::string("Project Identifier : ") + ProjectIdentifier);
    auto initialized = themes->Initialize(ProjectIdentifier);
    co_await initialized;
}

Runtime::Task<> InitializeRemoteConfigService::RunInternal(Runtime::CancellationToken) {
    auto remoteConfig = GameSystems::Get<Dovrekant::Application::Configuration::RemoteConfigService>();
    // With no back end configured there is nobody to answer a fetch, so the time allowed for it is
    // set to zero. This has to happen before Initialize, which would otherwise start with the
    // normal timeout.
    if (!_backEndConfigured) remoteConfig->SetRemoteConfigurationFetchTimeout(std::chrono::nanoseconds(0));
    auto initialized = remoteConfig->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeCardParametersCache::RunInternal(Runtime::CancellationToken) {
    auto initialized = Spades::CardParametersCache::Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeDailyDealHandStorage::RunInternal(Runtime::CancellationToken) {
    std::shared_ptr<IDailyDealPlayerHandStorage> storage;
    // The storage is optional. If none is registered, or the registered one is another
    // implementation of the interface, the step ends successfully without doing anything.
    if (!GameSystems::TryGet(storage)) co_return;
    auto hands = std::dynamic_pointer_cast<DailyDealPlayerHandStorage>(storage);
    if (!hands) co_return;
    auto initialized = hands->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeNotificationManager::RunInternal(Runtime::CancellationToken) {
    // The same instance goes to the static accessor and to the container, so code that uses either
    // route reaches one manager. Its two dependencies are fetched here, which means the debug
    // service and the objective system must be registered before this step.
    auto instance = std::make_shared<NotificationManager>(GameSystems::Get<IDebug>(), GameSystems::Get<IObjectiveSystem>());
    NotificationManager::SetStatic(instance);
    auto container = ServiceLocatorContainer::GetActiveContainer();
    if (!container) throw std::logic_error("InitializeNotificationManager: no service container is installed");
    container->AddService<NotificationManager>(instance);
    co_return;
}

Runtime::Task<> InitializeDailyGoalsAnalyticsStrategy::RunInternal(Runtime::CancellationToken) {
    auto strategy = GameSystems::Get<Spades::DailyGoalsAnalyticsStrategy>();
    auto initialized = strategy->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeEngineServices::RunInternal(Runtime::CancellationToken) {
    auto engineAnalytics = GameSystems::Get<EngineAnalyticsManager>();
    auto initialized = engineAnalytics->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeSpadesCardTracker::RunInternal(Runtime::CancellationToken) {
    // The tracker is registered under its interface, but the Initialize called here belongs to the
    // Spades class. Any other tracker is left as it is, and the step still succeeds.
    auto tracker = GameSystems::Get<Spades::ICardTracker>();
    auto spades = std::dynamic_pointer_cast<Spades::SpadesCardTracker>(tracker);
    if (!spades) co_return;
    auto initialized = spades->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeExtraObjectiveProviders::RunInternal(Runtime::CancellationToken) {
    // Both managers are handled in the same way and independently: one that is not the expected
    // class is skipped, and the other is still initialised. The calls are ordinary ones, so the
    // step finishes without suspending.
    if (auto events = std::dynamic_pointer_cast<EventActionManager>(GameSystems::Get<IEventActionManager>()))
        events->Initialize();
    if (auto rewarded = std::dynamic_pointer_cast<RewardedEventsManager>(GameSystems::Get<IRewardedEventsManager>()))
        rewarded->Initialize();
    co_return;
}

Runtime::Task<> LoadGameData::RunInternal(Runtime::CancellationToken) {
    // The list is filled in a fixed order: the shipped tables, the generic display data, the
    // league tiers and last the dialog buttons. It is handed to the game data in one piece at the
    // end, so a provider that fails to load stops the step before any game data is loaded.
    std::vector<ConfigurationProviderPtr> providers = CreateShippedTableProviders();
    // Waiting for the next frame lets the loading screen draw before the two catalogue loads
    // below, which block the thread. The second wait does the same between those loads and the
    // loading of the game data.
    auto firstFrame = Runtime::NextFrame();
    co_await firstFrame;

    auto themes = GameSystems::Get<ThemeSystem::ThemeService>();
    const auto& system = themes->CurrentThemeSystem();
    if (!system || !system->CurrentThemesDB()) throw std::runtime_error("the theme service has no theme database");
    GameSystems::Get<IDebug>()->Log("Try Load Current GameTheme System with name " + system->GetCurrentThemeName());

    // The name comes from the current theme's database, so a different theme can bring its own
    // display data without a change here. Both catalogue lookups below use it.
    const std::string providerName = system->CurrentThemesDB()->displayDataProviderName;
    const auto catalogue = GameSystems::Get<GameAsset::IGameAssetData>();
    auto genericDisplayData = LoadCatalogueProvider<GenericDisplayDataProvider>(
        *catalogue, GameAssetType::GenericDisplayDataProviderTheme, providerName);
    // The theme's database names its display assets; the cosmetics list theirs from it.
    system->CurrentThemesDB()->displayDataProvider = genericDisplayData;
    // The move must come after the assignment above. In the opposite order the theme's database
    // would receive an empty pointer, whereas now the database and the list share one provider.
    providers.push_back(std::move(genericDisplayData));
    providers.push_back(LoadCatalogueProvider<OfflineLeagueTierDisplayDataProvider>(
        *catalogue, GameAssetType::OfflineLeagueTierDisplayDataProvider, providerName));
    // The dialog buttons are templates of the code, not data: the shipped provider lists them.
    providers.push_back(Spades::StandardizedButtonsProvider::CreateDefault());
    auto secondFrame = Runtime::NextFrame();
    co_await secondFrame;

    auto gameData = GameSystems::Get<IGameData>();
    // The list is moved because this function has no further use for it. The step finishes only
    // when the load has, so later steps in the sequence find the tables filled.
    auto loaded = gameData->Load(std::move(providers));
    co_await loaded;
}

Runtime::Task<> LoadObjectives::RunInternal(Runtime::CancellationToken) {
    auto objectives = GameSystems::Get<IObjectiveSystem>();
    auto loaded = objectives->LoadFromStorage();
    co_await loaded;
}

Runtime::Task<> LoadInventory::RunInternal(Runtime::CancellationToken) {
    // The stored inventory is the device's own; no player id selects it.
    auto inventory = GameSystems::Get<IInventory>();
    auto loaded = inventory->LoadFromStorage(std::string());
    co_await loaded;
}

Runtime::Task<> LoadStatistics::RunInternal(Runtime::CancellationToken) {
    // The service is reached through its interface and the await holds the step open until the
    // stored values are read. Statistics used before that point would lack the player's saved
    // progress.
    auto statistics = GameSystems::Get<IStatistics>();
    auto loaded = statistics->LoadFromStorage();
    co_await loaded;
}

Runtime::Task<> LoadAnalyticsHistory::RunInternal(Runtime::CancellationToken) {
    auto analyticEvents = GameSystems::Get<IAnalyticEventsManager>();
    auto loaded = analyticEvents->LoadFromStorage();
    co_await loaded;
}

Runtime::Task<> LoadOfflineLeague::RunInternal(Runtime::CancellationToken) {
    // Only the league itself has stored seasons to read.
    auto league = std::dynamic_pointer_cast<OfflineLeague>(GameSystems::Get<IOfflineLeague>());
    if (!league) co_return;
    auto initialized = league->Initialize();
    co_await initialized;
}

Runtime::Task<> InitializeAestheticsManagers::RunInternal(Runtime::CancellationToken) {
    // The registered interfaces are cast to the concrete managers, whose Initialize is called
    // directly. Each cast is checked separately, so a replaced manager is skipped without
    // affecting the other two. The cosmetics read the display assets that LoadGameData attaches to
    // the theme's database, so that step belongs before this one.
    if (auto tables = std::dynamic_pointer_cast<TableAestheticsManager>(GameSystems::Get<ITableAestheticsManager>()))
        tables->Initialize();
    if (auto cards = std::dynamic_pointer_cast<CardAestheticsManager>(GameSystems::Get<ICardAestheticsManager>()))
        cards->Initialize();
    if (auto avatars = std::dynamic_pointer_cast<AvatarManager>(GameSystems::Get<IAvatarManager>())) avatars->Initialize();
    co_return;
}

// Each id must exist in the asset catalogue as an announcement, because the preload step treats a
// missing one as an error. Adding an id here without its catalogue entry would make the start-up
// fail.
std::vector<std::string> PreloadedAnnouncementIds() {
    return {"Announcement.XPLevelUp",          "Announcement.CalendarDayStamp",
            "Announcement.XPCollect",          "Announcement.TrophyEarned",
            "Announcement.LeaguePointsAnnouncement", "Announcement.NilBidBust",
            "Announcement.WinStreakReviveAnimation", "Announcement.DailyDealStartStampAnnouncement"};
}

Runtime::Task<> PreloadAssetbankLoadingStep::RunInternal(Runtime::CancellationToken) {
    const auto catalogue = GameSystems::Get<GameAsset::IGameAssetData>();
    for (const std::string& id : PreloadedAnnouncementIds()) {
        const auto reference = catalogue->GetAssetReferenceByName(GameAssetType::AnnouncementViewAssets, id);
        // The check covers the catalogue entry only, and the first missing id stops the loop. If
        // the third id were missing, the loads of the first two would already have been started. A
        // load that fails later is not noticed by this step.
        if (!reference) throw std::runtime_error("the asset catalogue has no announcement '" + id + "'");
        // Started, not awaited: the loads finish in the background and later requests find them cached.
        Runtime::AssetSystem::Current().LoadAssetAsync(reference->Reference().RuntimeKey());
    }
    co_return;
}

Runtime::Task<> InitializeAdvancedDebugLogger::RunInternal(Runtime::CancellationToken) {
    constexpr const char* key = "AdvancedDebugLoggerEnabled";
    auto& store = Runtime::KeyValueStore::Shared();
    // Only the stored value 1 turns advanced logging on; 0, 2 or any other number leaves it off.
    // On a first run the key is absent, so logging is switched off and a 0 is saved, which means
    // the key exists from the next start on.
    if (store.HasKey(key)) {
        DebugManager::SetIsAdvancedLoggingEnabled(store.GetInt(key) == 1);
    } else {
        DebugManager::SetIsAdvancedLoggingEnabled(false);
        store.SetInt(key, 0);
        store.Save();
    }
    // The line is written after the setting has been applied, so it shows the state that the rest
    // of the run starts with.
    Runtime::PlatformLog::Info(std::string("Debug Manager : Enabled -> ") + (DebugManager::IsDebug() ? "True" : "False") +
                               " - Advanced -> " + (DebugManager::IsAdvancedLoggingEnabled() ? "True" : "False"));
    co_return;
}

}  // namespace Tarnwick::SceneManagement::Loading::Steps
