/*
 * Builds the world the popup tests run in: test popups whose transitions last a fixed number of
 * frames, the manager, the three layer canvases and recorders for log lines and bus posts.
 * PopupIds feeds both the templates and the asset catalogue, so an id is known to both or to
 * neither. PopupWorld sets up services, observers, manager and canvases in that order, and a test
 * may hold back the last two and add them later with MakeManager and MakeCanvases. Tests then act
 * through Show, advance with Frames and read the recorded lists.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/ManualClock.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/foundation/assets/AssetTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupCanvas.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupGeneric.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupOverlay.h"
#include "ui/popups/effects/BaseTransitionEffect.h"
#include "ui/popups/effects/PopupTransitionEffects.h"

namespace PopupTests {

using namespace Tarnwick::Spades;
using Tarnwick::Context;
using Tarnwick::ContextPtr;

// A transition that takes a set number of frames, so that tests can close, hide and request in the middle
// of one.
class FrameEffect : public BaseTransitionEffect {
public:
    // Both counts are set after AddComponent, as BuildPopup does; until then the transitions last
    // zero frames.
    int showFrames = 0;
    int hideFrames = 0;
    Runtime::Task<> Show(Runtime::RectTransform&, float, Runtime::Ease) override {
        // Ignores the duration and ease it is given, so a test's frame numbers hold whatever step
        // the clock has.
        co_await Runtime::DelayFrames(showFrames);
    }
    Runtime::Task<> Hide(Runtime::RectTransform&, float, Runtime::Ease) override {
        co_await Runtime::DelayFrames(hideFrames);
    }
};

// Fails while showing, when the popup object already exists, unlike Popup.Missing, which has no
// catalogue entry to make one from.
class FailingPopup : public PopupBase {
protected:
    void ShowImpl() override { throw std::runtime_error("FailingPopup could not build its view"); }
};

inline constexpr int ShowFrames = 2;
inline constexpr int HideFrames = 2;
// Has to stay above HideFrames + 1, or a replaced window would no longer be gone while the slow
// one is still showing.
inline constexpr int SlowShowFrames = 6;

// Popups of the test catalogue: A, B, C show and hide in two frames, Slow shows in six, Failing throws
// from its view, NoPopup is a template without a popup component; Missing is in no catalogue.
inline void BuildPopup(Runtime::GameObject& root, int showFrames, bool failing) {
    root.GetTransform().SetSizeDelta({600, 400});
    // The casts give both branches one type, which the conditional operator needs, as neither
    // popup class converts to the other.
    PopupBase& popup = failing ? static_cast<PopupBase&>(root.AddComponent<FailingPopup>())
                               : static_cast<PopupBase&>(root.AddComponent<PopupGeneric>());
    auto& effect = root.AddComponent<FrameEffect>();
    effect.showFrames = showFrames;
    effect.hideFrames = HideFrames;
    auto& effects = root.AddComponent<PopupTransitionEffects>();
    // One effect object serves both directions, since it keeps a separate frame count for each.
    effects.showEffect = &effect;
    effects.hideEffect = &effect;
    popup.popupTransitionEffects = &effects;
}

inline const std::vector<std::string>& PopupIds() {
    // Popup.Missing must not be added here, because a test relies on that id being unknown.
    static const std::vector<std::string> ids{"Popup.A", "Popup.B", "Popup.C", "Popup.Slow", "Popup.Failing",
                                              "Popup.NoPopup"};
    return ids;
}

// The popup system as the game scene has it: the asset services, the bus, the manager (unless the test
// makes it later) and the three layer canvases under a root canvas, after their first frames. It writes
// down the "popupName" of every "PopupOpened" and "PopupClosed".
class PopupWorld : public UiTest::UiServicesWorld {
public:
    // The defaults give a complete world. Without canvases root stays null, so CanvasOf, OverlayOf
    // and Find have to wait for MakeCanvases; without a manager, Show and OpenNames have to wait
    // for MakeManager.
    explicit PopupWorld(bool withManager = true, bool withCanvases = true) {
        auto& templates = system->Templates();
        for (const std::string& id : PopupIds()) {
            const int frames = id == "Popup.Slow" ? SlowShowFrames : ShowFrames;
            const bool failing = id == "Popup.Failing";
            if (id == "Popup.NoPopup")
                templates.Register(id, [](Runtime::GameObject& popup) { popup.GetTransform().SetSizeDelta({10, 10}); });
            else
                templates.Register(
                    id, [frames, failing](Runtime::GameObject& popup) { BuildPopup(popup, frames, failing); });
        }
        // Services and observers come before the manager and the canvases, so that none of their
        // posts is missed. The debug and objectives members exist by now, since default member
        // initialisers run before the constructor's body.
        InstallServices(Catalogue(), "Popups.json", debug, objectives);
        Tarnwick::NotificationManager::AddObserver("PopupOpened", [this](const Tarnwick::NotificationPtr& n) {
            // The three lists grow together, so one index gives the name, context and sender of
            // the same opening. A post without a name adds an empty string and keeps them in step.
            opened.push_back(NameIn(n));
            openedContexts.push_back(n->data);
            openedSenders.push_back(n->sender);
        });
        Tarnwick::NotificationManager::AddObserver("PopupClosed", [this](const Tarnwick::NotificationPtr& n) {
            closed.push_back(NameIn(n));
        });
        if (withManager) MakeManager();
        if (withCanvases) MakeCanvases();
        loop.RunFrames(1);
    }
    ~PopupWorld() {
        // Asks the handle, because a test may have destroyed the manager already. The frame after
        // it can still run, since the base class with its loop and services is torn down only
        // after this body.
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }

    static std::string Catalogue() {
        std::string assets;
        int key = 700;
        for (const std::string& id : PopupIds()) {
            if (!assets.empty()) assets += ",";
            // The last group of the key is nine zeros and three digits, the twelve a UUID needs,
            // so the counter must stay at three digits. It is raised before use: Popup.A gets 701
            // and Popup.NoPopup 706. The template name is the id itself, as registered in the
            // constructor.
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        return R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }";
    }
    static std::string NameIn(const Tarnwick::NotificationPtr& n) {
        std::string name;
        // The name stays empty when the post has no data or no such key.
        if (n->data) n->data->TryGetAs("popupName", name);
        return name;
    }

    void MakeManager() {
        auto& object = Runtime::GameObject::Create("PopupManager");
        managerHandle = &object;
        manager = &object.AddComponent<PopupManager>();
        PopupManager::RegisterAsService(*manager);
    }
    void MakeCanvases() {
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        PopupCanvasTemplates::BuildPopupCanvases(*root);
    }
    PopupCanvas& CanvasOf(PopupType type) const {
        // Relies on each layer's object being a child of root that is named after its enum value.
        return *root->FindChild(Runtime::EnumToString(type))->GetComponent<PopupCanvas>();
    }
    PopupOverlay& OverlayOf(PopupType type) const { return *CanvasOf(type).Overlay(); }

    // The live popup object of that name on any layer (the newest one).
    PopupBase* Find(const std::string& name) const {
        PopupBase* found = nullptr;
        // The flag takes in inactive objects, so a stacked popup that is hidden is found too. The
        // loop runs on after a match, so the last one in the hierarchy wins.
        for (PopupBase* popup : root->GetComponentsInChildren<PopupBase>(true))
            if (popup->GetGameObject().Name() == name && !popup->IsDestroyed()) found = popup;
        return found;
    }
    Runtime::Task<> Show(PopupType type, const std::string& name, ContextPtr context = nullptr,
                         PopupCloseCallback onClose = {}, float overlayAlpha = 1.0f) {
        return manager->ShowPopup(type, name, std::move(context), std::move(onClose), overlayAlpha);
    }
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (const auto& popup : manager->CurrentOpenPopups()) names.push_back(popup->GetGameObject().Name());
        return names;
    }
    void Frames(int count) { loop.RunFrames(count); }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // The bus hands every post on to the objectives, as in the game.
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    // Follows the object's life, while the raw manager pointer keeps its old value after a
    // destroy.
    Runtime::Ref<Runtime::GameObject> managerHandle;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    std::vector<std::string> opened;
    std::vector<ContextPtr> openedContexts;
    // Bare addresses, good only for comparing with a known sender, as the type is not kept.
    std::vector<const void*> openedSenders;
    std::vector<std::string> closed;
};

}  // namespace PopupTests
