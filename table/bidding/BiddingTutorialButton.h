#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
}  // namespace Runtime

namespace Tarnwick::Spades {

class PopupManager;

// The bid screen's "?": opens the bidding tutorial. Not during the scripted first games, and not when
// "tutorial.BiddingTutorialActive" is off. The screen is made with the table, before any game is dealt,
// so it asks again each time the bid screen opens (`Refresh`), when the game's context says which game
// and round this is.
class BiddingTutorialButton : public Runtime::Component {
public:
    static constexpr std::string_view ActiveVariable = "tutorial.BiddingTutorialActive";

    // --- Template values ---
    std::string tutorialTemplate = "Popup.HowToBidTutorial";
    Runtime::Ref<Runtime::Button> button;
    Runtime::Ref<PopupManager> popupManager;

    // Shows the tutorial on the priority layer, without a context.
    void OnClick();
    // Shows or hides the button for the game now at the table.
    void Refresh();
    bool ShouldShow() const;

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
