#include "foundation/platform/TestFlightUtility.h"

#include <atomic>

#include "foundation/core/DebugManager.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {
// -1: follow the build option; 0/1: a test's choice.
std::atomic<int> developmentBuildForTests{-1};

bool DevelopmentBuild() {
    const int forced = developmentBuildForTests.load();
    return forced < 0 ? TestFlightUtility::IsDevelopmentBuild() : forced == 1;
}
}  // namespace

std::optional<bool> TestFlightUtility::IsTestFlightBuildOverride() {
    if (!Runtime::KeyValueStore::HasShared()) return std::nullopt;
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(k_prefsKey)) return std::nullopt;
    return store.GetInt(k_prefsKey) != 0;
}

void TestFlightUtility::SetIsTestFlightBuildOverride(std::optional<bool> value) {
    auto& store = Runtime::KeyValueStore::Shared();
    if (value)
        store.SetInt(k_prefsKey, *value ? 1 : 0);
    else
        store.DeleteKey(k_prefsKey);
    DebugManager::RefreshDebugMode();
}

bool TestFlightUtility::IsTestFlightBuild() {
    // A release build never even looks at the stored switch.
    if (!DevelopmentBuild()) return false;
    const auto value = IsTestFlightBuildOverride();
    return value.has_value() && *value;
}

void TestFlightUtility::SetDevelopmentBuildForTests(std::optional<bool> value) {
    developmentBuildForTests.store(value ? (*value ? 1 : 0) : -1);
    DebugManager::RefreshDebugMode();
}

}  // namespace Tarnwick
