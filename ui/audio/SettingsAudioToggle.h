#pragma once

#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class SwitchToggle;

// The settings screen's on/off switch of one stored sound choice. The switch on the same object shows
// the stored choice (its default from a remote variable, read every time, until the player has chosen)
// and stores every change at once, posting "PrefsToggled" with {"prefsKey", "isActive"}. The settings
// screen acts on the notice; this component only keeps the choice.
class SettingsAudioToggle : public Runtime::Component {
public:
    static constexpr std::string_view PrefsToggledNotification = "PrefsToggled";

    const std::string& PrefsKey() const { return _prefsKey; }
    bool CurrentValue() const;
    void SetCurrentValue(bool value);

    // Shows the stored choice without firing the switch's events.
    void UpdateToggleState();
    void SetToggleState(bool state);

protected:
    SettingsAudioToggle(std::string prefsKey, std::string defaultValueVariable)
        : _prefsKey(std::move(prefsKey)), _defaultValueVariable(std::move(defaultValueVariable)) {}

    void Awake() override;
    void OnEnable() override;

private:
    std::string _prefsKey;
    std::string _defaultValueVariable;
    Runtime::Ref<SwitchToggle> _toggle;
};

// The music choice, stored under "AudioSystem_MusicEnabled".
class Settings_MusicToggle final : public SettingsAudioToggle {
public:
    Settings_MusicToggle();
};

// The sound-effects choice, stored under "AudioSystem_SfxEnabled".
class Settings_SFXToggle final : public SettingsAudioToggle {
public:
    Settings_SFXToggle();
};

}  // namespace Tarnwick::Spades
