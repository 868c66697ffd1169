/*
 * Takes the launch scene to a running game. Awake starts Load, which lays out the start-up steps
 * in CreateSequence, runs them, wires up what needs the finished services, and reaches the game
 * scene through FinishLaunch. The service container is the shared state: steps fill it and later
 * factories look services up in it, so step order is an order of dependency. An error while the
 * sequence runs is logged and the launch goes on, but a sequence that cannot be built, a missing
 * scene service or a failed scene load ends in Fail.
 */
#include "app/launch/LaunchInitializationController.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/launch/ActionFronts.h"
#include "app/launch/LaunchSteps.h"
#include "app/launch/StartupErrorScreen.h"
#include "content/IFtueService.h"
#include "content/ftue/FtueService.h"
#include "content/SpadesActionLibrary.h"
#include "content/SpadesConditionLibrary.h"
#include "content/UiPopupDispatcher.h"
#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealGameLifecycleController.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "dailydeal/RemoteConfigDailyDealValues.h"
#include "devtools/DebugLogCatcher.h"
#include "engine/ai/AiProfilesProvider.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/scripted/OnTheRailsManager.h"
#include "engine/tracking/SpadesCardTracker.h"
#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/platform/SessionManager.h"
#include "foundation/scenes/LoadingScreenObject.h"
#include "foundation/scenes/LoadingScreenService.h"
#include "foundation/scenes/SceneManagementService.h"
#include "foundation/startup/LoadingPerformanceReporter.h"
#include "foundation/startup/LoadingSequenceBuilder.h"
#include "foundation/startup/LoadingService.h"
#include "foundation/startup/MainThreadLoadingStep.h"
#include "foundation/startup/steps/ServiceSteps.h"
#include "meta/ILocalNotificationScheduler.h"
#include "meta/cosmetics/AvatarManager.h"
#include "meta/cosmetics/CardAestheticsManager.h"
#include "meta/cosmetics/TableAestheticsManager.h"
#include "meta/league/LeaguePromotionLifecycleController.h"
#include "meta/league/OfflineLeague.h"
#include "meta/league/OfflineLeagueBotAestheticsProvider.h"
#include "meta/league/OfflineLeagueNotificationsController.h"
#include "meta/league/OfflineLeaguePrefsStorage.h"
#include "meta/league/RemoteConfigLeagueValues.h"
#include "meta/replay/ReplayRoundService.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/data/GameData.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/objectives/RewardedEventsManager.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryPrefsStorage.h"
#include "rules/values/Statistics.h"
#include "rules/values/StatisticsStoragePrefs.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/platform/PlatformLog.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdManagerInstaller.h"
#include "services/ads/RvRewardsService.h"
#include "services/analytics/AnalyticEventsManager.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/PrefsAnalyticEventsStorage.h"
#include "services/analytics/SocialManager.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "services/analytics/TarnwickAnalyticsManager.h"
#include "services/cloud/OrrenvaleInitialize.h"
#include "services/cloud/OrrenvaleLogin.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "services/notifications/LocalReEngagementNotificationsController.h"
#include "services/notifications/PushNotificationsHelper.h"
#include "hud/announcements/AnnouncementPlayer.h"
#include "hud/powerups/PowerUpActionLibrary.h"
#include "table/cards/CardFactory.h"
#include "table/layout/LayersManager.h"
#include "content/tutorial/pointer/UIPointerManager.h"
#include "table/model/ActiveGameTimeTracker.h"
#include "table/model/UIHelper.h"
#include "table/popups/PopupCardSelectDisabler.h"
#include "ui/haptics/HapticsManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/themes/ThemeService.h"
#include "ui/transitions/UIElementsTransitionManager.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

using namespace Steps;
using LoadingSequence::LoadingSequenceBuilder;
using LoadingSequence::MainThreadLoadingStep;
using RemoteConfig = Dovrekant::Application::Configuration::RemoteConfigService;

// Serves both as the crash reporter's key for the launch state and as the name the sequence is
// built under.
constexpr const char* ControllerKey = "LaunchInitializationController";

// The league's reminders go through the notification helper, like every other local notification.
std::shared_ptr<ILocalNotificationScheduler> NotificationScheduler() {
    // A scheduler already in the container wins; the shared helper is only the fallback, made anew
    // on each call.
    if (auto registered = GameSystems::TryGet<ILocalNotificationScheduler>()) return registered;
    return std::make_shared<Spades::Managers::SharedPushNotificationsScheduler>();
}

// Looks the remote config up at the moment of the call, so it may only be called once that service
// is registered. Inside the sequence it is therefore called from factories, not while the steps
// are being listed.
std::shared_ptr<const IOfflineLeagueRemoteValues> LeagueRemoteValues() {
    return std::make_shared<RemoteConfigLeagueValues>(GameSystems::Get<RemoteConfig>());
}

std::shared_ptr<IDailyDealRemoteValues> DailyDealRemoteValues() {
    return std::make_shared<RemoteConfigDailyDealValues>(GameSystems::Get<RemoteConfig>());
}

// The shipped settings name hosts under ".invalid", which never resolve: a build that was not given its
// back end's address plays offline from the start.
bool NamesBackEnd(const OrrenvaleSDK::APIClient::CloudConnectionSettings& settings) {
    // An empty address counts as no address. One usable address is enough: with a real development
    // host and a shipped production host the result is true, and the login step is added.
    auto invalid = [](const std::string& url) { return url.empty() || url.find(".invalid/") != std::string::npos; };
    return !invalid(settings.baseUrlDev) || !invalid(settings.baseUrlProd);
}

// The table's side of a daily deal (its bid target, its judging, its way out) lives for the whole run.
// It starts after the sequence, once the player's statistics are loaded (they decide whether the
// calendar opens by itself), and before the game scene, whose loads tell it whether a deal is played.
void StartDailyDealLifecycle(ServiceLocatorContainer& container) {
    // The lifecycle needs the concrete service, not just its interface. If another implementation
    // is registered, the cast gives null and the check below treats the service as missing.
    auto dailyDeal = std::dynamic_pointer_cast<DailyDealService>(GameSystems::TryGet<IDailyDealService>());
    auto calendar = GameSystems::TryGet<ICalendarService>();
    auto statistics = GameSystems::TryGet<IStatistics>();
    auto debug = GameSystems::TryGet<IDebug>();
    // The remote config is tested here too, because DailyDealRemoteValues fetches it with Get
    // further down. The interstitial advertiser is not tested: it is optional and may be passed as
    // null.
    if (!dailyDeal || !calendar || !statistics || !debug || !GameSystems::TryGet<RemoteConfig>()) {
        Runtime::PlatformLog::Warning("[Loading] The daily deal's services are missing; no daily deal can be played");
        return;
    }
    auto controller = std::make_shared<DailyDealGameLifecycleController>(DailyDealGameLifecycleController::Services{
        debug, dailyDeal, calendar, statistics, DailyDealRemoteValues(), std::make_shared<Spades::AnnouncementPlayer>(),
        GameSystems::TryGet<IInterstitialAdvertiser>(), nullptr});
    // Started before it is registered, so whoever finds it in the container finds it running. The
    // container then holds the reference that outlives this function.
    controller->Start();
    container.AddService<DailyDealGameLifecycleController>(controller);
}

}  // namespace

// Nothing waits for the task or sees its result, which is why Load and FinishLaunch report a
// failed launch themselves through Fail.
void LaunchInitializationController::Awake() {
    // Bound to this component: it ends, without resuming, if the launch scene's object goes first.
    Load().Forget();
}

// The token reaches the running sequence and the wait for the ad manager, so both can end early
// once this object is gone.
void LaunchInitializationController::OnDestroy() { _destroyed.Cancel(); }

void LaunchInitializationController::LogLoading(std::string_view what) const {
    Runtime::PlatformLog::Info("[Loading] " + std::string(what) + ": " +
                               std::to_string(Runtime::FrameLoop::Current().GetTime().RealtimeSinceStartup()));
}

// Only lists the steps; none of them runs here. Anything that needs a service looks it up inside a
// lambda, since the container itself is created by one of these steps. When adding a step, place
// it after the ones that register what its factory asks for with Get: the league, for example, has
// to follow the game data, its storage, the conditions and the statistics.
std::shared_ptr<LoadingSequence::ILoadingSequence> LaunchInitializationController::CreateSequence() {
    LogLoading("CreateSequence");
    const Fields& f = _fields;
    // May capture by reference because it is only called within this method, unlike the step
    // lambdas below, which run after it has returned and so hold copies.
    auto instantiate = [&](const std::string& templateId, std::string typeName) {
        return std::make_shared<InstantiateTemplate>(f.templates, templateId, std::move(typeName));
    };
    auto installer = f.adManagerInstaller;
    // The installer is copied now, but the container is looked up when the step runs, because at
    // this point the sequence has not created it. A missing one is thrown as an error from the
    // step rather than dereferenced.
    auto installAds = std::make_shared<MainThreadLoadingStep>([installer]() -> Runtime::Task<> {
        auto container = ServiceLocatorContainer::GetActiveContainer();
        if (!installer || !container) throw std::logic_error("the ad installer or the service container is missing");
        return installer->InstallServices(*container);
    });
    // Kept apart from the installation above so that it can be placed much later in the list,
    // after the remote config has been registered and initialized.
    auto injectAdsConfig = std::make_shared<MainThreadLoadingStep>([]() -> Runtime::Task<> {
        auto container = ServiceLocatorContainer::GetActiveContainer();
        if (!container) throw std::logic_error("no service container is installed");
        return Ads::AdManagerRemoteConfigInjection().InstallServices(*container);
    });
    // The cloud client may never come (a platform that does not answer): the wait gives up after a while.
    const double cloudWait = f.cloudClientWaitSeconds;
    // The start time sits behind a shared pointer so that every copy of the condition reads the
    // same clock, and a negative value means the wait has not begun. Counting starts at the first
    // check, not when the sequence is built: with a limit of 10 s and a first check at 3 s, the
    // wait gives up at 13 s.
    auto cloudWaitStart = std::make_shared<double>(-1.0);
    std::function<bool()> started = f.cloudClientStarted;
    // The fields may bring their own test for a started client; without one, the client counts as
    // started once the shared manager exists.
    if (!started) started = [] { return OrrenvaleSDK::OrrenvaleSDKManager::SharedManager() != nullptr; };
    auto cloudClientReady = [cloudWait, cloudWaitStart, started]() {
        // Tested before the clock, so a client that arrives right at the limit is still accepted
        // without a warning.
        if (started()) return true;
        // Unscaled time keeps the limit in real seconds even if the game's time scale is changed
        // or set to zero.
        const double now = Runtime::FrameLoop::Current().GetTime().UnscaledTime();
        if (*cloudWaitStart < 0) *cloudWaitStart = now;
        if (now - *cloudWaitStart < cloudWait) return false;
        Runtime::PlatformLog::Warning("[Loading] The cloud client did not start within " + std::to_string(cloudWait) +
                                      " s; the game goes on without it");
        // True here means "stop waiting", not "the client is there". Steps after the wait cannot
        // take the shared manager for granted.
        return true;
    };

    using namespace Tarnwick;
    using namespace Tarnwick::Spades;
    auto b = LoadingSequenceBuilder::Create();
    // 1-6
    b.AddParallel(std::make_shared<SetupLaunchScreen>(f.launchScene));
    b.AddSequential<CreateServiceLocatorContainer>();
    b.AddParallel(std::make_shared<RegisterService<GameAsset::IGameAssetData>>(f.sceneObjectAssetData));
    b.AddParallel(std::make_shared<RegisterService<GameAsset::IAssetInstantiator>>(
        std::make_shared<GameAsset::AssetInstantiator>()));
    b.AddSequential<CreateAndRegisterServiceOf<ThemeSystem::ThemeService>>();
    b.AddSequential<InitializeThemeService>();
    b.AddSequential<CreateAndRegisterService<IDebug, DebugEngine>>();
    // 7-9: the cloud client.
    auto cloud = std::make_shared<OrrenvaleInitialize>(f.cloudConnection);
    // Set before the step joins the sequence, so the callback is in place whenever the client
    // starts.
    cloud->SetOnClientStarted(&StartAnalyticsAround);
    b.AddParallel(cloud);
    // The client's step is added as parallel so that this wait can run beside it and cut it short.
    // The text only names the condition; the wait also ends when the time limit has passed.
    b.WaitUntil(cloudClientReady, "OrrenvaleSDKManager.SharedManager != null");
    // A build that names no back end has nobody to log in to: it plays offline from the start.
    if (NamesBackEnd(f.cloudConnection))
        b.AddSequential<OrrenvaleLogin>();
    else
        b.AddSequential(std::make_shared<PendingServiceStep>("OrrenvaleLogin", "no back end is configured; the game plays offline"));
    // 10-12
    b.AddSequential<CreateAndRegisterServiceOf<RemoteConfig>>();
    // Given the same answer that chose between login and offline play above, so the two steps
    // agree on whether there is a back end.
    b.AddParallel(std::make_shared<InitializeRemoteConfigService>(NamesBackEnd(f.cloudConnection)));
    b.AddParallel(instantiate(f.audioSystemTemplate, "AudioSystem"));
    b.AddParallel(instantiate(f.localizationManagerTemplate, "LocalizationManager"));
    b.AddDelayFrames(1);
    // 13-14
    b.AddParallel(installAds);
    b.AddParallel<CreateEngineComponentService<PopupManager>>();
    b.AddParallel<InitializeCardParametersCache>();
    b.AddDelayFrames(1);
    // 15-16
    b.AddParallel<CreateEngineComponentService<PopupCardSelectDisabler>>();
    // The loading screen belongs to the scene, so the shared pointer gets a deleter that does
    // nothing; a normal one would delete an object it does not own. The registration does not keep
    // the screen alive either.
    b.AddParallel(std::make_shared<RegisterService<LoadingScreenObject>>(
        std::shared_ptr<LoadingScreenObject>(f.loadingScreen, [](LoadingScreenObject*) {})));
    b.AddParallel(instantiate(f.loadingWidgetManagerTemplate, "LoadingWidgetManager"));
    b.AddParallel<CreateAndRegisterServiceMainThreadOf<Dovrekant::DebugTools::DebugLogCatcher>>();
    b.AddParallel<CreateAndRegisterService<IActionLibrary, SpadesActionLibrary>>();
    b.AddParallel<CreateAndRegisterService<ILoadingScreenService, LoadingScreenService>>();
    b.AddParallel<CreateAndRegisterService<IGameData, GameData>>();
    b.AddParallel<CreateAndRegisterService<IValueFetcher, ValueFetcher>>();
    b.AddDelayFrames(1);
    // 17-20
    b.AddParallel<CreateAndRegisterService<Conditions::IConditionLibrary, Conditions::SpadesConditionLibrary>>();
    b.AddParallel<CreateAndRegisterService<IAnalyticEventsStorage, PrefsAnalyticEventsStorage>>();
    b.AddParallel<CreateAndRegisterService<IInventoryStorage, InventoryPrefsStorage>>();
    b.AddParallel<CreateAndRegisterService<IObjectiveStorage, EngineObjectiveStorage>>();
    b.AddParallel<CreateAndRegisterService<IStatisticsStorage, StatisticsStoragePrefs>>();
    b.AddParallel<CreateAndRegisterService<IOfflineLeagueStorage, OfflineLeaguePrefsStorage>>();
    // The provider takes the game data service in its constructor, so it is made by a factory that
    // runs after that service's step in the group above.
    b.AddParallel(std::make_shared<CreateAndRegisterServiceWith<IOfflineLeagueBotAestheticsProvider, OfflineLeagueBotAestheticsProvider>>(
        [] { return std::make_shared<OfflineLeagueBotAestheticsProvider>(GameSystems::Get<IGameData>()); }));
    b.AddParallel<CreateAndRegisterService<IDailyDealStorage, DailyDealPrefsStorage>>();
    b.AddParallel<CreateAndRegisterServiceMainThread<ICalendarStampDataStorage, CalendarStampDataStorage>>();
    // Sequential, unlike the storages before it, because the next step initializes this very
    // storage and has to find it registered.
    b.AddSequential<CreateAndRegisterServiceMainThread<IDailyDealPlayerHandStorage, DailyDealPlayerHandStorage>>();
    b.AddSequential<InitializeDailyDealHandStorage>();
    b.AddDelayFrames(1);
    // 21-28
    b.AddSequential<CreateAndRegisterService<IConditionSystem, ConditionSystem>>();
    b.AddSequential<CreateAndRegisterService<IObjectiveSystem, ObjectiveSystem>>();
    b.AddSequential<CreateAndRegisterService<IInventory, Inventory>>();
    b.AddSequential<CreateAndRegisterService<IStatistics, Statistics>>();
    b.AddSequential<CreateAndRegisterService<IDataDrivenProcessor, DataDrivenProcessor>>();
    b.AddSequential<CreateAndRegisterService<IAnalyticEventsManager, AnalyticEventsManager>>();
    // Its constructor takes services from three earlier groups, among them the storage and bot
    // looks registered as parallel steps before the last frame delay. Moving this step above any
    // of them would make Get run too early.
    b.AddSequential(std::make_shared<CreateAndRegisterServiceWith<IOfflineLeague, OfflineLeague>>([] {
        return std::make_shared<OfflineLeague>(OfflineLeague::Services{
            GameSystems::Get<IGameData>(), GameSystems::Get<IValueFetcher>(), GameSystems::Get<IOfflineLeagueStorage>(),
            GameSystems::Get<IDebug>(), GameSystems::Get<IConditionSystem>(), GameSystems::Get<IStatistics>(),
            GameSystems::Get<IOfflineLeagueBotAestheticsProvider>(), LeagueRemoteValues()});
    }));
    b.AddSequential<CreateAndRegisterService<Ads::RvRewardsService, Ads::RvRewardsService>>();
    // 29-35
    b.AddSequential<InitializeNotificationManager>();
    b.AddSequential<CreateAndRegisterServiceOf<DailyGoalsAnalyticsStrategy>>();
    b.AddParallel<InitializeDailyGoalsAnalyticsStrategy>();
    b.AddParallel<CreateAndRegisterService<PowerUpActionLibrary, PowerUpActionLibrary>>();
    // Comes before the daily deal service, which takes the calendar in its own constructor.
    b.AddSequential(std::make_shared<CreateAndRegisterServiceWith<ICalendarService, CalendarService>>([] {
        return std::make_shared<CalendarService>(GameSystems::Get<IDebug>(), GameSystems::Get<IStatistics>(),
                                                 DailyDealRemoteValues());
    }));
    // The third template argument makes this a main thread step, unlike the calendar's step before
    // it. Keep it when changing the factory.
    b.AddSequential(std::make_shared<CreateAndRegisterServiceWith<IDailyDealService, DailyDealService,
                                                                  LoadingSequence::MainThreadLoadingStepBase>>([] {
        return std::make_shared<DailyDealService>(DailyDealService::Services{
            GameSystems::Get<IDebug>(), GameSystems::Get<IStatistics>(), GameSystems::Get<IDailyDealStorage>(),
            GameSystems::Get<IDailyDealPlayerHandStorage>(), GameSystems::Get<ICalendarStampDataStorage>(),
            GameSystems::Get<ICalendarService>(), DailyDealRemoteValues(), GameSystems::Get<IGameData>(),
            GameSystems::Get<IDataDrivenProcessor>()});
    }));
    b.AddSequential<CreateAndRegisterService<IFtueService, FtueService>>();
    // Asks for the league and the statistics, so it has to stay behind both of their steps.
    b.AddSequential(std::make_shared<CreateAndRegisterServiceWith<IReplayRoundService, ReplayRoundService>>([] {
        return std::make_shared<ReplayRoundService>(GameSystems::Get<IDebug>(), LeagueRemoteValues(),
                                                    GameSystems::Get<IOfflineLeague>(), GameSystems::Get<IStatistics>());
    }));
    // 36-46
    b.AddSequential(injectAdsConfig);
    b.AddSequential<CreateAndRegisterServiceOf<SceneManagementService>>();
    b.AddSequential<CreateEngineComponentService<SessionManager>>();
    b.AddSequential<CreateEngineComponentService<EngineAnalyticsManager>>();
    b.AddSequential<InitializeEngineServices>();
    b.AddParallel<CreateEngineComponentService<MetricsManager>>();
    b.AddDelayFrames(1);
    b.AddParallel<CreateEngineComponentService<TarnwickAnalyticsManager>>();
    b.AddDelayFrames(1);
    b.AddParallel<CreateEngineComponentService<Dovrekant::SocialManager>>();
    b.AddDelayFrames(1);
    // 47-54
    b.AddParallel<CreateEngineComponentService<CardFactory>>();
    b.AddParallel<CreateEngineComponentService<UIElementsTransitionManager>>();
    b.AddDelayFrames(1);
    b.AddParallel<CreateEngineComponentService<UIHelper>>();
    b.AddParallel<CreateEngineComponentService<Managers::PushNotificationsHelper>>();
    b.AddParallel<CreateEngineComponentService<HapticsManager>>();
    b.AddDelayFrames(1);
    b.AddParallel<CreateEngineComponentService<LayersManager>>();
    // The tutorial's dim and pointing hands, kept across scene loads, under both faces the table asks for.
    b.AddParallel(std::make_shared<CreateEngineServiceWith<IUIPointerManager>>([] {
        // The object made by Create is not owned by this pointer, hence the empty deleter. Every
        // pointer later cast from it shares that deleter.
        return std::shared_ptr<IUIPointerManager>(&UIPointerManager::Create(), [](IUIPointerManager*) {});
    }));
    // Start is called inside the factory, so the controller is already running when it is handed
    // over for registration.
    b.AddParallel(std::make_shared<CreateEngineServiceWith<LeaguePromotionLifecycleController>>([] {
        auto controller = std::make_shared<LeaguePromotionLifecycleController>(
            GameSystems::Get<IOfflineLeague>(), LeagueRemoteValues(),
            GameSystems::Get<IDebug>(), LeaguePromotionLifecycleController::PopupManagerPresenter());
        controller->Start();
        return controller;
    }));
    // Registers the pointer manager a second time, as a highlighter; both services are one object.
    // It is sequential because it looks up the service that the parallel step above registers. If
    // the manager did not implement the second interface, the cast would yield null.
    b.AddSequential(std::make_shared<CreateEngineServiceWith<IObjectHighlighter>>(
        [] { return std::dynamic_pointer_cast<IObjectHighlighter>(GameSystems::Get<IUIPointerManager>()); }));
    b.AddDelayFrames(1);
    b.AddParallel(instantiate(f.attributionManagerTemplate, "AttributionManager"));
    b.AddParallel(instantiate(f.framerateTargetManagerTemplate, "FramerateTargetManager"));
    b.AddDelayFrames(1);
    // 55-58
    b.AddParallel<CreateAndRegisterService<IAvatarManager, AvatarManager>>();
    b.AddParallel<CreateAndRegisterService<ICardAestheticsManager, CardAestheticsManager>>();
    b.AddParallel<CreateAndRegisterService<ITableAestheticsManager, TableAestheticsManager>>();
    b.AddParallel<CreateAndRegisterService<ICardTracker, SpadesCardTracker>>();
    b.AddParallel<CreateAndRegisterService<IEventActionManager, EventActionManager>>();
    b.AddParallel<CreateAndRegisterService<IRewardedEventsManager, RewardedEventsManager>>();
    b.AddParallel<CreateAndRegisterService<IOnTheRailsManager, OnTheRailsManager>>();
    b.AddParallel<CreateAndRegisterService<UiPopupDispatcher, UiPopupDispatcher>>();
    // The tracker is registered as one of the parallel steps above, so its initialization is
    // sequential and comes after them.
    b.AddSequential<InitializeSpadesCardTracker>();
    b.AddSequential<InitializeExtraObjectiveProviders>();
    b.AddDelayFrames(1);
    // 59-65: the game's data, then the player's.
    b.AddSequential<LoadGameData>();
    b.AddDelayFrames(1);
    b.AddParallel<LoadObjectives>();
    b.AddParallel<LoadInventory>();
    b.AddDelayFrames(1);
    b.AddParallel<LoadStatistics>();
    b.AddParallel<LoadAnalyticsHistory>();
    // The league was built on the statistics service, so its load is placed behind this wait
    // instead of beside the statistics' own load.
    b.WaitForCompletion();
    b.AddParallel<LoadOfflineLeague>();
    b.AddParallel<InitializeAestheticsManagers>();
    b.AddParallel<PreloadAssetbankLoadingStep>();
    b.AddDelayFrames(1);
    // 66
    b.AddParallel<CreateEngineComponentService<LocalReEngagementNotifications::LocalReEngagementNotificationsController>>();
    b.AddParallel<CreateAndRegisterServiceOf<AiProfilesProvider>>();
    // Hooked up to the frame loop before it is registered. The loop is looked up when the factory
    // runs, not when the sequence is listed.
    b.AddParallel(std::make_shared<CreateEngineServiceWith<OfflineLeagueNotificationsController>>([] {
        auto controller = std::make_shared<OfflineLeagueNotificationsController>(
            GameSystems::Get<IOfflineLeague>(), GameSystems::Get<IGameData>(), GameSystems::Get<IDataDrivenProcessor>(),
            LeagueRemoteValues(), GameSystems::Get<IDebug>(),
            NotificationScheduler());
        controller->ListenForBackground(Runtime::FrameLoop::Current());
        return controller;
    }));
    return b.Build(ControllerKey);
}

Runtime::Task<> LaunchInitializationController::Load() {
    // The value stays "start" until the sequence has ended, so a crash report tells whether the
    // crash came before or after that point. A cancelled run or a failed preparation never changes
    // it to "finish".
    Runtime::CrashReporter::SetCustomKey(ControllerKey, "start");
    LoadingSequence::LoadingService::SetCallbackHandler(std::make_shared<LoadingSequence::LoadingPerformanceReporter>());
    // Events the lower folders post reach the analytics front from the first step on.
    Analytics::TarnwickAnalytics::ConnectEventSink();
    Analytics::TarnwickAnalytics::SetGameTimeSource([] { return Spades::ActiveGameTimeTracker::GetTotalGameTime(); });
    // The computer players' profiles are loaded with the shipped tables.
    SpadesAIDataContainer::RegisterShippedTable();
    LogLoading("Create Sequence");
    std::shared_ptr<LoadingSequence::ILoadingSequence> sequence;
    try {
        // An error here means there is no list of steps to run, so nothing can be salvaged and the
        // launch ends in Fail. Errors from the steps themselves are treated more mildly below.
        sequence = CreateSequence();
        _sequence = sequence;
    } catch (const std::exception& e) {
        Fail(std::string("the start-up could not be prepared: ") + e.what());
        co_return;
    }
    LogLoading("Run Sequence");
    bool cancelled = false;
    try {
        auto run = LoadingSequence::LoadingService::RunSequence(sequence, _destroyed.Token());
        co_await run;
    } catch (const Runtime::OperationCanceledError&) {
        // Cancelling is not a failure: it is noted apart from other errors so that no error is
        // logged and no error screen appears.
        cancelled = true;
    } catch (const std::exception& e) {
        // The launch deliberately carries on with whatever services were registered before the
        // error. Code after this point therefore has to use TryGet or test for null instead of
        // assuming a complete container.
        Runtime::PlatformLog::Error(std::string("[Loading] The start-up sequence ended early: ") + e.what());
    }
    // Cancelled means this component is being destroyed, so nothing below may run: it would
    // register services and load a scene for a launch that is over.
    if (cancelled) co_return;
    Runtime::CrashReporter::SetCustomKey(ControllerKey, "finish");
    // There is no container if the sequence ended before creating one. The adapters are registered
    // only now because they choose by what is installed, such as the ad manager.
    if (auto container = ServiceLocatorContainer::GetActiveContainer()) {
        RegisterActionFronts(*container);
        StartDailyDealLifecycle(*container);
    }
    // Reminders wait for the analytics rows that describe them.
    if (auto* notifications = Spades::Managers::PushNotificationsHelper::Instance())
        notifications->SetAnalyticsRowsReady(&AnalyticEventsManager::IsReady);
    auto finish = FinishLaunch();
    co_await finish;
}

// Returns normally whether the manager is missing, ready or late, so adverts cannot hold up the
// game for good. Cancelling the token is the way out that FinishLaunch passes on as an exception.
Runtime::Task<> LaunchInitializationController::WaitForAdManager() {
    std::shared_ptr<Ads::AdManager> ads;
    if (!GameSystems::TryGet(ads)) {
        Runtime::PlatformLog::Warning("[Loading] No ad manager was registered; the game goes on without adverts");
        co_return;
    }
    // The default holds unless the remote config is registered and ready; only then is its
    // variable read, with the same default behind it.
    double limit = DefaultAdManagerWaitSeconds;
    std::shared_ptr<RemoteConfig> remote;
    if (GameSystems::TryGet(remote) && remote->IsReady())
        limit = remote->GetVariable<double>(AdManagerWaitVariable, DefaultAdManagerWaitSeconds);
    const double start = Runtime::FrameLoop::Current().GetTime().UnscaledTime();
    // The manager is captured by value and so kept alive while waiting. With a start at 12 s and a
    // limit of 8 s, the condition turns true at 20 s even if the manager never becomes ready.
    std::function<bool()> readyOrLate = [ads, start, limit]() {
        return ads->IsReady() || Runtime::FrameLoop::Current().GetTime().UnscaledTime() - start >= limit;
    };
    auto wait = Runtime::WaitUntil(std::move(readyOrLate), _destroyed.Token());
    co_await wait;
    // The wait ends for either reason, so readiness is asked again to tell a late manager from a
    // ready one.
    if (!ads->IsReady())
        Runtime::PlatformLog::Warning("[Loading] The ad manager was not ready within " + std::to_string(limit) +
                                      " s; the game goes on and adverts start when they can");
}

Runtime::Task<> LaunchInitializationController::FinishLaunch() {
    std::string failure;
    try {
        LogLoading("Waiting for AdManager");
        auto ads = WaitForAdManager();
        co_await ads;
        // Posted within the try block, so an exception coming out of the post is also caught as a
        // failure, and the notification is then posted once more below.
        NotificationManager::Post(std::string(LoadingCompletedNotification));
    } catch (const Runtime::OperationCanceledError&) {
        // Passed on, so that a cancelled launch neither posts the notification nor goes on to the
        // game scene. Load does not catch it either and ends with it.
        throw;
    } catch (const std::exception& e) {
        // Kept as text beyond the handler because it is used twice: in the log, and in the reason
        // given if the scene service turns out to be missing too.
        failure = e.what();
    }
    if (!failure.empty()) {
        // Whatever went wrong after the sequence, the player is better served by the game than by a
        // loading bar that never ends.
        Runtime::PlatformLog::Error("[Loading] The start-up failed after its sequence: " + failure);
        NotificationManager::Post(std::string(LoadingCompletedNotification));
    }
    std::shared_ptr<SceneManagementService> scenes;
    // Can be missing when the sequence ended before the step that registers it. Without it there
    // is no way to the game scene, so this is a real failure and not just a warning.
    if (!GameSystems::TryGet(scenes)) {
        Fail("the scene service was not created" + (failure.empty() ? std::string() : " (" + failure + ")"));
        co_return;
    }
    LogLoading("Game Scene");
    std::string sceneFailure;
    try {
        auto reload = scenes->ReloadGame();
        co_await reload;
    } catch (const std::exception& e) {
        sceneFailure = e.what();
    }
    if (!sceneFailure.empty()) {
        Fail("the game scene could not be loaded: " + sceneFailure);
        co_return;
    }
    // Reached only when the game scene has loaded. Fail sets this flag as well, so a successful
    // launch is one that is finished and not failed.
    _finished = true;
    LogLoading("Complete");
}

// The common end of a launch that cannot go on. Callers return right after it, since it only
// records and shows the failure and does not stop them.
void LaunchInitializationController::Fail(const std::string& reason) {
    Runtime::PlatformLog::Error("[Loading] The game cannot start: " + reason);
    // Both flags are set before the handler is called, so a handler that looks at them sees the
    // final state.
    _failed = true;
    _finished = true;
    // Hidden first so that the loading screen does not stay up with the error.
    if (_fields.loadingScreen) _fields.loadingScreen->GetGameObject().SetActive(false);
    // A handler replaces the built-in error screen; the two are never both used.
    if (_onFailure)
        _onFailure(reason);
    else
        StartupErrorScreen::Show(reason);
}

}  // namespace Tarnwick::SceneManagement::Loading
