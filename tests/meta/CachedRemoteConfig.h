/*
 * Brings a remote configuration service up from a cache file on disk, driving the frame loop by
 * hand until it is ready. The cache file and the stored flag are written first, then the cloud
 * service is built and registered through its offline manager, and only once that is ready is the
 * remote service created and initialised. Both waits go through one polling helper, which keeps
 * running frames while it waits.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/IKeyValueStore.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "tests/runtime/io/TempFolder.h"

namespace MetaTest {

// Work done on worker threads: bounded by real time.
inline bool RunUntilReal(Runtime::FrameLoop& loop, const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        // The condition is tested before the deadline, so one already met returns true without
        // running a frame, and one met during the last frame still counts. The limit is checked
        // only between frames, so a single slow frame can overrun it.
        if (std::chrono::steady_clock::now() > giveUp) return false;
        loop.RunFrame();
        // Gives the worker threads time between frames; with at least 200 microseconds each, ten
        // seconds allow no more than 50,000 frames.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The remote configuration as the meta screens' test worlds start it: ready, holding `variables` as the
// cache of an earlier run in `persistent`, and registered with `services`.
struct CachedRemoteConfig {
    using Variable = OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
    using ConfigurationService = OrrenvaleSDK::Services::Configuration::ConfigurationService;
    using RemoteConfigService = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

    std::shared_ptr<ConfigurationService> cloud;
    // Stays null when the wait for the cloud service fails.
    std::shared_ptr<RemoteConfigService> remote;

    // False when either service did not get ready within the real-time bound.
    bool Start(const std::filesystem::path& persistent, Runtime::IKeyValueStore& store,
               Tarnwick::ServiceLocatorContainer& services, Runtime::FrameLoop& loop, std::vector<Variable> variables) {
        OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse cached;
        cached.variables = std::move(variables);
        RuntimeTests::TempFolder::WriteFile(persistent / ConfigurationService::ClientConfigFilePath,
                                            JsonExtensions::ToJson(cached));
        store.SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
        cloud = std::make_shared<ConfigurationService>(nullptr);
        services.AddService<OrrenvaleSDK::IOrrenvaleSDKManager>(std::make_shared<OrrenvaleSDK::OfflineOrrenvaleSDKManager>(cloud));
        // On failure here the cloud manager remains registered in the container.
        if (!RunUntilReal(loop, [this] { return cloud->IsReady(); })) return false;
        remote = std::make_shared<RemoteConfigService>();
        auto initialized = remote->Initialize();
        // Completion alone is not success, so readiness is asked separately. This wait has its own
        // ten seconds, so a failing start can take about twenty.
        if (!RunUntilReal(loop, [&initialized] { return initialized.IsCompleted(); }) || !remote->IsReady()) return false;
        services.AddService<RemoteConfigService>(remote);
        return true;
    }
};

}  // namespace MetaTest
