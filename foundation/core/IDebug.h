#pragma once

#include <exception>
#include <string_view>

// The category logger every part of the game logs through. Plain lines are kept only in debug mode;
// warnings, errors and exceptions always.
class IDebug {
public:
    virtual ~IDebug() = default;

    virtual void Log(std::string_view logText) = 0;
    virtual void Log(std::string_view logText, std::string_view category) = 0;
    virtual void LogWarning(std::string_view logText) = 0;
    virtual void LogWarning(std::string_view logText, std::string_view category) = 0;
    virtual void LogError(std::string_view logText) = 0;
    virtual void LogError(std::string_view logText, std::string_view category) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    virtual void LogException(const std::exception& exception, std::string_view category) = 0;

    // For catch (...) blocks: logs what the pointer holds (a non-standard exception as "unknown").
    void LogException(const std::exception_ptr& exception);
    void LogException(const std::exception_ptr& exception, std::string_view category);
};
