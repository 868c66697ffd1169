/*
 * Runs the popup's Change Bid button and its tutorial highlight. The tutorial notification leads
 * to Highlight, which lifts the score widget, footer and button and points a hand at the button.
 * Using the power-up or destroying the button leads to RemoveHighlight, and the _highlighted flag
 * pairs the two so that neither takes effect twice in a row.
 */
#include "hud/powerups/ChangeBidPopupController.h"

#include <array>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/widgets/IObjectHighlighter.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Text.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades {

namespace {

std::shared_ptr<IObjectHighlighter> Highlighter() {
    auto highlighter = GameSystems::TryGet<IObjectHighlighter>();
    // With no registered highlighter each call makes a new one, so the object that lowers is not
    // the one that lifted, and the two share no instance state.
    return highlighter ? highlighter : std::make_shared<LayerObjectHighlighter>();
}

}  // namespace

ChangeBidPopupController::ChangeBidPopupController() = default;
ChangeBidPopupController::~ChangeBidPopupController() = default;

void ChangeBidPopupController::Awake() {
    ChangeBidButtonControllerBase::Awake();
    // Replaces the default Widget trigger, so requests from here are marked as coming from the
    // popup.
    _powerUpFlowTrigger = PowerUpFlowTrigger::Popup;
    UpdateRvIconState();
    LocalizeButton();
}

Runtime::Task<> ChangeBidPopupController::Start() {
    auto started = ChangeBidButtonControllerBase::Start();
    co_await started;
    // Added after the base's start has finished, so the highlight cannot come before the button's
    // tap is attached.
    NotificationManager::AddObserver(TutorialNotification, *this, [this](const NotificationPtr&) { Highlight(); });
}

void ChangeBidPopupController::OnDestroy() {
    // A popup closed while the tutorial points leaves nothing lifted behind.
    RemoveHighlight();
    ChangeBidButtonControllerBase::OnDestroy();
}

void ChangeBidPopupController::OnExecutePowerUpImmediate(const NotificationPtr&) { RemoveHighlight(); }

void ChangeBidPopupController::Highlight() {
    Runtime::GameObject* button = _buttonRectTransform.Get();
    // The button is what the hand points at, so nothing is lifted without it. The flag is still
    // unset then, and a later notification can try again.
    if (!button || _highlighted) return;
    // Set before the hand is made, so that RemoveHighlight also lowers the objects when one of the
    // early returns below leaves no hand.
    _highlighted = true;
    auto highlighter = Highlighter();
    for (Runtime::GameObject* object : Lifted())
        if (object) highlighter->HighlightObject(*object, HighlightSortingOrder);

    auto pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!pointers) {
        Runtime::PlatformLog::Info("ChangeBidPopupController: no pointer manager, the button is lifted without a hand");
        return;
    }
    _changeBidPointer = pointers->SpawnPointer(Runtime::Vector3{0, 0, 0}, true);
    Runtime::RectTransform* hand = _changeBidPointer ? _changeBidPointer->PointerTransform() : nullptr;
    if (!hand) return;
    // The hand is spawned at the origin and placed afterwards, because the position depends on its
    // own transform as well as the button's.
    hand->SetLocalPosition(UIPointerController::GetBottomEdgeCenter(button->GetTransform(), *hand));
    // The pointer outlives none of its tweens (it kills them when it goes), so the callback may use it.
    UIPointerController* pointer = _changeBidPointer.get();
    // The up and down movement waits for the fade to end.
    _changeBidPointer->FadePointerInTween(PointerFadeSeconds).OnComplete([pointer] { pointer->MoveHandVertically(); });
}

// Lifting and lowering both walk this list, so an object added here is handled both ways.
// Unassigned entries are null and the callers skip them.
std::array<Runtime::GameObject*, 3> ChangeBidPopupController::Lifted() const {
    Runtime::Text* footer = _footerText.Get();
    return {_scoreWidget.Get(), footer ? &footer->GetGameObject() : nullptr, _buttonRectTransform.Get()};
}

void ChangeBidPopupController::RemoveHighlight() {
    // Makes the call harmless when nothing is lifted, as when the popup closes after the power-up
    // was used.
    if (!_highlighted) return;
    _highlighted = false;
    auto highlighter = Highlighter();
    for (Runtime::GameObject* object : Lifted())
        if (object) highlighter->DeHighlightObject(*object);
    if (_changeBidPointer) {
        _changeBidPointer->Dismiss();
        _changeBidPointer.reset();
    }
}

}  // namespace Tarnwick::Spades
