#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "foundation/support/RecordingDebug.h"
#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/io/DataFolders.h"

namespace GameDataTestSupport {

using TestSupport::RecordingDebug;

// Runs frames until the task has ended and hands back its result (rethrowing its failure).
template <class T>
decltype(auto) RunToEnd(Runtime::FrameLoop& loop, const Runtime::Task<T>& task, int maxFrames = 2000) {
    if (!loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames))
        throw std::runtime_error("the task did not end within " + std::to_string(maxFrames) + " frames");
    return task.Result();
}

// The provider's failures, or none when its load succeeded.
inline std::vector<Tarnwick::DataLoadFailure> LoadFailures(
    Runtime::FrameLoop& loop, Tarnwick::Dovrekant::Application::Configuration::Providers::IConfigurationProvider& provider) {
    auto task = provider.LoadAsync();
    loop.RunUntil([&] { return task.IsCompleted(); }, 2000);
    EXPECT_TRUE(task.IsCompleted());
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
