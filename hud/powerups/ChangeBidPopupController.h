#pragma once

#include <array>
#include <memory>

#include "hud/powerups/ChangeBidButtonControllerBase.h"

namespace Tarnwick {
class UIPointerController;
}

namespace Tarnwick::Spades {

// The Change Bid button inside the round-end popup. It comes and goes with its popup, so it has no show
// or hide of its own; on "ChangeBidTutorialTimePopup" it lifts the score panel, its footer and itself
// above the tutorial overlay and points at itself with the hand, until the power-up executes.
class ChangeBidPopupController : public ChangeBidButtonControllerBase {
public:
    static constexpr const char* TutorialNotification = "ChangeBidTutorialTimePopup";
    static constexpr int HighlightSortingOrder = 1;
    static constexpr double PointerFadeSeconds = 0.5;

    ChangeBidPopupController();
    ~ChangeBidPopupController() override;

    // Template values.
    Runtime::Ref<Runtime::GameObject> _scoreWidget;
    Runtime::Ref<Runtime::Text> _footerText;
    Runtime::Ref<Runtime::GameObject> _buttonRectTransform;

    // The popup's button names no figure after a language change (its text takes none).
    void OnLocaleChanged() override { SetButtonText({}); }
    // The tap has done its work: the tutorial's lift and hand go.
    void OnExecutePowerUpImmediate(const NotificationPtr& notification) override;

    // Null while no tutorial points at the button.
    UIPointerController* Pointer() const { return _changeBidPointer.get(); }
    bool IsHighlighted() const { return _highlighted; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void Highlight();
    void RemoveHighlight();
    // What the tutorial lifts: the score panel, the footer and the button (null where one is gone).
    std::array<Runtime::GameObject*, 3> Lifted() const;

    std::unique_ptr<UIPointerController> _changeBidPointer;
    bool _highlighted = false;
};

}  // namespace Tarnwick::Spades
