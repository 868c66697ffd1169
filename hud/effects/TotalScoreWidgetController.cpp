/*
 * Shows both teams' totals and, if the remote setting allows, opens and closes a score panel on
 * tap. Awake reads the setting and registers the notifications that refresh the scores, reset them
 * or switch the button. A tap goes through ToggleInfoWidget to RunToggle, which closes the panel
 * if one is held and otherwise makes one. The isAnimating flag is shared by both directions, so
 * one toggle runs at a time.
 */
#include "hud/effects/TotalScoreWidgetController.h"

#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudRemoteSettings.h"
#include "hud/effects/TotalScoreInfoWidgetController.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

void TotalScoreWidgetController::Awake() {
    // The widget stays invisible at scale zero until InitializeWidget grows it.
    GetTransform().SetLocalScale({0, 0, 0});
    // Not tappable at first; only EnableWidgetButton turns the button on, and it does nothing when
    // the setting is off.
    if (auto* button = tappableButton.Get()) button->SetInteractable(false);
    assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
    // Read before the observers are registered, because it decides below whether the round and
    // bidding notifications matter. A missing setting counts as off.
    showPopupOnTap = HudRemoteSettings::ReadBool(std::string(ShowPopupOnTapVariable), false);

    // Binds a notification name to a member function, with this widget as the observer that
    // OnDestroy later removes.
    const auto observe = [this](const char* name, void (TotalScoreWidgetController::*handler)(const NotificationPtr&)) {
        NotificationManager::AddObserver(name, *this,
                                         [this, handler](const NotificationPtr& notification) {
                                             (this->*handler)(notification);
                                         });
    };
    if (showPopupOnTap) {
        observe("RoundOver", &TotalScoreWidgetController::DisableAndCloseWidget);
        observe("BiddingOver", &TotalScoreWidgetController::EnableWidgetButton);
    }
    observe("PostRoundOverScoringAnimation", &TotalScoreWidgetController::SetPlayerScores);
    observe("PostPointDoublerAnimation", &TotalScoreWidgetController::SetPlayerScores);
    observe("PostPopupRoundOverClose", &TotalScoreWidgetController::SetPlayerScores);
    observe("PostGameOver", &TotalScoreWidgetController::ResetWidget);
    observe("DebugChangeScore", &TotalScoreWidgetController::SetPlayerScores);
}

void TotalScoreWidgetController::ResolveInfoWidgetTemplate() {
    // Looks the template up only while none is held, so it can be called again and a lookup that
    // found nothing is retried on the next opening.
    if (!totalScoreInfoWidgetTemplate && gameAssetDataHolder)
        totalScoreInfoWidgetTemplate =
            gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, InfoWidgetId);
}

Runtime::Task<> TotalScoreWidgetController::Start() {
    ResolveInfoWidgetTemplate();
    if (showPopupOnTap) {
        if (auto* button = tappableButton.Get())
            button->OnClick().Subscribe(*this, [this] { ToggleInfoWidget(); });
    }
    return {};
}

void TotalScoreWidgetController::OnDestroy() {
    if (auto* button = tappableButton.Get()) button->OnClick().Clear();
    NotificationManager::RemoveObserver(this);
}

void TotalScoreWidgetController::InitializeWidget() {
    // The scores are in place before the widget starts to grow, so it never appears with the
    // template's texts.
    SetPlayerScores();
    // Back to zero, so that a repeated call plays the whole growth again.
    GetTransform().SetLocalScale({0, 0, 0});
    Runtime::Tweens::Scale(GetTransform(), 1.0f, AppearDuration).SetEase(Runtime::Ease::OutBack);
}

// The notification is only a signal; the totals come from the model, which is why several
// different events can share this handler.
void TotalScoreWidgetController::SetPlayerScores(const NotificationPtr&) {
    auto model = IUIHelper::Instance();
    if (auto* text = playerTotalScoreText.Get()) text->SetText(std::to_string(model->playerTeamData().totalScore));
    if (auto* text = opponentTotalScoreText.Get())
        text->SetText(std::to_string(model->opponentTeamData().totalScore));
}

// Writes zeros without asking the model, so the display does not depend on whether the model has
// been reset yet.
void TotalScoreWidgetController::ResetWidget(const NotificationPtr&) {
    if (auto* text = playerTotalScoreText.Get()) text->SetText("0");
    if (auto* text = opponentTotalScoreText.Get()) text->SetText("0");
}

void TotalScoreWidgetController::DisableAndCloseWidget(const NotificationPtr&) {
    if (auto* button = tappableButton.Get()) button->SetInteractable(false);
    // Toggling with no panel held would open one, hence the test.
    if (totalScoreInfoWidgetController) ToggleInfoWidget();
}

void TotalScoreWidgetController::EnableWidgetButton(const NotificationPtr&) {
    if (!showPopupOnTap) return;
    if (auto* button = tappableButton.Get()) button->SetInteractable(true);
}

void TotalScoreWidgetController::ToggleInfoWidget() {
    if (isAnimating) return;
    // Set before RunToggle is called, since a run that ends early clears the flag itself; setting
    // it afterwards could leave it on and block later taps.
    isAnimating = true;
    // Kept in a member so that the task outlives this call while the animation runs.
    _toggling = RunToggle();
}

// Each of the three ways out clears isAnimating. A new way out must do so too, or the widget stops
// answering taps.
Runtime::Task<> TotalScoreWidgetController::RunToggle() {
    if (TotalScoreInfoWidgetController* panel = totalScoreInfoWidgetController.Get()) {
        RotateArrowDown();
        Runtime::Task<> closing = panel->AnimateClose();
        co_await closing;
        // The panel has destroyed itself by now. The reference is dropped before the flag is
        // cleared, so the next tap takes the opening branch.
        totalScoreInfoWidgetController.Reset();
        isAnimating = false;
        co_return;
    }
    RotateArrowUp();
    TotalScoreInfoWidgetController* opened = nullptr;
    // A tap can come before the widget's first frame (a toggle from code right after it was made).
    ResolveInfoWidgetTemplate();
    if (assetInstantiator && totalScoreInfoWidgetTemplate) {
        if (auto instance = assetInstantiator->InstantiateLocal(totalScoreInfoWidgetTemplate, &GetGameObject())) {
            // Behind the widget's own face, so that the panel drops out from under it.
            instance->SetSiblingIndex(0);
            opened = instance->GetComponent<TotalScoreInfoWidgetController>();
            // An instance without the controller could be neither animated nor closed, so it is
            // destroyed and handled as a failed opening.
            if (!opened) Runtime::Destroy(*instance);
        }
    }
    if (!opened) {
        Runtime::PlatformLog::Error("TotalScoreWidgetController on '" + GetGameObject().Name() + "': the widget '" +
                                    std::string(InfoWidgetId) + "' could not be made; the panel stays closed");
        // The arrow was turned before the panel was known to exist, so it is turned back.
        RotateArrowDown();
        isAnimating = false;
        co_return;
    }
    // Stored before the opening move, so OpenPanel already returns the panel while it slides.
    totalScoreInfoWidgetController = Runtime::Ref<TotalScoreInfoWidgetController>(opened);
    Runtime::Task<> opening = opened->AnimateOpen();
    co_await opening;
    isAnimating = false;
}

void TotalScoreWidgetController::RotateArrowUp() { RotateArrow(180); }
void TotalScoreWidgetController::RotateArrowDown() { RotateArrow(0); }

// The angle is a target, not a step, so asking twice for the same side leaves the arrow there.
void TotalScoreWidgetController::RotateArrow(float degrees) {
    if (auto* arrow = widgetArrow.Get())
        Runtime::Tweens::LocalRotate(arrow->GetTransform(), {0, 0, degrees}, ArrowDuration);
}

}  // namespace Tarnwick::Spades
