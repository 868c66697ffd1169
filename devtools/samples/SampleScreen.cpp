#include "devtools/samples/SampleScreen.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/scenes/SceneManagementService.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Object.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Sample {

namespace {

namespace Palette = Spades::UiPalette;

constexpr Runtime::Color Backdrop = Runtime::Color::FromRgba8(0x1B, 0x24, 0x28);

// A scene load of the scene service still ending (it waits out a frame after the scene is up).
bool SceneLoadUnderWay() {
    auto scenes = GameSystems::TryGet<SceneManagement::SceneManagementService>();
    return scenes && scenes->IsLoadingScene();
}

Runtime::Task<> Relaunch() {
    // The load that brought the sample in belongs to the scene service, which goes with the services: it
    // ends first (a tap on the way back in the sample's first frame would otherwise free it mid-load).
    for (int frame = 0; frame < 600 && SceneLoadUnderWay(); ++frame) {
        auto next = Runtime::NextFrame();
        co_await next;
    }
    // Everything the sample wrote is on disk before the services that wrote it go.
    PrefsManager::Commit();
    auto& scenes = Runtime::SceneManager::Current();
    for (Runtime::Scene* scene : scenes.LoadedScenes()) scenes.UnloadScene(*scene);
    for (Runtime::GameObject* root : scenes.DontDestroyOnLoadScene().RootGameObjects()) Runtime::Destroy(*root);
    GameSystems::SetContainer(nullptr);
    // The destroyed objects are removed at the end of this frame; the new launch starts on the next, so
    // that no old object's last callbacks meet the new services.
    auto removed = Runtime::NextFrame();
    co_await removed;
    // The launch builds on the state of a fresh process; a debug mode switched on by hand stays on.
    const bool forcedDebug = DebugManager::ForceDebug();
    ProcessState::ResetForRelaunch();
    DebugManager::SetForceDebug(forcedDebug);
    // The launch files the asset catalogue's locations afresh: a new asset system with the same
    // templates, so that no location is declared twice.
    auto assets = std::make_shared<Runtime::AssetSystem>();
    assets->Templates() = Runtime::AssetSystem::Current().Templates();
    Runtime::AssetSystem::Install(std::move(assets));
    Runtime::PlatformLog::Info("[Samples] Leaving the sample scene: the launch runs again");
    Runtime::SceneManager::Current().LoadScene(SampleSceneExit::LaunchSceneBuildIndex);
}

}  // namespace

void SampleSceneExit::RunTheLaunchAgain() {
    // Not bound to the scene that asks: that scene is among what goes.
    Runtime::FrameLoop::PostToMainThread([] {
        try {
            Relaunch().Forget();
        } catch (const std::exception& e) {
            Runtime::PlatformLog::Error(std::string("[Samples] The launch could not run again: ") + e.what());
        }
    });
}

namespace SampleParts {

Runtime::Text& Text(Runtime::GameObject& object, float size, Runtime::Color color, bool bold) {
    auto& text = Spades::TemplateParts::Label(object, size, bold, color);
    text.SetAlignment(Runtime::TextAlignment::TopLeft);
    text.SetWordWrapping(true);
    return text;
}

Runtime::Button& Button(Runtime::GameObject& parent, const std::string& name, const std::string& caption,
                        Runtime::Color color, float width, float height) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta({width, height});
    Spades::TemplateParts::Rounded(object, Palette::ButtonRadius, color);
    auto& button = object.AddComponent<Runtime::Button>();
    auto& label = Runtime::GameObject::Create("Text", &object);
    label.GetTransform().StretchToParent();
    auto& text = Spades::TemplateParts::FittedLabel(label, Palette::BodySize, 24, true, Palette::TextDark, true);
    text.SetText(caption);
    return button;
}

}  // namespace SampleParts

SampleScreen SampleScreen::Build(const std::string& title) {
    SampleScreen screen;
    auto& root = Runtime::GameObject::Create("SampleScreen");
    root.AddComponent<Runtime::Canvas>();
    Spades::ScreenFit::AddScaler(root);
    screen.root = &root;

    auto& backdrop = Runtime::GameObject::Create("Backdrop", &root);
    backdrop.GetTransform().StretchToParent();
    backdrop.AddComponent<Runtime::Image>().SetColor(Backdrop);

    auto& bar = Runtime::GameObject::Create("TitleBar", &root);
    bar.GetTransform().SetAnchors({0, 1}, {1, 1});
    bar.GetTransform().SetPivot({0.5f, 1});
    bar.GetTransform().SetSizeDelta({0, TitleBarHeight});
    bar.AddComponent<Runtime::Image>().SetColor(Palette::PanelDark);
    auto& titleObject = Runtime::GameObject::Create("Title", &bar);
    titleObject.GetTransform().StretchToParent();
    titleObject.GetTransform().SetOffsetMin({40, 0});
    titleObject.GetTransform().SetOffsetMax({-440, 0});
    auto& titleText = Spades::TemplateParts::FittedLabel(titleObject, Palette::TitleSize, 40, true, Palette::TextLight);
    titleText.SetAlignment(Runtime::TextAlignment::Left);
    titleText.SetText(title);

    auto& back = SampleParts::Button(bar, "ButtonBack", BackCaption, Palette::Accent, 380, 100);
    back.GetTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    back.GetTransform().SetPivot({1, 0.5f});
    back.GetTransform().SetAnchoredPosition({-24, 0});
    back.OnClick().Subscribe(back.DestroyCancellationToken(), [] { SampleSceneExit::RunTheLaunchAgain(); });
    screen.backButton = &back;

    auto& content = Runtime::GameObject::Create("Content", &root);
    content.GetTransform().StretchToParent();
    content.GetTransform().SetOffsetMax({0, -TitleBarHeight});
    screen.content = &content;
    return screen;
}

}  // namespace Tarnwick::Sample
