/*
 * Picks the back end from the stored choice, or from debug mode when none is stored.
 */
#include "foundation/core/EnvironmentManager.h"

#include "foundation/core/DebugManager.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

BackendEnvironment EnvironmentManager::GetBackendEnvironment() {
    auto& store = Runtime::KeyValueStore::Shared();
    // Presence is tested separately because a stored Dev is 0 and must still count as a choice.
    if (store.HasKey(prefsKey)) return static_cast<BackendEnvironment>(store.GetInt(prefsKey));
    return DebugManager::IsDebug() ? BackendEnvironment::Dev : BackendEnvironment::Live;
}

void EnvironmentManager::SetBackendEnvironment(BackendEnvironment environment) {
    PrefsManager::Save(prefsKey, static_cast<std::int32_t>(environment));
}

}  // namespace Tarnwick
