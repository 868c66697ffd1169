/*
 * Connects a SwitchToggle to one integer preference in both directions. Awake subscribes to the
 * switch, and a player's change runs through SetToggleState, which stores it and posts the notice.
 * The other way, UpdateToggleState reads the preference and sets the switch silently, on Awake and
 * on every enable. The two concrete classes differ only in the preference key and the remote
 * variable that gives its default.
 */
#include "ui/audio/SettingsAudioToggle.h"

#include <fmt/format.h>

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/audio/AudioRemoteSettings.h"
#include "ui/audio/AudioSystem.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

Settings_MusicToggle::Settings_MusicToggle()
    : SettingsAudioToggle(std::string(AudioSystem::MusicEnabledPrefsKey), AudioRemoteSettings::MusicDefaultValue) {}

Settings_SFXToggle::Settings_SFXToggle()
    : SettingsAudioToggle(std::string(AudioSystem::SfxEnabledPrefsKey), AudioRemoteSettings::SfxDefaultValue) {}

void SettingsAudioToggle::Awake() {
    _toggle = Runtime::Ref<SwitchToggle>(GetGameObject().GetComponent<SwitchToggle>());
    if (SwitchToggle* toggle = _toggle.Get()) {
        // Subscribed before the first refresh below; that refresh sets the switch silently, so it
        // does not come back through these handlers.
        toggle->OnEnabledOptionSelected().Subscribe(*this, [this] { SetToggleState(true); });
        toggle->OnDisabledOptionSelected().Subscribe(*this, [this] { SetToggleState(false); });
    } else {
        Runtime::PlatformLog::Error(fmt::format("[AudioSystem] the sound toggle on '{}' has no SwitchToggle beside it; "
                                                "it cannot show or change \"{}\"",
                                                GetGameObject().Name(), _prefsKey));
    }
    UpdateToggleState();
}

// Picks up a choice changed elsewhere while the object was disabled. Before Awake has filled
// _toggle this does nothing.
void SettingsAudioToggle::OnEnable() { UpdateToggleState(); }

// The default is passed as GetInt's fallback and never written, so a player who has not chosen
// follows later changes of the remote variable. Once 0 or 1 is stored, the default no longer
// matters.
bool SettingsAudioToggle::CurrentValue() const {
    const int fallback = AudioRemoteSettings::Read(_defaultValueVariable) ? 1 : 0;
    if (!Runtime::KeyValueStore::HasShared()) return fallback > 0;
    return Runtime::KeyValueStore::Shared().GetInt(_prefsKey, fallback) > 0;
}

void SettingsAudioToggle::SetCurrentValue(bool value) {
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Warning(fmt::format("[AudioSystem] no key-value store is open; \"{}\" is not stored",
                                                _prefsKey));
        return;
    }
    Runtime::KeyValueStore::Shared().SetInt(_prefsKey, value ? 1 : 0);
}

void SettingsAudioToggle::UpdateToggleState() {
    // Silence matters here: a fired event would store the default as if the player had chosen it.
    if (SwitchToggle* toggle = _toggle.Get()) toggle->SetSwitch(CurrentValue(), true);
}

void SettingsAudioToggle::SetToggleState(bool state) {
    // Stored before posting, so an observer that reads CurrentValue sees the new state. With no
    // store open the notice still goes out and carries the state itself.
    SetCurrentValue(state);
    NotificationManager::Post(this, std::string(PrefsToggledNotification),
                              MakeContext({{"prefsKey", _prefsKey}, {"isActive", state}}));
}

}  // namespace Tarnwick::Spades
