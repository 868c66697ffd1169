/*
 * Decides whether the bid screen offers its tutorial, and opens that tutorial on a tap. Awake
 * fills in the popup manager when the template gave none, hooks up the button and sets the first
 * visibility; each later Refresh runs the same test again.
 */
#include "table/bidding/BiddingTutorialButton.h"

#include <memory>

#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "table/IUIHelper.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

void BiddingTutorialButton::Awake() {
    if (!popupManager.Get()) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    if (Runtime::Button* pressed = button.Get()) pressed->OnClick().Subscribe(*this, [this] { OnClick(); });
    Refresh();
}

bool BiddingTutorialButton::ShouldShow() const {
    const auto remote = GameSystems::TryGet<RemoteConfigService>();
    // A missing config service or an unset variable counts as switched on.
    if (remote && !remote->GetVariable<bool>(std::string(ActiveVariable), true)) return false;
    // Before a round is dealt there is no game to be scripted yet.
    const auto rails = GameSystems::TryGet<IOnTheRailsManager>();
    const std::shared_ptr<IUIHelper> helper = IUIHelper::Instance();
    const ContextPtr context = helper ? helper->GameContext() : nullptr;
    // The button is hidden only when all four conditions hold, so a missing manager, helper or
    // context leaves it visible.
    return !(rails && context && context->Contains("round") && rails->IsOnTheRails(*context));
}

void BiddingTutorialButton::Refresh() {
    const bool show = ShouldShow();
    if (GetGameObject().ActiveSelf() != show) GetGameObject().SetActive(show);
}

void BiddingTutorialButton::OnClick() {
    PopupManager* popups = popupManager.Get();
    // Looked up again because none may have existed at Awake; without one the tap does nothing.
    if (!popups) popups = PopupManager::Resolve();
    if (!popups) return;
    popups->ShowPopup(PopupType::PriorityPopup, tutorialTemplate, nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
