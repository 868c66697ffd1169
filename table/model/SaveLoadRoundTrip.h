#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

// A developer's proof that the saved-game structures survive being written to JSON and read back. It
// writes and reads exactly as the saved-games store does (SpadesVisualizedSaveLoad::ToStoredText and
// FromStoredText: every member written, compact, then read with the game's rules), because a check
// with other settings can pass while the real saves lose data. Records that can be compared must
// also come back equal. Main thread only.
class SaveLoadRoundTrip {
public:
    SaveLoadRoundTrip() = delete;

    static constexpr std::string_view LogCategory = "GameController";

    // The text a save writes of the object.
    template <Runtime::JsonWritable T>
    static std::string ToSavedText(const T& testObject) {
        return Runtime::JsonSerializer::Write(testObject, Runtime::JsonProfile::Plain, Runtime::JsonFormat::Compact);
    }

    // The object a save reads back from the text; Runtime::JsonError when it does not read.
    template <Runtime::JsonReadable T>
    static T FromSavedText(std::string_view text, std::string_view source = {}) {
        const Runtime::OrderedJson token = Runtime::JsonSerializer::Parse(text, source);
        return Runtime::JsonSerializer::FromToken<T>(token, Runtime::JsonProfile::Game, source);
    }

    // Logs "Custom Save/Load Test: <label> passed!" and returns true, or logs what went wrong and
    // returns false; it never throws, since it runs inside the game's own save check.
    template <Runtime::JsonSerializable T>
    static bool Check(const T& testObject, std::string_view label) {
        const std::string prefix = "Custom Save/Load Test: " + std::string(label);
        try {
            const std::string text = ToSavedText(testObject);
            const T readBack = FromSavedText<T>(text, label);
            if constexpr (std::equality_comparable<T>) {
                if (!(readBack == testObject)) {
                    LogError(prefix + " does not come back the same from its saved text: " + text);
                    return false;
                }
            }
        } catch (const std::exception& error) {
            LogError(prefix + " throwing an exception when testing Save/Load");
            LogException(error);
            return false;
        }
        Log(prefix + " passed!");
        return true;
    }

private:
    static std::shared_ptr<IDebug> Debug() { return GameSystems::TryGet<IDebug>(); }
    static void Log(const std::string& text) {
        if (auto debug = Debug())
            debug->Log(text, LogCategory);
        else
            Runtime::PlatformLog::Info(std::string(LogCategory) + ": " + text);
    }
    static void LogError(const std::string& text) {
        if (auto debug = Debug())
            debug->LogError(text, LogCategory);
        else
            Runtime::PlatformLog::Error(std::string(LogCategory) + ": " + text);
    }
    static void LogException(const std::exception& error) {
        if (auto debug = Debug())
            debug->LogException(error, LogCategory);
        else
            Runtime::PlatformLog::Error(std::string(LogCategory) + ": " + error.what());
    }
};

}  // namespace Tarnwick::Spades
