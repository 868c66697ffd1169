#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "tests/runtime/core/LogCapture.h"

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
using CapturedPlatformLog = RuntimeTest::LogCapture;

}  // namespace TestSupport
