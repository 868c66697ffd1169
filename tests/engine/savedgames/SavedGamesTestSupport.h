#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/board/SpadesGameBoardFrame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/support/ScopedServices.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/io/DataFolders.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace SavedGamesTest {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesGameBoardFrame;
using Tarnwick::Spades::SpadesGameBoardPlayerFrame;
using Tarnwick::Spades::Suit;

using TestSupport::RecordingDebug;

// A headless frame loop, a memory store, the bus, a logger and data folders of the test's own; the
// store outlives every saved-game store the test makes, so a new one is a restart of the app.
class SavedGamesFixture {
public:
    SavedGamesFixture()
        : _root(std::filesystem::temp_directory_path() /
                ("spades-savedgames-" + std::to_string(::getpid()) + "-" + std::to_string(NextId()))),
          _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(
            debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        services.container->AddService<IDebug>(debug);
        std::filesystem::create_directories(StreamingFolder());
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(_root / "persistent", StreamingFolder(), _root / "temp"));
    }
    ~SavedGamesFixture() {
        Runtime::DataFolders::ClearCurrent();
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    SavedGamesFixture(const SavedGamesFixture&) = delete;
    SavedGamesFixture& operator=(const SavedGamesFixture&) = delete;

    std::filesystem::path StreamingFolder() const { return _root / "streaming"; }

    // Runs frames until the task has ended and returns its result. The parse runs on a worker, whose
    // pace has nothing to do with the frames, so the frames are paced by the wall clock.
    template <class T>
    decltype(auto) Await(const Runtime::Task<T>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the task did not end in time");
            loop.RunFrames(1);
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return task.Result();
    }

    // A store as the app has it after its start-up: initialised.
    std::shared_ptr<Tarnwick::Spades::SpadesVisualizedSaveLoad> StartedStore() {
        auto saves = std::make_shared<Tarnwick::Spades::SpadesVisualizedSaveLoad>();
        Await(saves->Initialize());
        return saves;
    }

    // The end of the frame, where the queued writes reach the store.
    void EndFrame() { loop.RunFrames(1); }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    TestSupport::ScopedServices services;

private:
    static int NextId() {
        static std::atomic<int> id{0};
        return ++id;
    }

    std::filesystem::path _root;
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

// A frame of round 3 in the middle of the play, with a diamond (suit 0) in a hand, a seat still to bid
// and a blind nil, so that zeros, negatives and enumerations all travel.
inline SpadesGameBoardFrame SampleFrame() {
    const SpadesGameBoardConfig rules(300, 10, -10, 100, 100, 10, -100, true, -200, -1, -100);
    return SpadesGameBoardFrame(rules, 3, 0, 3, true,
                                {SpadesGameBoardPlayerFrame(0, {Card(14, Suit::Spade), Card(2, Suit::Diamond)}, 120, 0, 0,
                                                            true, 0, 0),
                                 SpadesGameBoardPlayerFrame(1, {Card(10, Suit::Heart), Card(5, Suit::Club)}, -40, 4, 2,
                                                            false, 3, 1),
                                 SpadesGameBoardPlayerFrame(2, {Card(9, Suit::Heart), Card(3, Suit::Diamond)}, 120, -1,
                                                            0, false, 1, 0),
                                 SpadesGameBoardPlayerFrame(3, {Card(12, Suit::Club), Card(15, Suit::Spade)}, -40, 2,
                                                            1, false, 0, 1)});
}

}  // namespace SavedGamesTest
