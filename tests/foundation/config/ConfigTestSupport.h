#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/config/StorageUtils.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/io/DataFolders.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/core/SettleWorkers.h"
#include "tests/runtime/io/TempFolder.h"

namespace ConfigTests {

using RuntimeTest::LogCapture;

// A headless loop, fresh data folders under a temporary folder and a memory key-value store.
class ConfigEnvironment : public ::testing::Test {
protected:
    ConfigEnvironment() {
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));
        previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::ProcessState::ResetForTests();
    }
    ~ConfigEnvironment() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
        Runtime::DataFolders::ClearCurrent();
    }

    std::filesystem::path Persistent(const std::string& relative) const { return root / "persistent" / relative; }
    std::filesystem::path Streaming(const std::string& relative) const { return root / "streaming" / relative; }

    // Runs frames until the condition holds; worker-thread work needs real time, so it gives up after
    // a few seconds rather than after a number of frames.
    bool RunUntil(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            loop.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Runs frames until the work started on workers has come back and started nothing more.
    void Settle() { EXPECT_TRUE(RuntimeTest::SettleWorkers(loop)) << "the workers never went quiet"; }

    template <class T>
    Runtime::Task<T> Finish(Runtime::Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not end";
        return task;
    }

    static std::string Read(const std::filesystem::path& path) { return RuntimeTests::TempFolder::Read(path); }
    static void Write(const std::filesystem::path& path, std::string_view text) {
        RuntimeTests::TempFolder::WriteFile(path, text);
    }

    LogCapture log;
    RuntimeTests::TempFolder root;
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
};

}  // namespace ConfigTests
