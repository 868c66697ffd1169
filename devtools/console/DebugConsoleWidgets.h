#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "meta/cosmetics/IAvatarManager.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Sets one of the table's five card timings, in seconds, for the running game; the table takes its
// remote values again when the game scene is next loaded. The hint shows the reference values.
class DebugConsoleSpeedVariables : public Runtime::Component {
public:
    struct Timing {
        std::string_view option;
        std::string_view hint;
    };
    static constexpr Timing Timings[] = {
        {"cardPlayAnimationSpeed", "Default: 0.25s\n v2: 0.60s"},
        {"cardPlayedDelay", "Default: 0.66s\n v2: 0.40s"},
        {"trickWinCollection", "Default: 0.25s\n v2: 0.25s"},
        {"trickPileMove", "Default: 2s\n v2: 1.5s"},
        {"beforeCardStackDelay", "Default: 1s\n v2: .60s"},
    };

    Runtime::Ref<Runtime::Dropdown> _dropdown;
    Runtime::Ref<Runtime::Button> _setValueButton;
    Runtime::Ref<Runtime::InputField> _inputField;
    Runtime::Ref<Runtime::Text> _defaultText;

    void UpdateHint(int index);
    // Writes the typed seconds into the timing the dropdown names; false when nothing was set (no
    // table, or not a number).
    bool SetValue();

protected:
    Runtime::Task<> Start() override;
    void OnEnable() override;

private:
    bool _bound = false;
};

// Chooses the avatar of one seat type among all avatars.
class DebugConsoleSetAvatarDropdown : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Dropdown> _dropdown;
    IAvatarManager::AvatarType _avatarType = IAvatarManager::AvatarType::Player;

    // Fills the dropdown from the avatar manager and shows the seat's current avatar.
    void Fill();

protected:
    Runtime::Task<> Start() override;
};

// The on/off switch stored under "interstatialAdsEnabled" (1 is on).
class DebugInterstatialAds : public Runtime::Component {
public:
    static constexpr std::string_view interstatialAdsEnabledKey = "interstatialAdsEnabled";

    Runtime::Ref<Runtime::Toggle> interstatialAdsToggle;
    std::int32_t toggleValue = 0;

    void ToggleInterstatialAds(std::int32_t value);

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
