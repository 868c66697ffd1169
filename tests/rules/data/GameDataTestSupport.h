#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "foundation/core/IDebug.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/io/DataFolders.h"

namespace GameDataTestSupport {

// Keeps every line it is given, with its level and category.
class RecordingDebug final : public IDebug {
public:
    struct Entry {
        std::string level;
        std::string text;
        std::string category;
    };

    void Log(std::string_view logText) override { Add("log", logText, {}); }
    void Log(std::string_view logText, std::string_view category) override { Add("log", logText, category); }
    void LogWarning(std::string_view logText) override { Add("warning", logText, {}); }
    void LogWarning(std::string_view logText, std::string_view category) override { Add("warning", logText, category); }
    void LogError(std::string_view logText) override { Add("error", logText, {}); }
    void LogError(std::string_view logText, std::string_view category) override { Add("error", logText, category); }
    void LogException(const std::exception& exception) override { Add("exception", exception.what(), {}); }
    void LogException(const std::exception& exception, std::string_view category) override {
        Add("exception", exception.what(), category);
    }
    using IDebug::LogException;

    std::vector<Entry> Errors() const {
        std::lock_guard lock(_mutex);
        std::vector<Entry> errors;
        for (const auto& entry : _entries)
            if (entry.level == "error") errors.push_back(entry);
        return errors;
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _entries.size();
    }

private:
    void Add(std::string level, std::string_view text, std::string_view category) {
        std::lock_guard lock(_mutex);
        _entries.push_back({std::move(level), std::string(text), std::string(category)});
    }

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

// Runs frames until the task has ended and hands back its result (rethrowing its failure).
template <class T>
decltype(auto) RunToEnd(Runtime::FrameLoop& loop, const Runtime::Task<T>& task, int maxFrames = 2000) {
    if (!loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames))
        throw std::runtime_error("the task did not end within " + std::to_string(maxFrames) + " frames");
    return task.Result();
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
