#pragma once

#include <concepts>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// A file of the shipped resources as the loader found it: the path it was asked for (without
// extension) and the file that answers it. Nothing has been read yet.
struct ShippedResource {
    std::string path;
    std::filesystem::path file;

    // The file's text (see Runtime::Files::TryReadText); throws Runtime::IoException when it cannot
    // be read.
    std::string ReadText() const;
};

// A class that can be loaded from the shipped resources: it tells, from the file found, whether the
// file is one of its own (null when it is not) and builds itself from it. Called on a worker thread.
template <class T>
concept ShippedAsset = requires(const ShippedResource& resource) {
    { T::FromResource(resource) } -> std::convertible_to<std::shared_ptr<T>>;
};

// The text of a table, a JSON document or a plain text file (.csv, .json or .txt).
class TextResource {
public:
    explicit TextResource(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    // Moves the text out, for a caller that parses it and wants it gone straight after.
    std::string TakeText() { return std::move(_text); }

    // Null for a file of any other kind.
    static std::shared_ptr<TextResource> FromResource(const ShippedResource& resource);

private:
    std::string _text;
};

// Loads shipped resources by path, without extension, off the main thread: "GameData/TriggerData -
// Spades" is the table of that name in the streaming folder.
class ResourcesHelper {
public:
    // Finds and reads the resource on a worker and completes on the main thread. The result is null
    // when nothing is stored under the path or what is stored there is not a T; neither is logged.
    // A file that exists but cannot be read fails the task with its Runtime::IoException, and a path
    // that leads out of the shipped folder is a broken name (std::invalid_argument). Call it on the
    // main thread; there is no synchronous form.
    template <ShippedAsset T>
    static Runtime::Task<std::shared_ptr<T>> LoadAsync(std::string path) {
        // Resolved at the call, so that the folder in use when the game asked is the one read.
        std::filesystem::path root = StreamingRoot();
        return Runtime::RunOnThreadPool([root = std::move(root), path = std::move(path)]() -> std::shared_ptr<T> {
            const std::optional<ShippedResource> resource = Find(root, path);
            if (!resource) return nullptr;
            return T::FromResource(*resource);
        });
    }

private:
    static std::filesystem::path StreamingRoot();
    static std::optional<ShippedResource> Find(const std::filesystem::path& root, const std::string& path);
};

}  // namespace Tarnwick
