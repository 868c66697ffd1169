#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/TimeSpan.h"

class IDebug;

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CountdownTimer;

// The profile's button that opens the username popup. After a name change it stays disabled for seven
// days, counted by the countdown timer beside it, which keeps the finish time across restarts.
class UsernameChangeButtonController : public Runtime::Component {
public:
    static constexpr std::string_view UsernamePopupId = "Popup.UsernameSelection";
    // The cooldown's own store key, and the key every countdown once shared, read once for a player who
    // changed their name before the cooldown had a key of its own.
    static constexpr std::string_view CooldownKey = "UsernameChangeCooldown.FinishTime";
    static constexpr std::string_view LegacyCooldownKey = "FinishTime";
    static constexpr Runtime::TimeSpan Cooldown{7 * Runtime::TimeSpan::TicksPerDay};

    // Template values.
    Runtime::Ref<Runtime::Button> _usernameButton;
    Runtime::Ref<CountdownTimer> _countdownTimer;
    Runtime::Ref<Runtime::Text> _countdownText;
    Runtime::Ref<Runtime::Text> _buttonText;
    Runtime::Ref<Runtime::Image> _buttonIcon;
    Runtime::Color activeButton{1, 1, 1, 1};
    Runtime::Color inactiveButton{0.5f, 0.5f, 0.5f, 1};

    bool IsCoolingDown() const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void OpenUsernameSelectionPopup();
    void OnPopupClosed(const ContextPtr& context);
    void StartCooldownTimer();
    void SetButtonState();
    void EnableButton();
    void DisableButton();
    void Tint(Runtime::Color color);

    std::shared_ptr<IDebug> iDebug;
};

}  // namespace Tarnwick::Spades
