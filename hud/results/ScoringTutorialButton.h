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

// The round-over popup's "?": opens the scoring tutorial. It decides once, when it is made, whether it
// shows: not when "tutorial.RoundOverTutorialActive" is off.
class ScoringTutorialButton : public Runtime::Component {
public:
    static constexpr std::string_view ActiveVariable = "tutorial.RoundOverTutorialActive";

    // --- Template values ---
    std::string tutorialTemplate = "Popup.ScoringTutorial";
    Runtime::Ref<Runtime::Button> button;
    Runtime::Ref<PopupManager> popupManager;

    // Shows the tutorial on the priority layer, without a context.
    void OnClick();

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
