#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class SwitchToggle;

// An on/off setting kept as 1 or 0 under a key of its own in the key-value store, shown by the
// SwitchToggle on the same object. Every change is stored at once and posts "PrefsToggled" with
// {"prefsKey", "isActive"}; whoever reads the key honours it.
class PrefsToggle : public Runtime::Component {
public:
    static constexpr std::string_view PrefsToggledNotification = "PrefsToggled";

    PrefsToggle() = default;
    PrefsToggle(std::string prefsKey, bool defaultValue) : _prefsKey(std::move(prefsKey)), _default(defaultValue) {}

    const std::string& PrefsKey() const { return _prefsKey; }
    // The value shown while nothing is stored. Changing it shows the new default at once when the key is
    // still absent.
    bool Default() const { return _default; }
    void SetDefault(bool value);

    bool CurrentValue() const;
    void SetCurrentValue(bool value);

    // Shows the stored value without firing the switch's events.
    void UpdateToggleState();
    void SetToggleState(bool state);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::string _prefsKey;
    bool _default = false;
    Runtime::Ref<SwitchToggle> _toggle;
};

}  // namespace Tarnwick::Spades
