#pragma once

#include <string_view>

#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

// The pages that explain the daily goals; wired to its close control.
class DailyGoalsTutorialPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.DailyGoalsTutorial";

    // Closes without waiting for the hide to end.
    void ClosePopup();
};

}  // namespace Tarnwick::Spades
