#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/IDebug.h"

namespace TestSupport {

// Keeps every line it is given, plain ones too (whatever a real logger's debug mode would drop), with its
// level and the category it was given: empty when the caller named none, so a test sees which overload was
// used. Lines may come from worker threads: writing and the queries lock, while `lines` itself is for
// reading and clearing once nothing else logs.
class RecordingDebug : public IDebug {
public:
    // The level names lines are filed under.
    struct Level {
        static constexpr std::string_view Log = "log";
        static constexpr std::string_view Warning = "warning";
        static constexpr std::string_view Error = "error";
        static constexpr std::string_view Exception = "exception";
    };

    struct Line {
        std::string level;
        std::string text;
        std::string category;
    };

    // Exceptions keep a level of their own unless a test wants them among the errors (Level::Error).
    explicit RecordingDebug(std::string_view exceptionLevel = Level::Exception) : _exceptionLevel(exceptionLevel) {}

    using IDebug::LogException;
    void Log(std::string_view text) override { Add(Level::Log, text, {}); }
    void Log(std::string_view text, std::string_view category) override { Add(Level::Log, text, category); }
    void LogWarning(std::string_view text) override { Add(Level::Warning, text, {}); }
    void LogWarning(std::string_view text, std::string_view category) override { Add(Level::Warning, text, category); }
    void LogError(std::string_view text) override { Add(Level::Error, text, {}); }
    void LogError(std::string_view text, std::string_view category) override { Add(Level::Error, text, category); }
    void LogException(const std::exception& e) override { Add(_exceptionLevel, e.what(), {}); }
    void LogException(const std::exception& e, std::string_view category) override {
        Add(_exceptionLevel, e.what(), category);
    }

    // Lines of one level, in the order they came.
    std::vector<Line> Of(std::string_view level) const {
        return Where([&](const Line& line) { return line.level == level; });
    }
    std::vector<Line> Errors() const { return Of(Level::Error); }
    // Lines of the level whose text contains the fragment.
    std::vector<Line> Find(std::string_view level, std::string_view fragment) const {
        return Where([&](const Line& line) {
            return line.level == level && line.text.find(fragment) != std::string::npos;
        });
    }
    std::vector<std::string> Texts(std::string_view level) const {
        std::vector<std::string> texts;
        for (const Line& line : Of(level)) texts.push_back(line.text);
        return texts;
    }
    bool Has(std::string_view level, std::string_view text, std::string_view category) const {
        std::lock_guard lock(_mutex);
        return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
            return line.level == level && line.text == text && line.category == category;
        });
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return lines.size();
    }
    std::size_t Count(std::string_view level) const { return Of(level).size(); }
    void Clear() {
        std::lock_guard lock(_mutex);
        lines.clear();
    }

    std::vector<Line> lines;

private:
    template <class Predicate>
    std::vector<Line> Where(Predicate keep) const {
        std::lock_guard lock(_mutex);
        std::vector<Line> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found), keep);
        return found;
    }
    void Add(std::string_view level, std::string_view text, std::string_view category) {
        std::lock_guard lock(_mutex);
        lines.push_back({std::string(level), std::string(text), std::string(category)});
    }

    mutable std::mutex _mutex;
    std::string _exceptionLevel;
};

// Files exceptions among the errors: for tests where wanting no errors means wanting no exceptions either.
class ExceptionsAsErrorsDebug final : public RecordingDebug {
public:
    ExceptionsAsErrorsDebug() : RecordingDebug(Level::Error) {}
};

}  // namespace TestSupport
