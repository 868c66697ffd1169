#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "dailydeal/IDailyDealRemoteValues.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/runtime/core/SettleWorkers.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/runtime/time/ScopedTimeZone.h"

namespace DailyDealTests {

using TestDoubles::FakeStatistics;

// Remote variables set by the test (texts for everything); other names give the caller's default.
class FakeRemoteValues final : public Tarnwick::IDailyDealRemoteValues {
public:
    bool GetBool(const std::string& name, bool defaultValue) const override {
        auto found = values.find(name);
        return found == values.end() ? defaultValue : found->second == "true";
    }
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override {
        auto found = values.find(name);
        return found == values.end() ? defaultValue : std::stoi(found->second);
    }
    std::string GetString(const std::string& name, const std::string& defaultValue) const override {
        auto found = values.find(name);
        return found == values.end() ? defaultValue : found->second;
    }

    std::map<std::string, std::string> values;
};

// A fresh store, logger, clock (CET, no summer time) and folder per test, and the frame loop that
// brings worker results back to the main thread.
class DailyDealWorld {
public:
    DailyDealWorld() {
        services.container->AddService<IDebug>(debug);
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        _previousClock = Runtime::WallClock::SetCurrent(clock);
        SetLocal(2024, 5, 3, 10);
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(
            debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& note) {
            if (note) posted.push_back(note->name);
        });
        for (const char* name : {"DailyDealFirstAttempt", "DailyDealStarted"}) {
            Tarnwick::NotificationManager::AddAwaitableListener(
                _listener, name, [this](Tarnwick::NotificationPtr note) -> Runtime::Task<> {
                    posted.push_back(note->name);
                    return Runtime::CompletedTask();
                });
        }
    }
    ~DailyDealWorld() {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::WallClock::SetCurrent(_previousClock);
        Runtime::KeyValueStore::SetShared(_previousStore);
    }
    DailyDealWorld(const DailyDealWorld&) = delete;
    DailyDealWorld& operator=(const DailyDealWorld&) = delete;

    void SetLocal(int year, int month, int day, int hour, int minute = 0) {
        clock->Set(Runtime::DateTime(year, month, day, hour, minute, 0, Runtime::DateTimeKind::Local));
    }

    // Frames until the task has ended; frames run while the workers are busy do not count, so the
    // bound is the same amount of game time in every build.
    template <class T>
    decltype(auto) Await(const Runtime::Task<T>& task) {
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 100000)) << "the task did not end";
        return task.Result();
    }
    // Frames until the workers started so far have come back.
    void Settle() { EXPECT_TRUE(RuntimeTest::SettleWorkers(loop)) << "the workers never went quiet"; }

private:
    RuntimeTests::ScopedTimeZone _zone{"CET-1"};

public:
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>();
    RuntimeTests::TempFolder folder;
    Runtime::FrameLoop loop;
    // Every plain post and the awaitable start notifications, by name in order.
    std::vector<std::string> posted;

private:
    std::shared_ptr<int> _listener = std::make_shared<int>(0);
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    std::shared_ptr<Runtime::WallClock> _previousClock;
};

}  // namespace DailyDealTests
