#include "content/tutorial/pages/TutorialPopup.h"

#include <exception>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

void TutorialPopup::ShowImpl() {
    std::string panels(TutorialPanelsDefault);
    if (auto remote = GameSystems::TryGet<RemoteConfigService>())
        panels = remote->GetVariable<std::string>(std::string(TutorialPanelsVariable), panels);
    if (Runtime::GameObject* skip = _skipTutorialButton.Get()) skip->SetActive(panels == Skippable);

    PaginationManager* navigator = pagination.Get();
    const ContextPtr context = CurrentContext();
    if (!navigator || !context) return;
    bool closeOnLastPage = true;
    try {
        if (!context->TryGetAs(enableCloseOnLastPageKey, closeOnLastPage)) return;
    } catch (const std::exception& error) {
        // A value that is no bool leaves the panel as its template made it rather than fail the show.
        Runtime::PlatformLog::Warning(std::string("TutorialPopup: ") + error.what());
        return;
    }
    navigator->SetEnableCloseOnLastPage(closeOnLastPage);
    // The navigator reads its switch when it starts; one that started already is told at once.
    if (!closeOnLastPage) navigator->EnableCloseButton();
}

void TutorialPopup::CloseTutorial() {
    if (!IsClosing()) CloseAsVoid();
}

void RulesPopup::ClosePopup() {
    if (!IsClosing()) CloseAsVoid();
}

}  // namespace Tarnwick::Spades
