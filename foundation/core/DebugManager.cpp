/*
 * Answers whether debug mode is on and keeps the answer in an atomic, so that repeated questions
 * cost one load. Evaluate tries the forced flag, then the test-flight build, then the device list.
 * Code that changes an input stores it first and then calls RefreshDebugMode, which drops the kept
 * answer. The sources and the identifier set share the State mutex, but the installed callbacks
 * are copied out and called without it, so they may call back into this class.
 */
#include "foundation/core/DebugManager.h"

#include <atomic>
#include <mutex>

#include "foundation/core/ProcessState.h"
#include "foundation/platform/TestFlightUtility.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

namespace {
// The debug sources and the switches are the process's; any thread may read them.
struct State {
    static constexpr std::string_view Name = "DebugManager";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::mutex mutex;
    DebugManager::Sources sources;
    std::optional<std::set<std::string>> identifiers;
    std::atomic<bool> forceDebug{false};
    std::atomic<bool> advancedLogging{false};

    void Reset() {
        {
            std::lock_guard lock(mutex);
            sources = {};
            identifiers.reset();
        }
        forceDebug.store(false);
        advancedLogging.store(false);
        // Last, so that the next evaluation starts from the cleared inputs.
        DebugManager::RefreshDebugMode();
    }
};
State& GetState() { return ProcessState::Of<State>(); }

// -1 unknown, 0 off, 1 on. A generation counter keeps a refresh from being overwritten by an
// evaluation that started before it.
std::atomic<int> cachedDebug{-1};
std::atomic<unsigned> generation{0};
// One flag per thread: it marks re-entry on the same call stack, while another thread asking at
// the same moment still evaluates for itself.
thread_local bool evaluating = false;

bool Evaluate() {
    // The cheapest test comes first; the device check reads a callback and parses JSON.
    if (GetState().forceDebug.load()) return true;
    if (TestFlightUtility::IsTestFlightBuild()) return true;
    return DebugManager::IsTestDevice();
}
}  // namespace

bool DebugManager::IsDebug() {
    const int cached = cachedDebug.load(std::memory_order_acquire);
    if (cached >= 0) return cached == 1;
    // Anything the test-device check calls that logs would ask again: answer "no" inside it.
    if (evaluating) return false;
    evaluating = true;
    const unsigned startedAt = generation.load();
    bool result = false;
    try {
        result = Evaluate();
    } catch (...) {
        // Without this, the thread would take every later uncached question for a nested one and
        // answer false.
        evaluating = false;
        throw;
    }
    evaluating = false;
    // If evaluation began at generation 4 and SetForceDebug has since made it 5, the result goes
    // to this caller but is not kept.
    if (generation.load() == startedAt) cachedDebug.store(result ? 1 : 0, std::memory_order_release);
    return result;
}

bool DebugManager::IsTestDevice() {
    std::function<std::optional<std::string>()> readIds;
    {
        std::lock_guard lock(GetState().mutex);
        readIds = GetState().sources.testDeviceIds;
    }
    // Missing source, missing text, malformed JSON and a non-array all mean "not a test device".
    if (!readIds) return false;
    try {
        std::optional<std::string> text = readIds();
        if (!text) return false;
        const auto parsed = Runtime::JsonSerializer::TryParse(*text);
        if (!parsed || !parsed->is_array()) return false;
        const auto ids = Identifiers();
        for (const auto& id : *parsed) {
            // Entries that are not strings are skipped: with the list ["a1", 7, "b2"] and the
            // identifier "b2", the third entry gives true.
            if (id.is_string() && ids.count(id.get<std::string>())) return true;
        }
        return false;
    } catch (const std::exception& e) {
        // Goes straight to the platform console, not through the logger, whose plain lines depend
        // on the answer being worked out here.
        Runtime::PlatformLog::Error(std::string("Exception Message: ") + e.what() + "\nStackTrace: ");
        return false;
    }
}

std::set<std::string> DebugManager::Identifiers() {
    auto& state = GetState();
    std::function<std::vector<std::string>()> source;
    {
        std::lock_guard lock(state.mutex);
        if (state.identifiers) return *state.identifiers;
        source = state.sources.identifiers;
    }
    std::set<std::string> ids;
    if (source) {
        for (auto& id : source())
            if (!id.empty()) ids.insert(std::move(id));
    }
    std::lock_guard lock(state.mutex);
    // Two threads may both have gathered a set; the first one stored wins and both return it.
    if (!state.identifiers) state.identifiers = std::move(ids);
    return *state.identifiers;
}

bool DebugManager::ForceDebug() { return GetState().forceDebug.load(); }
void DebugManager::SetForceDebug(bool value) {
    GetState().forceDebug.store(value);
    RefreshDebugMode();
}
bool DebugManager::IsAdvancedLoggingEnabled() { return GetState().advancedLogging.load(); }
void DebugManager::SetIsAdvancedLoggingEnabled(bool value) { GetState().advancedLogging.store(value); }

void DebugManager::SetSources(Sources sources) {
    {
        std::lock_guard lock(GetState().mutex);
        GetState().sources = std::move(sources);
    }
    RefreshDebugMode();
}

void DebugManager::RefreshDebugMode() {
    // The counter moves before the answer is cleared. In the other order, an evaluation finishing
    // between the two steps would still see its starting number and store an outdated answer that
    // nothing clears.
    generation.fetch_add(1);
    cachedDebug.store(-1, std::memory_order_release);
}

}  // namespace Tarnwick
