/*
 * Keeps one version text under a fixed key in the shared key-value store. A missing key stands for
 * no version, so setting none deletes the key and the next read returns none.
 */
#include "foundation/platform/LocalVersionUtility.h"

#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades::Utility {

std::optional<std::string> LocalVersionUtility::CurrentVersion() {
    auto& store = ::Runtime::KeyValueStore::Shared();
    if (!store.HasKey(LocalVersionPrefsKey)) return std::nullopt;
    return store.GetString(LocalVersionPrefsKey);
}

void LocalVersionUtility::SetCurrentVersion(std::optional<std::string> version) {
    auto& store = ::Runtime::KeyValueStore::Shared();
    if (version)
        store.SetString(LocalVersionPrefsKey, std::move(*version));
    else
        store.DeleteKey(LocalVersionPrefsKey);
}

}  // namespace Tarnwick::Spades::Utility
