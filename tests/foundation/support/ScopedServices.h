#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/platform/PlatformLog.h"

namespace TestSupport {

// Installs a fresh service container for one test and removes it afterwards.
class ScopedServices {
public:
    ScopedServices() : container(std::make_shared<Tarnwick::ServiceLocatorContainer>()) {
        Tarnwick::GameSystems::SetContainer(container);
    }
    ~ScopedServices() { Tarnwick::GameSystems::SetContainer(nullptr); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    std::shared_ptr<Tarnwick::ServiceLocatorContainer> container;
};

// Captures platform console lines for one test.
class CapturedPlatformLog {
public:
    struct Line {
        Runtime::LogLevel level;
        std::string text;
    };
    CapturedPlatformLog() {
        _previous = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~CapturedPlatformLog() { Runtime::PlatformLog::SetSink(std::move(_previous)); }
    CapturedPlatformLog(const CapturedPlatformLog&) = delete;
    CapturedPlatformLog& operator=(const CapturedPlatformLog&) = delete;

    bool Contains(std::string_view fragment) const {
        for (const auto& line : lines)
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    Runtime::PlatformLog::Sink _previous;
};

}  // namespace TestSupport
