#include "app/launch/LaunchScenes.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "foundation/assets/GameAssetDataHolder.h"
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
#include "table/TableTemplates.h"
#include "table/bidding/BiddingTemplates.h"
#include "ui/audio/AudioTemplates.h"
#include "ui/gradients/GradientFill.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/templates/UiFrameworkTemplates.h"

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
void BuildGameScene(Runtime::Scene&) {
    auto& root = Runtime::GameObject::Create("GameTable");
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetSortingLayerName("Table");
    auto& scaler = root.AddComponent<Runtime::CanvasScaler>();
    scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    auto& felt = Runtime::GameObject::Create("Felt", &root);
    felt.GetTransform().StretchToParent();
    auto& gradient = felt.AddComponent<GradientFill>();
    gradient.SetType(GradientFill::GradientType::Radial);
    gradient.SetColor(Runtime::Color::FromRgba8(0x23, 0x7A, 0x4B));     // the lit centre
    gradient.SetEndColor(Runtime::Color::FromRgba8(0x0F, 0x3D, 0x25));  // the darker rim
    gradient.SetRaycastTarget(false);
}

void BuildLaunchScene(Runtime::Scene&, const LaunchScenes::Settings& settings) {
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
