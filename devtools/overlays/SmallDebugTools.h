#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class Dropdown;
class GameObject;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A test scene's player of announcements: the dropdown lists the objects of `announcementsList` by
// name and the play button plays the selected one, through its feedback player, or else its timeline.
class AnnouncementsDebug : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Dropdown> debugDropdown;
    Runtime::Ref<Runtime::Button> playButton;
    std::vector<Runtime::Ref<Runtime::GameObject>> announcementsList;
    std::int32_t firstSelectedIndex = 0;

    // The dropdown's change (bound in the template): the play button is bound to the object at `index`.
    void OnDropdownValueChanged(int index);

protected:
    Runtime::Task<> Start() override;
};

// A test scene's button that opens the avatar picker for the left opponent's seat and waits until it
// has been closed.
class CosmeticsUnlockTester : public Runtime::Component {
public:
    static constexpr std::string_view PickerPopupId = "Popup.GameCosmeticsPickerPopup";
    static constexpr std::int32_t LeftOpponentSeat = 1;

    Runtime::Ref<Runtime::Button> button;

    // Shows the picker; ends when it has closed (at once when it cannot be shown).
    Runtime::Task<> Test();
    bool IsTesting() const { return _testing; }

protected:
    void Awake() override;

private:
    bool _testing = false;
};

}  // namespace Tarnwick::Spades
