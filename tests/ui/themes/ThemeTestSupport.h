/*
 * Builds small style objects and a ready world of services, so that a theme test can file styles,
 * start the theme service and wake themed components against them. The order matters: the world's
 * constructor wires one database into the theme system, the test adds themes and files objects
 * under identifiers, StartService hands the system to the service, and only then does Make wake
 * components that look their styles up. Style lookups and sprite comparisons both rest on shared
 * objects, which is why identifiers come from Named and sprites from Shape.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"
#include "ui/themes/ThemeSystemSO.h"

namespace ThemeTest {

namespace Theme = Tarnwick::ThemeSystem;

inline std::shared_ptr<Theme::ThemeColorSO> ColorObject(Runtime::Color color) {
    auto object = std::make_shared<Theme::ThemeColorSO>();
    object->color = color;
    return object;
}

inline std::shared_ptr<Theme::ThemeImageSO> ImageObject(Theme::ImageType type, Theme::ThemeSpritePtr sprite,
                                                        Runtime::Color color) {
    auto object = std::make_shared<Theme::ThemeImageSO>();
    object->imageType = type;
    object->sprite = std::move(sprite);
    object->color = ColorObject(color);
    return object;
}

inline std::shared_ptr<Theme::ThemeFontSO> FontObject(Theme::ThemeFontPtr font, Runtime::Color color) {
    auto object = std::make_shared<Theme::ThemeFontSO>();
    object->font = std::move(font);
    object->fontColorType = Theme::FontColorType::Solid;
    object->fontColorSolid = ColorObject(color);
    return object;
}

// One sprite per shape for the whole test program, so that tests can compare what an image shows.
inline Theme::ThemeSpritePtr Shape(std::string_view call) {
    // The transparent comparator lets find take the string_view as it is; a std::string is built
    // only when a new entry goes in. The map is static, so a sprite outlives the test that first
    // asked for it.
    static std::map<std::string, Theme::ThemeSpritePtr, std::less<>> made;
    auto found = made.find(call);
    if (found == made.end()) found = made.emplace(std::string(call), Theme::ThemeAssets::FindSprite(call)).first;
    return found->second;
}

// Services as the start-up leaves them (catalogue, instantiator, an initialised theme service) over a
// theme system of the test's own: one database "TestDB" with the themes the test adds, configured for
// "Sallowmere"; and a canvas to build under.
inline constexpr Runtime::Color Red{1, 0, 0, 1};
inline constexpr Runtime::Color Blue{0, 0, 1, 1};
inline constexpr Runtime::Color Green{0, 1, 0, 1};
inline constexpr Runtime::Color Grey{0.5f, 0.5f, 0.5f, 1};

// How many of the lines hold `text`.
inline int CountOf(const std::vector<std::string>& lines, const std::string& text) {
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class ThemeWorld : public UiTest::UiServicesWorld {
public:
    ThemeWorld() {
        InstallServices(R"({ "assetType": "ThemedObjectViewAssets", "assets": {
            "ThemedObject.Badge": { "key": "00000000-0000-4000-8000-000000000a01",
                                    "template": "ThemedObject.Badge" } } })",
                        "ThemedObjects.json");
        system->Templates().Register("ThemedObject.Badge", [](Runtime::GameObject& badge) {
            badge.GetTransform().SetSizeDelta({40, 40});
            badge.GetTransform().SetAnchors({0, 0}, {0, 0});
        });
        database->assetName = "TestDB";
        themeSystem->themesDBList.push_back(database);
        // These names have to agree: ThemeDB with the assetName set above, DefaultTheme with a
        // themeName that the test adds, and the config's own name with the one StartService
        // passes.
        themeSystem->projectConfigs.emplace_back("Sallowmere", R"({"ThemeDB": "TestDB", "DefaultTheme": "Light"})");
        auto& canvasObject = Runtime::GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        canvasObject.AddComponent<Runtime::CanvasScaler>();
        canvas = &canvasObject;
    }

    Theme::ThemePtr AddTheme(const std::string& name) {
        auto theme = std::make_shared<Theme::ThemeSO>();
        theme->themeName = name;
        // The two names differ on purpose, "Light" against "LightAsset", so a test can tell which
        // of them a log line prints.
        theme->assetName = name + "Asset";
        theme->fallbackFont = Theme::ThemeAssets::Bold();
        database->themesList.push_back(theme);
        return theme;
    }
    static void File(const Theme::ThemePtr& theme, std::string_view id, Theme::ThemeObjectPtr object) {
        theme->SetObject(Theme::ThemeIdentifierSO::Named(id), std::move(object));
    }

    // After the themes are filled in.
    void StartService() {
        // The service is initialised before it is registered, so whoever finds it in the services
        // finds it with a theme system.
        themeService->Initialize(themeSystem, "Sallowmere");
        services->AddService<Theme::ThemeService>(themeService);
    }

    // A component of T on a new object under the canvas, its fields set by `setup` before it wakes.
    template <class T, class Setup>
    T& Make(std::string_view id, Setup setup) {
        T* component = nullptr;
        {
            // Waking is held back until this block closes, so the component is already dressed
            // when Make returns. Setting fields after Make would be too late for the first
            // dressing.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& object = Runtime::GameObject::Create("Themed", canvas);
            component = &object.AddComponent<T>();
            // An empty id leaves the identifier alone, for views that carry identifiers of their
            // own. The field must still exist on T, since the check is made at run time.
            if (!id.empty()) component->themeObjectIdentifier = Theme::ThemeIdentifierSO::Named(id);
            setup(*component, object);
        }
        return *component;
    }

    template <class C>
    static C& Child(Runtime::GameObject& parent, const std::string& name) {
        return Runtime::GameObject::Create(name, &parent).AddComponent<C>();
    }

    Theme::ThemeSystemPtr themeSystem = std::make_shared<Theme::ThemeSystemSO>();
    Theme::ThemesDatabasePtr database = std::make_shared<Theme::ThemesDatabaseSO>();
    std::shared_ptr<Theme::ThemeService> themeService = std::make_shared<Theme::ThemeService>();
    // Not owned; points at the object made in the constructor, and Make parents every themed
    // object to it.
    Runtime::GameObject* canvas = nullptr;
};

}  // namespace ThemeTest
