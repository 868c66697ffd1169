#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/json/JsonSerializer.h"

namespace OrrenvaleSDK {

// JSON files in folders under the persistent-data folder, one object per file: the cloud client's
// analytics queue writes each batch to a new time-stamped file and later lists, reads and deletes
// them. JSON is written with the plain profile (every member, enumerations as numbers), compact.
// Synchronous, on the caller's thread; failures are logged to the platform log and reported as
// values, never thrown.
//
// `path` is a folder relative to the persistent-data folder ("Analytics/Queue"). A `fileName` that is
// a full path (as ListFiles gives them) names that file itself.
class StorageManager {
public:
    // Writes `o` to a new file "<UTC time>-<counter>.json" in the folder (created when missing); the
    // full path of the file, or none when writing failed.
    template <Runtime::JsonWritable T>
    static std::optional<std::string> WriteJsonToTimeStampFile(const std::string& path, const T& o) {
        const std::string fullPath = GetTimeStampFileName(path, std::string(".json"));
        if (!WriteJsonFile(fullPath, Serializer(o))) return std::nullopt;
        return fullPath;
    }

    // Never overwrites: writing a name that exists fails (after an error line).
    template <Runtime::JsonWritable T>
    static bool WriteJson(const std::string& path, const std::string& fileName, const T& o) {
        return WriteJsonFile((ResolvePath(path) / fileName).string(), Serializer(o));
    }

    // None for a missing file or text that does not read as a T (the exception is logged).
    template <Runtime::JsonReadable T>
    static std::optional<T> ReadJson(const std::string& path, const std::string& fileName) {
        try {
            const std::filesystem::path file = ResolvePath(path) / fileName;
            return Runtime::JsonSerializer::Read<T>(ReadFileText(file), Runtime::JsonProfile::Plain, file.string());
        } catch (...) {
            LogCurrentException();
            return std::nullopt;
        }
    }

    // Full paths of the files directly in the folder (no sub-folders), in name order; empty for a
    // folder that does not exist (nothing is created).
    static std::vector<std::string> ListFiles(const std::string& path);
    // A missing file is not an error.
    static void DeleteFile(const std::string& path, const std::string& fileName);
    // The current UTC time as "yyyy-MM-ddTHH:mm:ss", with the extension when one is given.
    static std::string GetTimeStampFileName(const std::optional<std::string>& extension);

private:
    template <class T>
    static std::function<std::string()> Serializer(const T& o) {
        return [&o] { return Runtime::JsonSerializer::Write(o, Runtime::JsonProfile::Plain); };
    }

    static std::filesystem::path ResolvePath(const std::string& path);
    // The first free "<stamp>-<counter>" name in the folder, the stamp "yyyy-MM-ddTHH-mm-ss" taken once.
    static std::string GetTimeStampFileName(const std::string& path, const std::optional<std::string>& extension);
    static bool WriteJsonFile(const std::string& fullPath, const std::function<std::string()>& serialize);
    static std::string ReadFileText(const std::filesystem::path& fullPath);
    static void LogCurrentException();
};

}  // namespace OrrenvaleSDK
