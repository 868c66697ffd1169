/*
 * Ties a settings switch to an integer preference in the key-value store. The stored value flows
 * to the switch on Awake and on each enable; the player's choice flows back through
 * SetToggleState, which stores it and then posts a notification. Without an open store the remote
 * default is shown and a choice is not kept, though the notification still goes out.
 */
#include "hud/tracker/PreviouslyPlayedCardsToggle.h"

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/HudRemoteSettings.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

void PreviouslyPlayedCardsToggle::Awake() {
    _toggle = Runtime::Ref<SwitchToggle>(GetGameObject().GetComponent<SwitchToggle>());
    if (SwitchToggle* toggle = _toggle.Get()) {
        toggle->OnEnabledOptionSelected().Subscribe(*this, [this] { SetToggleState(true); });
        toggle->OnDisabledOptionSelected().Subscribe(*this, [this] {
            SetCurrentValue(false);
            SetToggleState(false);
        });
    } else {
        Runtime::PlatformLog::Error("PreviouslyPlayedCardsToggle on '" + GetGameObject().Name() +
                                    "': no SwitchToggle beside it; it cannot show or change \"" + prefsKey + "\"");
    }
    UpdateToggleState();
}

// Reads the store again, so a value changed while this object was disabled shows on return.
void PreviouslyPlayedCardsToggle::OnEnable() { UpdateToggleState(); }

bool PreviouslyPlayedCardsToggle::CurrentValue() const {
    // The fallback is an integer because the preference is stored as one; a value above 0 reads as
    // on.
    const int fallback = HudRemoteSettings::ReadBool(std::string(DefaultVariable), true) ? 1 : 0;
    if (!Runtime::KeyValueStore::HasShared()) return fallback > 0;
    return Runtime::KeyValueStore::Shared().GetInt(prefsKey, fallback) > 0;
}

void PreviouslyPlayedCardsToggle::SetCurrentValue(bool value) {
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Warning("PreviouslyPlayedCardsToggle: no key-value store is open; \"" + prefsKey +
                                      "\" is not stored");
        return;
    }
    Runtime::KeyValueStore::Shared().SetInt(prefsKey, value ? 1 : 0);
}

void PreviouslyPlayedCardsToggle::SetToggleState(bool state) {
    // Stored before the post, so an observer that reads the preference finds the new value.
    SetCurrentValue(state);
    NotificationManager::Post(this, std::string(PrefsToggledNotification),
                              MakeContext({{"prefsKey", prefsKey}, {"isActive", state}}));
}

void PreviouslyPlayedCardsToggle::UpdateToggleState() {
    if (SwitchToggle* toggle = _toggle.Get()) toggle->SetSwitch(CurrentValue(), true);
}

}  // namespace Tarnwick::Spades
