#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hud/winstreak/WinStreakTemplates.h"
#include "hud/winstreak/WinStreakWidgetController.h"
#include "meta/IOfflineLeague.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/UiSystem.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupManager.h"
#include "tests/ui/popups/PopupStage.h"

namespace WinStreakTests {

using namespace Tarnwick::Spades;

// The league as the streak's views read it; the test sets each answer.
class FakeLeague final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return active; }
    std::int32_t GetCurrentMultiplier() const override { return multiplier; }
    std::int32_t GetBaseRoundOverPoints() const override { return basePoints; }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetWinStreakMap() const override { return map; }
    bool IsStepHighlightEnabled() const override { return highlight; }
    bool IsStreakWidgetActiveRoundOver() const override { return true; }
    bool GetWinSteakActive() const override { return streakActive; }
    std::int32_t GetUsedMultiplier() const override { return usedMultiplier; }

    bool active = true;
    std::int32_t multiplier = 3;
    std::int32_t basePoints = 10;
    std::vector<std::pair<std::int32_t, std::int32_t>> map{{1, 1}, {2, 3}, {3, 5}};
    bool highlight = false;
    bool streakActive = true;
    std::int32_t usedMultiplier = 3;
};

// The streak's widgets under the ids the game's catalogue gives them.
inline std::string WidgetCatalogue() {
    return R"({ "assetType": "WidgetAssets", "assets": {
        "Widget.WinStreakFlameWidget": { "key": "00000000-0000-4000-8000-000000000c01",
                                         "template": "Widget.WinStreakFlameWidget" },
        "Widget.WinStreakBanner": { "key": "00000000-0000-4000-8000-000000000c02",
                                    "template": "Widget.WinStreakBanner" },
        "Widget.WinStreakTier": { "key": "00000000-0000-4000-8000-000000000c03", "template": "Widget.WinStreakTier" },
        "Widget.WinStreakTierDivider": { "key": "00000000-0000-4000-8000-000000000c04",
                                         "template": "Widget.WinStreakTierDivider" } } })";
}
inline std::string UiPartCatalogue() {
    return R"({ "assetType": "UiPartViewAssets", "assets": {
        "WinStreakFlameWidgetTemplate": { "key": "00000000-0000-4000-8000-000000000c11",
                                          "template": "Widget.WinStreakFlameWidget" } } })";
}
inline std::string PopupCatalogue() {
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.WinStreakInfoPopup": { "key": "00000000-0000-4000-8000-000000000c21",
                                      "template": "Popup.WinStreakInfoPopup" },
        "Popup.WinStreakSaveMePopup": { "key": "00000000-0000-4000-8000-000000000c22",
                                        "template": "Popup.WinStreakSaveMePopup" } } })";
}

// The game's shipped texts in the selected language (English unless set), the way every view reads them.
inline Tarnwick::Spades::LocalizationManager& InstallShippedTexts(Runtime::FrameLoop& loop,
                                                                  Runtime::Ref<Runtime::GameObject>& handle,
                                                                  const std::string& language = "en") {
    LocalizationSettings::Current().LoadFromFolder(std::string(SPADES_RESOURCES_DIR) + "/Localization");
    auto& object = Runtime::GameObject::Create("Localization");
    handle = &object;
    auto& texts = object.AddComponent<LocalizationManager>();
    texts.overrideLanguage = language;
    loop.RunUntil([&texts] { return texts.IsReady(); }, 10);
    return texts;
}

// A screen with the streak's widgets and popup in the catalogue, the league of the test, the shipped
// English texts and the popup manager over a game canvas; frames of 1/60 s.
class WinStreakWorld : public UiTest::UiServicesWorld {
public:
    WinStreakWorld() {
        WinStreakTemplates::Register(system->Templates());
        InstallServices(PopupCatalogue(), "Popups.json", nullptr, objectives);
        catalogue->LoadFile(WidgetCatalogue(), "Widgets.json", *system);
        services->AddService<Tarnwick::IOfflineLeague>(league);
        InstallShippedTexts(loop, textsHandle);

        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        loop.RunFrames(1);
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        ClearLog();
    }
    ~WinStreakWorld() {
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }

    // A place of the given size in the middle of the screen.
    Runtime::GameObject& Place(float width, float height) {
        auto& place = Runtime::GameObject::Create("Place", root);
        place.GetTransform().SetSizeDelta({width, height});
        return place;
    }
    // A flame badge made from the catalogue under `parent`, awake and not yet set up.
    WinStreakWidgetController& Flame(Runtime::GameObject& parent) {
        auto reference = catalogue->GetAssetReferenceByName(Tarnwick::GameAsset::GameAssetType::WidgetAssets,
                                                            WinStreakTemplates::FlameWidgetId);
        Tarnwick::GameAsset::AssetInstantiator instantiator;
        Runtime::GameObject* flame = instantiator.Instantiate(reference, &parent).Get();
        return *flame->GetComponent<WinStreakWidgetController>();
    }

    void Frames(int count) { loop.RunFrames(count); }
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }

    // Writes the frame as a PNG under SPADES_SCREENSHOT_DIR when it is set.
    static void Picture(const char* name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<FakeLeague> league = std::make_shared<FakeLeague>();
    // The bus hands every post to the objective system as well.
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

// Every effect switched off and the scale set at once: a still badge.
inline WinStreakWidgetPresetSO StillPreset() {
    WinStreakWidgetPresetSO preset;
    preset.animateScaleIn = false;
    preset.showBackgroundGlow = false;
    preset.enableBurst = false;
    preset.enableTextPulse = false;
    preset.enableParticles = false;
    return preset;
}

}  // namespace WinStreakTests
