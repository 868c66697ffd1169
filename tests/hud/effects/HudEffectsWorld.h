/*
 * Gives the HUD effect tests a world in which they control every figure the effects read. The
 * constructor loads the effect templates into the catalogue, then installs a fake table model and
 * a remote settings reader as global hooks, and the destructor takes both hooks out again. Tests
 * set values in model and remote, move time with Step or Run, and look at the scene or at the
 * recorded notification names.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudEffectTemplates.h"
#include "hud/effects/HudRemoteSettings.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/UiSystem.h"
#include "table/IUIHelper.h"
#include "tests/ui/UiServicesWorld.h"

namespace HudEffectsTests {

using namespace Tarnwick::Spades;

// The in-game model of a game whose figures the test sets.
class FakeUIHelper final : public IUIHelper {
public:
    TeamData playerTeamData() const override { return player; }
    TeamData opponentTeamData() const override { return opponent; }
    CurrentGameConfigData currentGameConfigData() const override { return rules; }
    std::int32_t GetCurrentRound() const override { return round; }

    // Tests may write these fields at any time. The getters return copies, so a change is seen at
    // the next call and not in data already handed out.
    TeamData player;
    TeamData opponent;
    CurrentGameConfigData rules;
    std::int32_t round = 1;
};

// The HUD's effect templates in a widget and a UI-part catalogue as the shipped ones map them, a model of
// the table, remote variables the test answers, a full-screen canvas on a phone-sized screen, and the
// notifications posted, by name.
class HudEffectsWorld : public UiTest::UiServicesWorld {
public:
    HudEffectsWorld() {
        HudEffectTemplates::Register(system->Templates());
        // This has to come before the LoadFile below, which adds the UI parts to the catalogue
        // that is in place by then. Keys differ across both files: c01 to c07 here, c11 there.
        InstallServices(R"({ "assetType": "WidgetAssets", "assets": {
            "Widget.TotalScore.Basic": { "key": "00000000-0000-4000-8000-000000000c01", "template": "Widget.TotalScore.Basic" },
            "Widget.TotalScore.WithArrow": { "key": "00000000-0000-4000-8000-000000000c02", "template": "Widget.TotalScore.WithArrow" },
            "Widget.TotalScoreInfo": { "key": "00000000-0000-4000-8000-000000000c03", "template": "Widget.TotalScoreInfo" },
            "Widget.LightningBolt": { "key": "00000000-0000-4000-8000-000000000c04", "template": "Widget.LightningBolt" },
            "Widget.LightningBoltBorder": { "key": "00000000-0000-4000-8000-000000000c05", "template": "Widget.LightningBoltBorder" },
            "Widget.LightningSparks": { "key": "00000000-0000-4000-8000-000000000c06", "template": "Widget.LightningSparks" },
            "Widget.PreviouslyPlayedCards": { "key": "00000000-0000-4000-8000-000000000c07", "template": "Widget.PreviouslyPlayedCards" } } })",
                        "Widgets.json");
        catalogue->LoadFile(R"({ "assetType": "UiPartViewAssets", "assets": {
            "IncrementScoreTickerTemplate": { "key": "00000000-0000-4000-8000-000000000c11", "template": "IncrementScoreTickerTemplate" } } })",
                            "UiParts.json", *system);
        IUIHelper::SetInstance(model);
        // The reader looks into the map on each call, so a test can change a variable midway. A
        // name that is not in the map gives nullopt, which keeps an unset variable apart from one
        // set to an empty text.
        HudRemoteSettings::SetReader([this](const std::string& name) -> std::optional<std::string> {
            const auto found = remote.find(name);
            if (found == remote.end()) return std::nullopt;
            return found->second;
        });
        canvasObject = &Runtime::GameObject::Create("HudCanvas");
        canvasObject->AddComponent<Runtime::Canvas>();
        canvasObject->AddComponent<Runtime::CanvasScaler>();
        // Registered without a name, so it hears notifications whatever they are called. Names are
        // kept in order of arrival, repeats included, which is what lets Posted count them.
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& notification) {
            posted.push_back(notification->name);
        });
    }
    // Both hooks outlive the world unless they are cleared, and the reader holds a pointer to this
    // object, so it must not be called once the world is gone.
    ~HudEffectsWorld() {
        HudRemoteSettings::SetReader(nullptr);
        IUIHelper::SetInstance(nullptr);
    }

    // Frames of `seconds` each.
    void Step(double seconds, int frames = 1) {
        // The step is kept in whole nanoseconds, so 0.02 s becomes 20,000,000. It stays in force
        // until the next Step or Run sets another.
        loop.GetManualClock().SetStep(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
        loop.RunFrames(frames);
    }
    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) {
        // Sets the default step again, so an earlier Step with another length does not change how
        // long this run lasts.
        loop.GetManualClock().SetStep(Runtime::ManualClock::DefaultStep);
        // Adding a half rounds to the nearest frame, where a plain cast could lose one to floating
        // point error: 0.05 s gives 3 frames, 0.25 s gives 15.
        loop.RunFrames(static_cast<int>(seconds * 60 + 0.5));
    }

    int Posted(const std::string& name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& entry : posted) count += entry == name;
        return count;
    }

    static void Write(const Runtime::DrawList& list, const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(list, std::string(out) + "/" + name);
    }

    std::shared_ptr<FakeUIHelper> model = std::make_shared<FakeUIHelper>();
    // Empty at the start, so each variable counts as unset until a test gives it a value.
    std::map<std::string, std::string> remote;
    std::vector<std::string> posted;
    Runtime::GameObject* canvasObject = nullptr;
};

}  // namespace HudEffectsTests
