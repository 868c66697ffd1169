/*
 * Slides the Change Bid offer on and off the table and shows the tutorial's bubble under it. Awake
 * prepares one move for each direction, Start subscribes to the notifications, and the handlers
 * then run the matching move. The moves' callbacks keep the button's interactable state and the
 * completed flag in step, so the offer takes taps only while it stands in place.
 */
#include "hud/powerups/ChangeBidWidgetController.h"

#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "ui/actions/MoveOffScreenObjectAction.h"
#include "ui/actions/MoveToScreenObjectAction.h"

namespace Tarnwick::Spades {

void ChangeBidWidgetController::Awake() {
    ChangeBidButtonControllerBase::Awake();
    _powerUpFlowTrigger = PowerUpFlowTrigger::Widget;
    // Either service may be missing; OnTutorial checks for both before it uses them.
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    _rectTransform = &GetGameObject();
    Runtime::RectTransform& rect = GetGameObject().GetTransform();

    // Off screen until the first show: nothing to tap there.
    SetInteractable(false);
    // The callback belongs to the end of the slide-in, so a tap cannot land on a button that is
    // still moving.
    auto show = std::make_shared<SceneObjectActions::MoveToScreenObjectAction>(
        rect, ShowSeconds, nullptr,
        [this] {
            SetInteractable(true);
            _isShowAnimationCompleted = true;
        },
        _showButtonCts);
    // Both moves die with the widget, so their callbacks never reach a destroyed one.
    show->SetOwner(*this);
    ShowSceneObjectAction = show;

    // Where the template left the widget is off screen; half a width further keeps the pull-back of the
    // slide-out's ease from showing an edge.
    const float target = rect.AnchoredPosition().x - rect.GetRect().width * 0.5f;
    // Here the callback sits in the start slot and the end slot is null: the button stops taking
    // taps before it leaves. With the template's values the target is -1000 - 640 / 2 = -1320.
    auto hide = std::make_shared<MoveOffScreenObjectAction>(
        rect, HideSeconds, target,
        [this] {
            SetInteractable(false);
            _isShowAnimationCompleted = false;
        },
        nullptr, _hideButtonCts);
    hide->SetOwner(*this);
    HideSceneObjectAction = hide;

    UpdateRvIconState();
}

Runtime::Task<> ChangeBidWidgetController::Start() {
    auto started = ChangeBidButtonControllerBase::Start();
    co_await started;
    Observe(ShowNotification, &PowerUpButtonControllerBase::OnShowButton);
    Observe(HideNotification, &PowerUpButtonControllerBase::OnHideButton);
    // Added directly, because OnTutorial takes no notification and so does not fit Observe.
    NotificationManager::AddObserver(TutorialNotification, *this, [this](const NotificationPtr&) { OnTutorial(); });
}

void ChangeBidWidgetController::OnShowButton(const NotificationPtr&) {
    Log("Changebid -> OnShowButton");
    // The badge and the label are brought up to date before the move starts, so the widget never
    // slides in with old figures.
    UpdateRvIconState();
    LocalizeButton();
    Run(ShowSceneObjectAction);
}

void ChangeBidWidgetController::OnHideButton(const NotificationPtr&) {
    Log("Changebid -> OnHideButton");
    // Stopped first, or both moves would pull on the same transform.
    if (ShowSceneObjectAction) ShowSceneObjectAction->StopExecute();
    // The tutorial points at the offer; it has nothing to point at once the offer leaves.
    if (Runtime::GameObject* tutorial = _tutorial.Get()) Runtime::Destroy(*tutorial);
    _tutorial.Reset();
    Run(HideSceneObjectAction);
}

void ChangeBidWidgetController::OnTutorial() {
    Runtime::GameObject* parent = _rectTransform.Get();
    if (!parent) return;
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error(GetGameObject().Name() + ": no asset catalogue or instantiator to show \"" +
                                    ChangeBidTutorialKey + "\" with");
        return;
    }
    const auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::PowerUpViewAssets,
                                                                         ChangeBidTutorialKey);
    if (!reference) return;
    // A repeated notification replaces the bubble. This comes after the lookup, so a name the
    // catalogue does not know leaves the present bubble alone.
    if (Runtime::GameObject* previous = _tutorial.Get()) Runtime::Destroy(*previous);
    _tutorial = _assetInstantiator->Instantiate(reference, parent);
}

void ChangeBidWidgetController::SetInteractable(bool interactable) {
    if (auto* button = _button.Get()) button->SetInteractable(interactable);
}

void ChangeBidWidgetController::Log(const char* text) {
    if (_debug) _debug->Log(text, DebugCategory);
}

}  // namespace Tarnwick::Spades
