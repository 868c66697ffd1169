// The game's entry point. Until the window and the launch sequence exist, it starts the engine
// headless, runs the frame loop for a moment and reports what it did.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolderLock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"

#ifndef SPADES_RESOURCES_DIR
#define SPADES_RESOURCES_DIR "resources"
#endif

namespace {
constexpr int kFrames = 60;

int Run(int argc, char** argv) {
    const auto folders = Runtime::DataFolders::Resolve(argc, argv, SPADES_RESOURCES_DIR);
    Runtime::DataFolders::SetCurrent(folders);

    // Held until the process ends: a second game on the same folder would save over this one's data.
    auto lock = Runtime::DataFolderLock::TryAcquire(folders.PersistentData());
    if (!lock) {
        Runtime::PlatformLog::Error("Cannot start: " + lock.Error().message);
        return 1;
    }
    // With the lock held nothing else writes here, so any temporary file of an atomic save is one that
    // a kill or a crash cut short.
    const auto sweep = Runtime::Files::RemoveStaleTemporaries(folders.PersistentData());
    if (!sweep.removed.empty()) {
        Runtime::PlatformLog::Info("Removed " + std::to_string(sweep.removed.size()) +
                                   " temporary file(s) left by an interrupted save in " +
                                   folders.PersistentData().string());
    }
    for (const auto& failure : sweep.failures) Runtime::PlatformLog::Warning(failure.message);

    auto opened = Runtime::SqliteKeyValueStore::Open(folders.PersistentData() / Runtime::SqliteKeyValueStore::DefaultFileName);
    if (!opened.store) {
        Runtime::PlatformLog::Error("Cannot start: " + opened.message);
        return 1;
    }
    if (!opened.message.empty()) Runtime::PlatformLog::Warning(opened.message);
    Runtime::KeyValueStore::SetShared(std::shared_ptr<Runtime::IKeyValueStore>(std::move(opened.store)));

    Runtime::FrameLoop loop;
    auto services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    Tarnwick::GameSystems::SetContainer(services);
    services->AddService<IDebug>(std::make_shared<Tarnwick::DebugEngine>());

    auto& store = Runtime::KeyValueStore::Shared();
    const int launches = store.GetInt("headlessLaunchCount") + 1;
    Tarnwick::PrefsManager::Save("headlessLaunchCount", launches);

    loop.RunFrames(kFrames);
    loop.RequestQuit();

    std::printf("Spades engine ran headless: %lld frames, %.2f s of game time.\n",
                static_cast<long long>(loop.GetTime().FrameCount()), loop.GetTime().ScaledTime());
    std::printf("Persistent data: %s (launch %d)\n", folders.PersistentData().string().c_str(), launches);
    std::printf("The table and its window are not built yet; exiting.\n");

    // Some keys are written to the store directly rather than through the write queue, and a save
    // that failed at quit still holds this session's writes; only a save makes them durable. Exiting
    // as if all went well would hide that they are lost.
    const bool saved = store.Save();
    Tarnwick::GameSystems::SetContainer(nullptr);
    Runtime::KeyValueStore::SetShared(nullptr);
    if (!saved) {
        Runtime::PlatformLog::Error("The game's data could not be saved to " +
                                    (folders.PersistentData() / Runtime::SqliteKeyValueStore::DefaultFileName).string() +
                                    "; the changes of this session are lost.");
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Fatal: ") + e.what());
        return 1;
    }
}
