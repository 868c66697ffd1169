/*
 * Hides the button when remote configuration turns it off; otherwise each press asks the popup
 * manager to show the tutorial template.
 */
#include "hud/results/ScoringTutorialButton.h"

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

void ScoringTutorialButton::Awake() {
    if (!popupManager.Get()) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    // Without a config service the button counts as active.
    const auto remote = GameSystems::TryGet<RemoteConfigService>();
    const bool active = remote ? remote->GetVariable<bool>(std::string(ActiveVariable), true) : true;
    if (!active) {
        GetGameObject().SetActive(false);
        return;
    }
    // Reached only when active, so a hidden button gets no press handler.
    if (Runtime::Button* pressed = button.Get()) pressed->OnClick().Subscribe(*this, [this] { OnClick(); });
}

void ScoringTutorialButton::OnClick() {
    PopupManager* popups = popupManager.Get();
    // The field is still empty if no manager resolved in Awake, so look again.
    if (!popups) popups = PopupManager::Resolve();
    if (!popups) return;
    popups->ShowPopup(PopupType::PriorityPopup, tutorialTemplate, nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
