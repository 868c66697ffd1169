/*
 * Ties a two-way switch to one integer key. A choice on the switch goes through SetToggleState
 * into the store and then out as a notification, while UpdateToggleState carries the stored value
 * back to the switch. The setting is read from the store at each refresh, so no second copy of it
 * is held here.
 */
#include "meta/settings/PrefsToggle.h"

#include <fmt/format.h>

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

void PrefsToggle::Awake() {
    _toggle = Runtime::Ref<SwitchToggle>(GetGameObject().GetComponent<SwitchToggle>());
    if (SwitchToggle* toggle = _toggle.Get()) {
        toggle->OnEnabledOptionSelected().Subscribe(*this, [this] { SetToggleState(true); });
        toggle->OnDisabledOptionSelected().Subscribe(*this, [this] { SetToggleState(false); });
    } else {
        Runtime::PlatformLog::Error(fmt::format("PrefsToggle on '{}' has no SwitchToggle beside it; \"{}\" cannot be "
                                                "shown or changed",
                                                GetGameObject().Name(), _prefsKey));
    }
    UpdateToggleState();
}

void PrefsToggle::OnEnable() { UpdateToggleState(); }

void PrefsToggle::SetDefault(bool value) {
    _default = value;
    UpdateToggleState();
}

bool PrefsToggle::CurrentValue() const {
    if (!Runtime::KeyValueStore::HasShared()) return _default;
    // An absent key reads as the default, passed in as 1 or 0. A stored value is on only above 0:
    // 2 reads as on, -1 as off.
    return Runtime::KeyValueStore::Shared().GetInt(_prefsKey, _default ? 1 : 0) > 0;
}

void PrefsToggle::SetCurrentValue(bool value) {
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Warning(fmt::format("PrefsToggle: no key-value store is open; \"{}\" is not kept", _prefsKey));
        return;
    }
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(_prefsKey, value ? 1 : 0);
    store.Save();
}

void PrefsToggle::UpdateToggleState() {
    if (SwitchToggle* toggle = _toggle.Get()) toggle->SetSwitch(CurrentValue(), true);
}

void PrefsToggle::SetToggleState(bool state) {
    SetCurrentValue(state);
    // Posted after the write, so with a store open an observer that reads the key finds the new
    // value there.
    NotificationManager::Post(this, std::string(PrefsToggledNotification),
                              MakeContext({{"prefsKey", _prefsKey}, {"isActive", state}}));
}

}  // namespace Tarnwick::Spades
