/*
 * Hands out tutorial pointers, keeps the screen dim behind them in step with how many are left,
 * and lifts chosen objects over that dim. A spawn goes through Make, which gives the pointer a
 * callback into OnPointerDestroyed; that callback lowers the count and, at zero, fades the dim
 * out. Pointers spawned under a caller's own parent stay outside the count. Awake must have built
 * the dim before it can show, since ShowOverlay and HideOverlay return when it is missing. A scene
 * unload dismisses that scene's pointers through their handles, as the spawning caller owns the
 * pointers themselves.
 */
#include "content/tutorial/pointer/UIPointerManager.h"

#include <algorithm>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "table/layout/LayersManager.h"
#include "ui/screen/ScreenFit.h"

namespace Tarnwick::Spades {

namespace {

void LogDebug(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(text, "UIPointerManager");
    else
        Runtime::PlatformLog::Info(text);
}

}  // namespace

UIPointerManager& UIPointerManager::Create() {
    auto& object = Runtime::GameObject::Create("UIPointerManager");
    return object.AddComponent<UIPointerManager>();
}

void UIPointerManager::Awake() {
    // The newest manager serves: the one made earlier goes with its object.
    if (UIPointerManager* earlier = InstanceSlot().Get(); earlier && earlier != this)
        Runtime::Destroy(earlier->GetGameObject());
    // The slot is taken over here, so the earlier manager's OnDestroy finds another instance in it
    // and leaves it alone.
    InstanceSlot() = Runtime::Ref<UIPointerManager>(this);
    Runtime::GameObject& object = GetGameObject();
    // Under a parent, the object is neither marked to outlive scene loads nor given a scaler of
    // its own below.
    if (!object.GetTransform().Parent()) Runtime::DontDestroyOnLoad(object);

    // The manager's own canvas holds the dim and the hands it spawns, over the whole window.
    auto& canvas = object.GetOrAddComponent<Runtime::Canvas>();
    canvas.SetSortingLayerName(UIPointerController::SortingLayer);
    canvas.SetSortingOrder(OverlaySortingOrder);
    if (!object.GetTransform().Parent()) ScreenFit::AddScaler(object);
    BuildOverlay();

    _sceneUnloaded = Runtime::SceneManager::Current().SceneUnloaded().Subscribe(
        [this](Runtime::Scene& scene) { OnSceneUnloaded(scene); });
}

void UIPointerManager::OnDestroy() {
    // The subscription's callback holds a raw this, so it must be dropped before the manager is
    // gone.
    _sceneUnloaded = {};
    _overlayTween.Kill();
    if (InstanceSlot().Get() == this) InstanceSlot() = {};
}

void UIPointerManager::BuildOverlay() {
    auto& overlay = Runtime::GameObject::Create("TutorialOverlay", &GetGameObject());
    overlay.GetTransform().StretchToParent();
    auto& canvas = overlay.AddComponent<Runtime::Canvas>();
    // The dim has a canvas of its own inside the manager's, and the override lets it carry its own
    // layer and order.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(UIPointerController::SortingLayer);
    canvas.SetSortingOrder(OverlaySortingOrder);
    auto& group = overlay.AddComponent<Runtime::CanvasGroup>();
    // Starts clear and inactive; ShowOverlay fades this group while the image below keeps its
    // fixed 0.6 alpha.
    group.SetAlpha(0);
    // A touch target: what is lifted over it stays touchable, the rest of the screen is held back.
    auto& image = overlay.AddComponent<Runtime::Image>();
    image.SetColor(Runtime::Color(0, 0, 0, OverlayDimAlpha));
    image.SetRaycastTarget(true);
    overlay.SetActive(false);
    _overlayObject = Runtime::Ref<Runtime::GameObject>(&overlay);
    _overlayCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(&group);
}

// Stays true during the fade-out, because the object is switched off only when that fade
// completes.
bool UIPointerManager::IsOverlayShown() const {
    const Runtime::GameObject* overlay = _overlayObject.Get();
    return overlay && overlay->ActiveSelf();
}

void UIPointerManager::ShowOverlay(float strength) {
    Runtime::GameObject* overlay = _overlayObject.Get();
    Runtime::CanvasGroup* group = _overlayCanvasGroup.Get();
    if (!overlay || !group) return;
    // A dim already up or fading in is left as it is, so a second request neither restarts the
    // fade nor changes its strength. Only a missing dim or one on its way out goes further.
    if (overlay->ActiveSelf() && !_overlayHiding) return;
    // A pointer that asks for the dim while it fades out gets it back from where the fade stands.
    _overlayTween.Kill();
    // Only a dim that was off starts from zero. If a fade-out is caught at alpha 0.4, the new fade
    // runs from 0.4 to the requested strength over the full 0.33 seconds.
    if (!overlay->ActiveSelf()) group->SetAlpha(0);
    _overlayHiding = false;
    overlay->SetActive(true);
    _overlayTween = Runtime::Tweens::Fade(*group, strength, OverlayFadeSeconds);
}

void UIPointerManager::HideOverlay() {
    Runtime::GameObject* overlay = _overlayObject.Get();
    Runtime::CanvasGroup* group = _overlayCanvasGroup.Get();
    if (!overlay || !group || !overlay->ActiveSelf() || _overlayHiding) return;
    _overlayTween.Kill();
    // Set for as long as the fade-out runs: it keeps a second HideOverlay from restarting the fade
    // and lets ShowOverlay tell a leaving dim from one that stays.
    _overlayHiding = true;
    Runtime::Ref<Runtime::GameObject> fading(overlay);
    Runtime::Ref<UIPointerManager> self(this);
    // The completion reaches the manager and the dim through Refs, since either may be destroyed
    // before the fade ends. ShowOverlay kills this tween first; otherwise its completion would
    // switch off a dim that had just been asked for again.
    _overlayTween = Runtime::Tweens::Fade(*group, 0, OverlayFadeSeconds).OnComplete([fading, self] {
        if (UIPointerManager* manager = self.Get()) manager->_overlayHiding = false;
        if (Runtime::GameObject* done = fading.Get()) done->SetActive(false);
    });
}

std::unique_ptr<UIPointerController> UIPointerManager::Make(Runtime::Vector3 position, Runtime::RectTransform& parent,
                                                            bool isChildPointer, const char* handTemplate) {
    Runtime::Ref<UIPointerManager> self(this);
    // The callback holds a Ref to the manager, so a pointer that outlives it finds null and
    // reports to nobody.
    auto pointer = std::make_unique<UIPointerController>(
        position, parent,
        [self](UIPointerController& gone) {
            if (UIPointerManager* manager = self.Get()) manager->OnPointerDestroyed(gone);
        },
        isChildPointer, handTemplate);
    // OnPointerDestroyed does not touch the list, so entries of dead pointers are cleared here,
    // before the new one is added. The new entry is last when this returns, and
    // SpawnPointerAnywhere relies on that.
    _live.erase(std::remove_if(_live.begin(), _live.end(), [](const LivePointer& p) { return !p.handle.Alive(); }),
                _live.end());
    const Runtime::Scene* scene = Runtime::SceneManager::Current().ActiveScene();
    _live.push_back({pointer->MakeHandle(), scene, !isChildPointer});
    return pointer;
}

std::unique_ptr<UIPointerController> UIPointerManager::SpawnPointer(Runtime::Vector3 position, bool overlayEnabled) {
    // Counted even without the dim, so the dim lasts as long as the last counted pointer, not the
    // one that asked for it. With one pointer that asked and one that did not, the count is 2;
    // when the first goes it is 1 and the dim stays, and at 0 it fades.
    ++_pointersSpawned;
    if (overlayEnabled) ShowOverlay(OverlayStrength);
    NotificationManager::Post(OverlayEnabledNotification);
    return Make(position, GetTransform(), false, PointerTemplateKey);
}

std::unique_ptr<UIPointerController> UIPointerManager::SpawnPointerAnywhere(Runtime::Vector3 position,
                                                                           Runtime::RectTransform& parent) {
    NotificationManager::Post(OverlayEnabledNotification);
    auto pointer = Make(position, parent, true, PointerAnyLayerTemplateKey);
    // A child pointer goes with its parent's scene, whichever scene is active now.
    _live.back().scene = &parent.GetGameObject().GetScene();
    return pointer;
}

void UIPointerManager::OnPointerDestroyed(UIPointerController& pointer) {
    // A child pointer was never counted, so its end must not lower the count. It still goes on to
    // the check below: with no counted pointer left, its end posts the notification too, and
    // HideOverlay does nothing if the dim is already off or fading.
    if (!pointer.IsChildPointer()) _pointersSpawned = std::max(0, _pointersSpawned - 1);
    if (_pointersSpawned > 0) return;
    NotificationManager::Post(OverlayDisabledNotification);
    HideOverlay();
}

void UIPointerManager::OnSceneUnloaded(Runtime::Scene& scene) {
    // Dismissing runs the owners' callbacks: work on a copy.
    std::vector<LivePointer> going;
    for (const LivePointer& live : _live)
        if (live.scene == &scene && live.handle.Alive()) going.push_back(live);
    if (going.empty()) return;
    LogDebug("UIPointerManager: " + std::to_string(going.size()) + " pointer(s) go with their scene");
    for (const LivePointer& live : going) live.handle.Dismiss();
    _live.erase(std::remove_if(_live.begin(), _live.end(), [](const LivePointer& p) { return !p.handle.Alive(); }),
                _live.end());
}

void UIPointerManager::HighlightObject(Runtime::GameObject* object, int sortingOrder) {
    if (!object) return;
    LayersManager* layers = LayersManager::Instance();
    if (!layers) {
        LogDebug("UIPointerManager: no layers manager to lift \"" + object->Name() + "\" with");
        return;
    }
    // An object without a canvas gets one to carry the layer change. DeHighlightObject restores
    // that canvas's state but leaves it on the object; StripObject is what removes it.
    auto* canvas = object->GetComponent<Runtime::Canvas>();
    if (!canvas) canvas = &object->AddComponent<Runtime::Canvas>();
    layers->ChangeLayer(*canvas, UILayerName::HandPointer, sortingOrder);
}

void UIPointerManager::DeHighlightObject(Runtime::GameObject* object) {
    if (!object) return;
    LayersManager* layers = LayersManager::Instance();
    auto* canvas = object->GetComponent<Runtime::Canvas>();
    if (layers && canvas) layers->RestoreDefaultState(*canvas);
}

void UIPointerManager::StripObject(Runtime::GameObject* object) {
    if (!object) return;
    if (auto* canvas = object->GetComponent<Runtime::Canvas>()) Runtime::Destroy(*canvas);
}

}  // namespace Tarnwick::Spades
