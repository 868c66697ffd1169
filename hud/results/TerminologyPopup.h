#pragma once

#include <string_view>

#include "ui/popups/PopupBase.h"

namespace Tarnwick::Spades {

// A static page of the game's terms (bid, nil, bags, ...), authored in its template; closes on its button.
class TerminologyPopup : public PopupBase {
public:
    static constexpr std::string_view PopupId = "Popup.TerminologyPopup";

    void ClosePopup() {
        if (!IsClosing()) CloseAsVoid();
    }
};

}  // namespace Tarnwick::Spades
