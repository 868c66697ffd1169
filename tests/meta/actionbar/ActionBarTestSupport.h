#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudRemoteSettings.h"
#include "meta/actionbar/ActionBarButtonsController.h"
#include "meta/actionbar/ActionBarTemplates.h"
#include "meta/actionbar/GamesBarCrossPromoController.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/ui/UiServicesWorld.h"

namespace ActionBarTests {

using namespace Tarnwick::Spades;
using Buttons = ActionBarButtonsController::ActionBarButtons;

inline const std::vector<std::string>& ButtonIds() {
    static const std::vector<std::string> ids{
        ActionBarButtonsController::gamesButtonKey,   ActionBarButtonsController::goalsButtonKey,
        ActionBarButtonsController::newGameButtonKey, ActionBarButtonsController::tiersButtonKey,
        ActionBarButtonsController::ringsButtonKey,   ActionBarButtonsController::leaguesButtonKey,
        ActionBarButtonsController::calendarButtonKey};
    return ids;
}

inline const std::vector<std::string>& CrossPromoIds() {
    static const std::vector<std::string> ids{GamesBarCrossPromoController::lanternfallSolitaireKey,
                                              GamesBarCrossPromoController::quillmereGinKey,
                                              GamesBarCrossPromoController::bramblecourtHeartsKey};
    return ids;
}

// Every button and promoted game under its catalogue id, each template named as its asset.
inline std::string WidgetCatalogue() {
    std::string assets;
    int key = 0;
    std::vector<std::string> ids = ButtonIds();
    ids.insert(ids.end(), CrossPromoIds().begin(), CrossPromoIds().end());
    for (const std::string& id : ids) {
        if (!assets.empty()) assets += ",";
        assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-0000000ab0" + std::to_string(10 + ++key) +
                  "\", \"template\": \"" + id + "\" }";
    }
    return R"({ "assetType": "WidgetAssets", "assets": {)" + assets + "} }";
}

// The bar's own templates and plain frames for the buttons other parts of the game build, the shipped
// English texts, a canvas the size of the reference screen, remote values the test sets, every post's
// name and every log line; frames of 1/60 s.
class ActionBarWorld : public UiTest::UiServicesWorld {
public:
    ActionBarWorld() {
        auto& templates = system->Templates();
        ActionBarTemplates::Register(templates);
        for (const std::string& id : ButtonIds())
            if (!templates.Contains(id))
                templates.Register(id, [](Runtime::GameObject& widget) {
                    ActionBarTemplates::BuildButtonFrame(widget, "goals", "actionBar_games");
                });
        InstallServices(WidgetCatalogue(), "Widgets.json", debug);
        HudRemoteSettings::SetReader([this](const std::string& name) -> std::optional<std::string> {
            const auto found = remote.find(name);
            if (found == remote.end()) return std::nullopt;
            return found->second;
        });
        Tarnwick::NotificationManager::AddObserver(
            [this](const Tarnwick::NotificationPtr& notification) { posted.push_back(notification->name); });
        WinStreakTests::InstallShippedTexts(loop, textsHandle);
        canvas = &Runtime::GameObject::Create("Canvas");
        canvasHandle = canvas;
        canvas->AddComponent<Runtime::Canvas>();
        canvas->AddComponent<Runtime::CanvasScaler>();
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        loop.RunFrames(1);
    }
    ~ActionBarWorld() {
        for (auto* handle : {&canvasHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        HudRemoteSettings::SetReader(nullptr);
    }

    // The whole bar with `list` as the remote button list (none: the variable is not set), once its row
    // is built.
    ActionBarButtonsController& Bar(std::optional<std::string> list) {
        if (list) remote[ActionBarButtonsController::ButtonsVariable] = *list;
        auto& bar = ActionBarTemplates::BuildActionBar(*canvas);
        WaitFor([&bar] { return bar.IsInitialized(); });
        return bar;
    }
    // Frames until `done`: the lists are read on a worker, which a busy machine may hold up for many
    // frames; the deadline only stops a broken build from hanging the test.
    template <class Predicate>
    void WaitFor(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) loop.RunFrames(1);
    }
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    static std::vector<std::string> Names(const std::vector<Runtime::Ref<Runtime::GameObject>>& objects) {
        std::vector<std::string> names;
        for (const auto& object : objects)
            if (Runtime::GameObject* alive = object.Get()) names.push_back(alive->Name());
        return names;
    }
    std::size_t Posts(const std::string& name) const { return std::count(posted.begin(), posted.end(), name); }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::map<std::string, std::string> remote;
    std::vector<std::string> posted;
    Runtime::GameObject* canvas = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

}  // namespace ActionBarTests
