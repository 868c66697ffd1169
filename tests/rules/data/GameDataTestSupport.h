#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/support/RecordingDebug.h"
#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/io/DataFolders.h"

namespace GameDataTestSupport {

using TestSupport::RecordingDebug;

// Runs frames until the task has ended. Loads read and parse on the worker pool, whose pace has
// nothing to do with the frames (an unpaced loop of a fast build runs thousands of frames before a
// worker is done), so the frames are paced by the wall clock and the wait ends with the task; the
// bound only stops a task that never ends.
template <class T>
void WaitForEnd(Runtime::FrameLoop& loop, const Runtime::Task<T>& task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the task did not end within 60 s");
        loop.RunFrame();
        if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Runs frames until the task has ended and hands back its result (rethrowing its failure).
template <class T>
decltype(auto) RunToEnd(Runtime::FrameLoop& loop, const Runtime::Task<T>& task) {
    WaitForEnd(loop, task);
    return task.Result();
}

// The provider's failures, or none when its load succeeded.
inline std::vector<Tarnwick::DataLoadFailure> LoadFailures(
    Runtime::FrameLoop& loop, Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider& provider) {
    auto task = provider.LoadAsync();
    WaitForEnd(loop, task);
    try {
        task.Result();
    } catch (const Tarnwick::DataLoadError& error) {
        return error.Failures();
    }
    return {};
}

// Points the streaming folder at `root` for one test; the previous folders come back afterwards.
class ScopedStreamingRoot {
public:
    explicit ScopedStreamingRoot(const std::filesystem::path& root) {
        if (Runtime::DataFolders::HasCurrent()) _previous = Runtime::DataFolders::Current();
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root, root / "temp"));
    }
    ~ScopedStreamingRoot() {
        if (_previous)
            Runtime::DataFolders::SetCurrent(*_previous);
        else
            Runtime::DataFolders::ClearCurrent();
    }
    ScopedStreamingRoot(const ScopedStreamingRoot&) = delete;
    ScopedStreamingRoot& operator=(const ScopedStreamingRoot&) = delete;

private:
    std::optional<Runtime::DataFolders> _previous;
};

// A streaming folder of its own for one test, removed afterwards.
class ScopedStreamingFolder {
public:
    ScopedStreamingFolder() : root(NewRoot()), _streaming(root) {}
    ~ScopedStreamingFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScopedStreamingFolder(const ScopedStreamingFolder&) = delete;
    ScopedStreamingFolder& operator=(const ScopedStreamingFolder&) = delete;

    // `path` as the providers name it, without extension.
    void Write(const std::string& path, std::string_view text, std::string_view extension = ".csv") const {
        const auto file = root / (path + std::string(extension));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    const std::filesystem::path root;

private:
    static std::filesystem::path NewRoot() {
        static std::atomic<int> counter{0};
        auto root = std::filesystem::temp_directory_path() /
                    ("spades-gamedata-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        return root;
    }

    ScopedStreamingRoot _streaming;
};

}  // namespace GameDataTestSupport
