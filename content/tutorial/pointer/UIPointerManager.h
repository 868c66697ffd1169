#pragma once

#include <memory>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "hud/widgets/IObjectHighlighter.h"
#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"

namespace Runtime {
class Scene;
}

namespace Tarnwick::Spades {

// The one owner of the tutorial's dim and pointing hands. It counts the live top-level pointers, fades the
// full-screen dim in with the first pointer that asks for it and out when none is left, and lifts objects
// above the dim (their own canvas on the hand-pointer layer) and puts them back. It lives on an object kept
// across scene loads; what it made for a scene goes with that scene: when a scene unloads, each pointer
// spawned while that scene was active is dismissed (the count and the dim follow).
class UIPointerManager : public Runtime::Component, public IUIPointerManager, public IObjectHighlighter {
public:
    static constexpr const char* PointerTemplateKey = PointerTemplates::HandPointerId;
    static constexpr const char* PointerAnyLayerTemplateKey = PointerTemplates::HandPointerAnyLayerId;
    static constexpr const char* AttentionVfxTemplateKey = PointerTemplates::AttentionVfxCircleId;
    static constexpr const char* OverlayEnabledNotification = "TutorialOverlayIsEnabled";
    static constexpr const char* OverlayDisabledNotification = "TutorialOverlayIsDisabled";
    static constexpr double OverlayFadeSeconds = 0.33;
    static constexpr float OverlayStrength = 1;
    // The dim is black at 60 %, as behind every popup.
    static constexpr float OverlayDimAlpha = 0.6f;
    static constexpr int OverlaySortingOrder = 0;

    // Null while none exists.
    static UIPointerManager* Instance() { return InstanceSlot().Get(); }

    // Made at the launch: the object (kept across scene loads) and the manager on it.
    static UIPointerManager& Create();

    int PointersSpawned() const override { return _pointersSpawned; }
    std::unique_ptr<UIPointerController> SpawnPointer(Runtime::Vector3 position, bool overlayEnabled) override;
    std::unique_ptr<UIPointerController> SpawnPointerAnywhere(Runtime::Vector3 position,
                                                              Runtime::RectTransform& parent) override;
    void OnPointerDestroyed(UIPointerController& pointer);

    // IUIPointerManager's form takes a missing object; IObjectHighlighter's a present one.
    void HighlightObject(Runtime::GameObject* object, int sortingOrder) override;
    void DeHighlightObject(Runtime::GameObject* object) override;
    void StripObject(Runtime::GameObject* object) override;
    void HighlightObject(Runtime::GameObject& object, int sortingOrder) override { HighlightObject(&object, sortingOrder); }
    void DeHighlightObject(Runtime::GameObject& object) override { DeHighlightObject(&object); }

    // The dim, for whoever looks at it (null before the manager woke).
    Runtime::GameObject* OverlayObject() const { return _overlayObject.Get(); }
    Runtime::CanvasGroup* OverlayCanvasGroup() const { return _overlayCanvasGroup.Get(); }
    bool IsOverlayShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct LivePointer {
        UIPointerController::Handle handle;
        // Compared only, never reached through: the scene a pointer goes with.
        const Runtime::Scene* scene = nullptr;
        bool counted = false;
    };

    void BuildOverlay();
    void ShowOverlay(float strength);
    void HideOverlay();
    std::unique_ptr<UIPointerController> Make(Runtime::Vector3 position, Runtime::RectTransform& parent,
                                              bool isChildPointer, const char* handTemplate);
    void OnSceneUnloaded(Runtime::Scene& scene);

    struct InstanceState {
        static constexpr std::string_view Name = "UIPointerManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<UIPointerManager> instance;
    };
    static Runtime::Ref<UIPointerManager>& InstanceSlot() { return ProcessState::Of<InstanceState>().instance; }

    Runtime::Ref<Runtime::GameObject> _overlayObject;
    Runtime::Ref<Runtime::CanvasGroup> _overlayCanvasGroup;
    Runtime::Tween _overlayTween;
    std::vector<LivePointer> _live;
    Runtime::Subscription _sceneUnloaded;
    int _pointersSpawned = 0;
    bool _overlayHiding = false;
};

}  // namespace Tarnwick::Spades
