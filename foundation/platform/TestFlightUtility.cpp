/*
 * Decides whether the stored test-flight switch counts, by combining it with the kind of build.
 * The switch lives in the key-value store, and a process-wide atomic lets tests pretend to be
 * either kind of build. Both setters refresh debug mode after changing their value.
 */
#include "foundation/platform/TestFlightUtility.h"

#include <atomic>
#include <string_view>

#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {
// What kind of build this is does not change with the scene; any thread may ask.
struct BuildKindState {
    static constexpr std::string_view Name = "TestFlightUtility";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // -1: follow the build option; 0/1: a test's choice.
    std::atomic<int> developmentBuildForTests{-1};
    // Returns to the build option first and refreshes second, so the refresh already sees the
    // restored value.
    void Reset() {
        developmentBuildForTests.store(-1);
        DebugManager::RefreshDebugMode();
    }
};

std::atomic<int>& DevelopmentBuildForTests() { return ProcessState::Of<BuildKindState>().developmentBuildForTests; }

bool DevelopmentBuild() {
    const int forced = DevelopmentBuildForTests().load();
    // With -1 the compiled option decides; 0 forces a release build and 1 a development build.
    return forced < 0 ? TestFlightUtility::IsDevelopmentBuild() : forced == 1;
}
}  // namespace

std::optional<bool> TestFlightUtility::IsTestFlightBuildOverride() {
    // With no shared store the switch reads as unset instead of reaching for a store that is not
    // there.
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
    // Unset and a stored 0 both give false; only a stored non-zero value gives true.
    return value.has_value() && *value;
}

void TestFlightUtility::SetDevelopmentBuildForTests(std::optional<bool> value) {
    DevelopmentBuildForTests().store(value ? (*value ? 1 : 0) : -1);
    DebugManager::RefreshDebugMode();
}

}  // namespace Tarnwick
