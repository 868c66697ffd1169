#pragma once

// What the loader targets share: the headless engine the loaders expect (one frame loop for the whole
// run, since its worker pool is costly to start), a fresh memory store, write queue and service
// container for every input, and the line between a loader's documented failure and a fault.
//
// A fault ends the run at once with a line that names it: libFuzzer keeps the input as a crash.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/util/Demangle.h"

namespace LoaderFuzz {

// Stops the run with the fault named. Used for broken invariants and for failures no loader
// documents; the input that led here is what libFuzzer keeps.
[[noreturn]] inline void Fault(std::string_view what) {
    std::fprintf(stderr, "\n==== loader fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

#define LOADER_FUZZ_CHECK(condition)                                                        \
    do {                                                                                    \
        if (!(condition)) ::LoaderFuzz::Fault("check failed: " #condition " (" __FILE__ ")"); \
    } while (0)

// Names whatever is in flight: its dynamic type and message.
inline std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Runtime::DemangledName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

// Drops every line: the loaders log each unreadable input, and writing those to the console would
// cost more than the parse. Errors are what the targets expect, so nothing is lost.
class QuietDebug final : public IDebug {
public:
    using IDebug::LogException;
    void Log(std::string_view) override {}
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
    void LogException(const std::exception&) override {}
    void LogException(const std::exception&, std::string_view) override {}
};

// The console is dropped too, except for the engine's last word on a failure that nothing caught: a
// task that failed with nobody to observe it is an error that escaped its loader.
inline void PlatformLine(Runtime::LogLevel level, std::string_view text) {
    static constexpr std::string_view escaped[] = {"A task failed and nobody observed it", "A forgotten task failed",
                                                   "A task continuation threw"};
    if (level != Runtime::LogLevel::Error) return;
    for (const std::string_view prefix : escaped)
        if (text.substr(0, prefix.size()) == prefix) Fault(text);
}

// The engine of a run, made on first use and never destroyed: its worker pool outlives every input,
// and nothing at exit has to wait for it.
inline Runtime::FrameLoop& Loop() {
    static Runtime::FrameLoop* loop = [] {
        Runtime::PlatformLog::SetSink(&PlatformLine);
        return new Runtime::FrameLoop();
    }();
    return *loop;
}

// How often it spins is the scheduler's doing, not the input's: not traced for coverage either.
__attribute__((no_sanitize("coverage"))) inline void WaitForWorkers(std::chrono::steady_clock::time_point deadline) {
    while (Loop().Pool().IsBusy() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

// One input's world: an empty memory store as the shared store, an empty write queue and a service
// container holding only the quiet logger. Everything is put back when the input is done, so no input
// sees what an earlier one left.
class Session {
public:
    Session() {
        Loop();
        Tarnwick::ProcessState::ResetForTests();
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        container->AddService<IDebug>(debug);
        Tarnwick::GameSystems::SetContainer(container);
    }
    ~Session() {
        Tarnwick::GameSystems::SetContainer(nullptr);
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs frames until the task has ended. Each frame waits for the workers first, so an input takes
    // the same frames however fast the worker parses, and nothing here is traced for coverage: the
    // coverage of a run, and with it the inputs the run keeps, must depend on the inputs alone, not on
    // the clock. A task that has not ended after ten seconds is a hang, which is a fault of its own.
    template <class T>
    __attribute__((no_sanitize("coverage"))) void Await(const Runtime::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted()) {
            WaitForWorkers(deadline);
            Loop().RunFrames(1);
            if (std::chrono::steady_clock::now() > deadline) Fault("a load did not end within ten seconds");
        }
    }

    // The writes queued so far, applied to the store as at the end of a frame.
    void Flush() { Tarnwick::PrefsManager::InternalSave(); }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<QuietDebug> debug = std::make_shared<QuietDebug>();
    std::shared_ptr<Tarnwick::ServiceLocatorContainer> container = std::make_shared<Tarnwick::ServiceLocatorContainer>();

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

// Runs `step`: a thrown Runtime::JsonError (the loaders' word for text that does not read) gives
// false; any other exception is a fault.
template <class Step>
bool ReadsOrJsonError(std::string_view what, Step&& step) {
    try {
        step();
        return true;
    } catch (const Runtime::JsonError&) {
        return false;
    } catch (...) {
        Fault(std::string(what) + " threw " + Describe(std::current_exception()));
    }
}

// Awaits a load: none when it failed with a Runtime::JsonError (text that does not read), the result
// when it succeeded; any other failure is a fault.
template <class T>
std::optional<T> AwaitLoad(Session& session, const Runtime::Task<T>& load) {
    session.Await(load);
    if (load.IsFaulted()) {
        const std::exception_ptr error = load.Exception();
        try {
            std::rethrow_exception(error);
        } catch (const Runtime::JsonError&) {
            return std::nullopt;
        } catch (...) {
            Fault("Load failed on the stored text: " + Describe(error));
        }
    }
    return load.Result();
}

// Runs `step`, which documents no failure: any exception is a fault.
template <class Step>
void NeverThrows(std::string_view what, Step&& step) {
    try {
        step();
    } catch (...) {
        Fault(std::string(what) + " threw " + Describe(std::current_exception()));
    }
}

}  // namespace LoaderFuzz
