/*
 * Sets up the scene that widget tests run in, on a manual clock instead of real time. WidgetWorld
 * registers templates and services, publishes a fake table model as the global IUIHelper instance,
 * then builds the canvas with its off-screen markers. Tests change the shared model, make widgets
 * through MakeTeam or MakeAvatar, and move time on with Seconds. The destructor takes the scene
 * down before it clears the global instance, so a world must outlive the use of its widgets.
 */
#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "hud/widgets/TeamWidget.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "table/IUIHelper.h"
#include "table/layout/OutsideScreenPositionsController.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/themes/ThemeService.h"
#include "tests/ui/themes/ShippedThemes.h"

namespace WidgetTests {

using namespace Tarnwick::Spades;

// The in-game model with the figures a test sets.
class FakeUIHelper final : public IUIHelper {
public:
    // The getters hand out whatever the public fields hold at the time of the call, so a test can
    // change the figures between frames.
    TeamData playerTeamData() const override { return player; }
    TeamData opponentTeamData() const override { return opponents; }
    Tarnwick::ContextPtr GameContext() const override { return context; }

    TeamData player;
    TeamData opponents;
    Tarnwick::ContextPtr context = Tarnwick::MakeContext();
};

// The HUD's widget templates with the two bid-met overlays in the catalogue, the shipped theme, a model of
// the table, the off-screen markers and a reference-sized canvas; frames of 1/60 s.
class WidgetWorld : public UiTest::UiServicesWorld {
public:
    static constexpr double Frame = 1.0 / 60;

    WidgetWorld() {
        // Comes before InstallServices because the catalogue entries below refer to these
        // templates by name.
        HudWidgetTemplates::Register(system->Templates());
        InstallServices(R"({ "assetType": "WidgetAssets", "assets": {
            "Widget.GreenOverlay": { "key": "00000000-0000-4000-8000-000000000a01", "template": "Widget.GreenOverlay" },
            "Widget.GreenOverlayOpponent": { "key": "00000000-0000-4000-8000-000000000a02",
                                             "template": "Widget.GreenOverlayOpponent" } } })",
                        "Widgets.json");
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(folder.Path() / "p", SPADES_RESOURCES_DIR, folder.Path() / "t"));
        themes = UiTest::ShippedThemes();
        services->AddService<Tarnwick::ThemeSystem::ThemeService>(themes);
        model = std::make_shared<FakeUIHelper>();
        // The instance is global, so two worlds alive at once would share the model of the later
        // one.
        IUIHelper::SetInstance(model);

        canvas = &Runtime::GameObject::Create("TableCanvas");
        canvas->AddComponent<Runtime::Canvas>();
        auto& scaler = canvas->AddComponent<Runtime::CanvasScaler>();
        scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        {
            // The deferral spans the creation and the four assignments, so the controller does not
            // awake with unset markers.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& markers = Runtime::GameObject::Create("OutsideScreenPositions", canvas);
            auto& positions = markers.AddComponent<OutsideScreenPositionsController>();
            // Pairs each child's name with the address of the field that receives its transform.
            // std::pair turns the literals into const char*, which gives all four entries one type
            // although "Top" and "Bottom" differ in length.
            for (auto [name, field] :
                 {std::pair{"Top", &positions.topMarker}, std::pair{"Bottom", &positions.bottomMarker},
                  std::pair{"Left", &positions.leftMarker}, std::pair{"Right", &positions.rightMarker}})
                *field = &Runtime::GameObject::Create(name, &markers).GetTransform();
            offScreen = &positions;
        }
        // One sixtieth of a second in whole nanoseconds: 1,000,000,000 / 60 = 16,666,666.67,
        // rounded up.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        loop.RunFrames(1);
    }
    ~WidgetWorld() {
        // The handle yields null when InstallTexts was never called, so there is nothing to
        // destroy then.
        if (Runtime::GameObject* left = textsHandle.Get()) Runtime::Destroy(*left);
        Runtime::Destroy(*canvas);
        // This frame runs while the model is still installed, so code reached during the teardown
        // can still ask for it.
        loop.RunFrames(1);
        IUIHelper::SetInstance(nullptr);
    }

    // The widgets' texts in English, the entries the string table is to gain.
    void InstallTexts() {
        LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
        auto& object = Runtime::GameObject::Create("Localization");
        textsHandle = &object;
        auto& texts = object.AddComponent<LocalizationManager>();
        // Chosen before the first frame runs, so the wait below already works with English.
        texts.overrideLanguage = "en";
        loop.RunUntil([&texts] { return texts.IsReady(); }, 10);
        texts.SetTable("en", {{HudWidgetTemplates::BidMetKey, "Bid met!"},
                              {HudWidgetTemplates::TotalScoreKey, "Total {0}"}});
    }

    // A team panel as its template builds it, placed where the table has it.
    TeamWidget& MakeTeam(bool player, TeamWidget::CreationSettings settings = {}) {
        TeamWidget* made = nullptr;
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& widget = Runtime::GameObject::Create(player ? "PlayerTeamWidget" : "OpponentTeamWidget", canvas);
            made = &HudWidgetTemplates::BuildTeamWidget(widget, player);
            // Captures the settings by value because the function outlives this call and its
            // parameter.
            made->creationSettingsSource = [settings] { return settings; };
            widget.GetTransform().SetAnchoredPosition(HudWidgetTemplates::TeamWidgetPosition(player));
        }
        loop.RunFrames(1);
        return *made;
    }

    // The seat is also the index into Seats(), so it must be zero or more and below that table's
    // size. The returned reference belongs to the scene and ends with the canvas.
    AvatarWidget& MakeAvatar(std::int32_t seat, AvatarWidget::TapSettings settings = {}) {
        AvatarWidget* made = nullptr;
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& widget = Runtime::GameObject::Create("Avatar" + std::to_string(seat), canvas);
            made = &HudWidgetTemplates::BuildAvatarWidget(widget, seat);
            made->tapSettingsSource = [settings] { return settings; };
            const auto& place = HudWidgetTemplates::Seats()[static_cast<std::size_t>(seat)];
            widget.GetTransform().SetAnchoredPosition(place.position);
        }
        loop.RunFrames(1);
        return *made;
    }

    // Adding a half rounds to the nearest frame, since the cast cuts off the fraction: 0.65 s is
    // 39 frames even if the division yields 38.9999. Expects a time of zero or more.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds / Frame + 0.5)); }

    std::shared_ptr<Tarnwick::ThemeSystem::ThemeService> themes;
    std::shared_ptr<FakeUIHelper> model;
    Runtime::GameObject* canvas = nullptr;
    OutsideScreenPositionsController* offScreen = nullptr;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

}  // namespace WidgetTests
