#include "app/launch/LaunchScenes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/scenes/LoadingScreenView.h"
#include "foundation/startup/FramerateTargetManager.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "services/ads/AdManagerInstaller.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/FpsReporter.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "table/GameController.h"
#include "table/scene/GameTableScene.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/AnnouncementTemplates.h"
#include "hud/announcements/XPLevelUp.h"
#include "hud/effects/HudEffectTemplates.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/powerups/ChangeBidTemplates.h"
#include "hud/tracker/PreviouslyPlayedCardsButton.h"
#include "hud/results/ResultPopupTemplates.h"
#include "content/ftue/FtueTemplates.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "hud/widgets/TeamWidget.h"
#include "hud/winstreak/WinStreakTemplates.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/transitions/UITransitionSlide.h"
#include "table/TableTemplates.h"
#include "table/bidding/BiddingTemplates.h"
#include "ui/audio/AudioTemplates.h"
#include "ui/audio/MusicPlayer.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/gradients/GradientFill.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/screen/ScreenFit.h"
#include "ui/templates/UiFrameworkTemplates.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

constexpr const char* LocalizationManagerTemplate = "LocalizationManager";
constexpr const char* FramerateTargetManagerTemplate = "FramerateTargetManager";
constexpr const char* AttributionManagerTemplate = "AttributionManager";

// The tips are shown before the localization manager exists, so they are read from the string tables
// directly, in the language the player chose last time (or the default one).
std::vector<std::string> LocalizedTips(const std::vector<std::string>& keys) {
    auto& settings = Spades::LocalizationSettings::Current();
    settings.Initialize();
    if (!settings.SelectedLocale()) {
        const std::string stored =
            Runtime::KeyValueStore::Shared().GetString(Spades::LocalizationManager::prefsLocale);
        const auto* locale = settings.FindLocale(stored);
        if (!locale) locale = settings.FindLocale(Spades::LocalizationSettings::DefaultLocaleCode);
        if (locale) settings.SelectLocale(*locale);
    }
    std::vector<std::string> texts;
    for (const auto& key : keys)
        texts.push_back(settings.GetLocalizedString(Spades::LocalizationManager::defaultStringTable, key, {}));
    return texts;
}

// The table the game scene fills: a deep green felt with a soft darkening towards the edges.
// Each seat's avatar beside its hand: the player's left of the hand, the opponents' above their
// fans, the partner's right of the partner's fan.
constexpr std::array<Runtime::Vector2, 4> AvatarPlaces{{{-430, -600}, {-450, 460}, {390, 730}, {450, 460}}};

// The seat avatars and the two team panels around the table, each set on its own canvas layer, and
// the markers that point other screens at them.
void PlaceHud(const Spades::GameTableScene& table) {
    Runtime::SceneManager::AwakeDeferral deferral;
    const auto layer = [&table](const char* name, const char* sortingLayer) -> Runtime::GameObject& {
        auto& object = Runtime::GameObject::Create(name, table.hudLayer);
        object.GetTransform().StretchToParent();
        auto& canvas = object.AddComponent<Runtime::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName(sortingLayer);
        return object;
    };
    auto& avatars = layer("AvatarWidgets", "AvatarWidgets");
    auto& scores = layer("ScoreWidgets", "ScoreWidgets");
    // The played-cards tracker right of the player's hand, drawn over the cards.
    auto& topBar = layer("TableTopBar", "TableTopBar");
    auto& tracker = Runtime::GameObject::Create(Spades::HudEffectTemplates::PreviouslyPlayedCardsId, &topBar);
    tracker.GetTransform().SetAnchoredPosition({440, -600});
    Spades::ScreenFit::PinToEdge(tracker.GetTransform(), Spades::ScreenFit::Edge::Bottom);
    Spades::HudEffectTemplates::BuildPreviouslyPlayedCards(tracker);
    // The Super Spade button right of the table, between the right opponent's hand and tricks; it waits
    // off the right edge until the data rows show it.
    auto& superSpade = Runtime::GameObject::Create(Spades::PowerUpTemplates::SuperSpadeButtonId, &topBar);
    superSpade.GetTransform().SetAnchoredPosition({420, -235});
    Spades::PowerUpTemplates::BuildSuperSpadeButton(superSpade);
    // The Change Bid offer waits off screen over the cards until the last trick starts.
    auto& changeBid = Runtime::GameObject::Create(Spades::ChangeBidTemplates::WidgetId, &topBar);
    Spades::ChangeBidTemplates::BuildWidget(changeBid);
    // Where the total-score widget goes when the remote settings ask for it: under the team panels.
    auto& totalScore = Runtime::GameObject::Create("TotalScoreWidgetParent", &scores);
    totalScore.GetTransform().SetAnchoredPosition({0, 760});
    Spades::ScreenFit::PinToEdge(totalScore.GetTransform(), Spades::ScreenFit::Edge::Top);
    table.controller->totalScoreWidgetParent = totalScore;

    auto& announcements = layer("Announcements", "VFX");
    auto& manager = announcements.AddComponent<Spades::AnnouncementManager>();
    manager.SetAnnouncementParent(&announcements);
    manager.SetAnnouncementCanvas(announcements.GetComponent<Runtime::Canvas>());
    PositionMarkers::SetAnnouncementCanvasProvider([] {
        auto* current = Spades::AnnouncementManager::Instance();
        return current ? current->AnnouncementCanvas() : nullptr;
    });
    Spades::XPLevelUp::SetScoreBoardSlider([](bool slideIn) {
        if (auto* controller = Spades::GameController::instance()) controller->SlideScoreBoards(slideIn);
    });
    // Bid bubbles, emotes and hints, over the seats and the panels.
    auto& tooltips = layer("ToolTips", "EmojiToolTips");
    tooltips.AddComponent<Spades::ToolTipSystem>().toolTipsContainer = Runtime::Ref<Runtime::GameObject>(&tooltips);
    auto& markers = Runtime::GameObject::Create("PositionMarkers", table.hudLayer).AddComponent<PositionMarkers>();
    for (std::int32_t seat = 0; seat < Spades::GameController::SeatCount; ++seat) {
        auto& object = Runtime::GameObject::Create(Spades::HudWidgetTemplates::Seats()[static_cast<std::size_t>(seat)].templateId,
                                                   &avatars);
        object.GetTransform().SetAnchoredPosition(AvatarPlaces[static_cast<std::size_t>(seat)]);
        // The player's avatar keeps beside the hand at the bottom, the partner's at the top.
        if (seat == 0) Spades::ScreenFit::PinToEdge(object.GetTransform(), Spades::ScreenFit::Edge::Bottom);
        if (seat == 2) Spades::ScreenFit::PinToEdge(object.GetTransform(), Spades::ScreenFit::Edge::Top);
        auto& avatar = Spades::HudWidgetTemplates::BuildAvatarWidget(object, seat);
        table.controller->avatarWidgetBySeat[static_cast<std::size_t>(seat)] = avatar;
    }
    markers.playerAvatarRectTransform = &table.controller->avatarWidgetBySeat[0]->GetTransform();
    markers.leftOpponentAvatarRectTransform = &table.controller->avatarWidgetBySeat[1]->GetTransform();
    markers.partnerAvatarRectTransform = &table.controller->avatarWidgetBySeat[2]->GetTransform();
    markers.rightOpponentAvatarRectTransform = &table.controller->avatarWidgetBySeat[3]->GetTransform();
    for (const bool player : {true, false}) {
        auto& object = Runtime::GameObject::Create(player ? Spades::HudWidgetTemplates::PlayerTeamWidgetId
                                                          : Spades::HudWidgetTemplates::OpponentTeamWidgetId,
                                                   &scores);
        object.GetTransform().SetAnchoredPosition(Spades::HudWidgetTemplates::TeamWidgetPosition(player));
        Spades::ScreenFit::PinToEdge(object.GetTransform(), Spades::ScreenFit::Edge::Top);
        auto& widget = Spades::HudWidgetTemplates::BuildTeamWidget(object, player);
        // Between rounds the panels leave by the top of the screen.
        object.AddComponent<Spades::UITransitionSlide>().slideDirection = Spades::UITransitionSlide::SlideDirection::Up;
        (player ? table.controller->blueTeamScoreWidget : table.controller->redTeamScoreWidget) = widget;
        (player ? markers.playerTeamScoreRectTransform : markers.opponentTeamScoreRectTransform) = &widget.GetTransform();
    }
}

// One back key for the whole run, from the launch on: the table is loaded beside the launch scene and
// reloaded on its own, and two keys would each answer the same press. The launch starts before the
// remote configuration is registered, so the switch is read once that service exists and is ready.
void AddBackKey() {
    auto& object = Runtime::GameObject::Create("BackButtonController");
    Runtime::DontDestroyOnLoad(object);
    auto& backKey = object.AddComponent<Spades::BackButtonController>();
    backKey.SetRemoteSwitchSource([]() -> std::optional<bool> {
        using Dovrekant::Application::Configuration::RemoteConfigService;
        auto remote = GameSystems::TryGet<RemoteConfigService>();
        if (!remote || !remote->IsReady()) return std::nullopt;
        return remote->GetVariable<bool>(Spades::BackButtonController::RemoteSwitchName, false);
    });
}

void BuildGameScene(Runtime::Scene&) {
    auto& root = Runtime::GameObject::Create("GameTable");
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetSortingLayerName("Table");
    Spades::ScreenFit::AddScaler(root);
    auto& felt = Runtime::GameObject::Create("Felt", &root);
    felt.GetTransform().StretchToParent();
    auto& gradient = felt.AddComponent<GradientFill>();
    gradient.SetType(GradientFill::GradientType::Radial);
    gradient.SetColor(Runtime::Color::FromRgba8(0x23, 0x7A, 0x4B));     // the lit centre
    gradient.SetEndColor(Runtime::Color::FromRgba8(0x0F, 0x3D, 0x25));  // the darker rim
    gradient.SetRaycastTarget(false);

    // The table's music and the player's sound choices come on with the scene.
    Runtime::GameObject::Create("MusicPlayer").AddComponent<Spades::MusicPlayer>();
    const Spades::GameTableScene table = Spades::GameTableScene::Build(root);
    PlaceHud(table);
    table.controller->onGameSceneLoaded = [] {
        auto* reporter = Spades::FpsReporter::Instance();
        Analytics::TarnwickAnalytics::LogEvent("AfterGameSceneLoaded",
                                    MakeContext({{"fpsReport", reporter ? reporter->GetFpsReport() : std::string()}}));
    };
}

void BuildLaunchScene(Runtime::Scene&, const LaunchScenes::Settings& settings) {
    AddBackKey();
    LaunchScenes::CreateController(LaunchScenes::MakeFields(settings));
}

}  // namespace

LaunchInitializationController::Fields LaunchScenes::MakeFields(const Settings& settings) {
    auto& assets = Runtime::AssetSystem::Current();
    LaunchInitializationController::Fields fields;
    fields.sceneObjectAssetData = GameAsset::GameAssetDataHolder::LoadFromResources("GameAssets", assets);
    auto screen = LoadingScreenView::Build(LocalizedTips(TipKeys()), LocalizedTips(LaunchTipKeys()));
    fields.loadingScreen = screen.screen;
    fields.adManagerInstaller = std::make_shared<Ads::AdManagerInstaller>(settings.adProvider, settings.placeholderAdScreen);
    fields.templates = &assets.Templates();
    fields.attributionManagerTemplate = AttributionManagerTemplate;
    fields.audioSystemTemplate = std::string(Spades::AudioTemplates::AudioSystemId);
    fields.localizationManagerTemplate = LocalizationManagerTemplate;
    fields.loadingWidgetManagerTemplate = Spades::LoadingTemplates::LoadingWidgetId;
    fields.framerateTargetManagerTemplate = FramerateTargetManagerTemplate;
    fields.cloudClientWaitSeconds = settings.cloudClientWaitSeconds;
    fields.cloudConnection = settings.cloudConnection;
    return fields;
}

LaunchInitializationController& LaunchScenes::CreateController(LaunchInitializationController::Fields fields) {
    // Fields are set before the components wake up, as a scene's author would have set them.
    Runtime::SceneManager::AwakeDeferral deferral;
    Runtime::GameObject::Create("FpsReporter").AddComponent<Spades::FpsReporter>();
    auto& controller = Runtime::GameObject::Create("LaunchInitializationController").AddComponent<LaunchInitializationController>();
    controller.SetFields(std::move(fields));
    return controller;
}

std::vector<std::string> LaunchScenes::TipKeys() {
    return {"loadingTip_nil", "loadingTip_bags", "loadingTip_spades", "loadingTip_partner", "loadingTip_blindNil",
            "loadingTip_streak"};
}

std::vector<std::string> LaunchScenes::LaunchTipKeys() {
    return {"launchTip_welcomeBack", "launchTip_dailyDeal", "launchTip_league"};
}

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
    Spades::FtueTemplates::Register(registry);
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
    scenes.RegisterScene(LaunchSceneName,
                         [settings = std::move(settings)](Runtime::Scene& scene) { BuildLaunchScene(scene, settings); });
    scenes.RegisterScene(GameSceneName, BuildGameScene);
}

}  // namespace Tarnwick::SceneManagement::Loading
