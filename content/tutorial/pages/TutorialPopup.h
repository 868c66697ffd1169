#pragma once

#include <string_view>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"
#include "ui/widgets/paging/PaginationManager.h"

namespace Tarnwick::Spades {

// A paged tutorial (how to play, how to bid, scoring, terms). Its skip control shows only when the
// remote "ftue.TutorialPanels" says "Skippable"; whoever opens it can hand in "enableCloseOnLastPage" to
// decide whether its close button waits for the last page (the settings let it close at any page).
class TutorialPopup : public PopupBase {
public:
    static constexpr std::string_view enableCloseOnLastPageKey = "enableCloseOnLastPage";
    static constexpr std::string_view TutorialPanelsVariable = "ftue.TutorialPanels";
    static constexpr std::string_view TutorialPanelsDefault = "Off";
    static constexpr std::string_view Skippable = "Skippable";

    // --- Template values ---
    // The skip control; may be absent.
    Runtime::Ref<Runtime::GameObject> _skipTutorialButton;
    // The page navigator; may be absent.
    Runtime::Ref<PaginationManager> pagination;

    // Called from the popup's controls: closes without waiting for the close to finish.
    void CloseTutorial();

protected:
    void ShowImpl() override;
};

// The rules: one scrolling panel of text.
class RulesPopup : public PopupBase {
public:
    // Called from the popup's controls: closes without waiting for the close to finish.
    void ClosePopup();
};

}  // namespace Tarnwick::Spades
