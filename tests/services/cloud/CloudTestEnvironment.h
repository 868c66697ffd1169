#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "LocalCloudServer.h"
#include "foundation/config/ConfigTestSupport.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/UserProperties.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/ManualClock.h"
#include "runtime/platform/AdvertisingIdentifier.h"
#include "runtime/platform/Reachability.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "services/cloud/CloudLogRedaction.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace CloudTests {

// A headless game with a service container, a notification bus, a reachability monitor of its own
// and the local back end; the cloud manager is forgotten after each test.
class CloudEnvironment : public ConfigTests::ConfigEnvironment {
protected:
    CloudEnvironment() {
        Tarnwick::ProcessState::ResetForTests();
        services.container->AddService<IDebug>(debug);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
        previousReachability = Runtime::Reachability::SetCurrent(reachability);
        reachability->Report(std::string(Runtime::IReachabilityMonitor::ReachableViaWiFi));
    }
    ~CloudEnvironment() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::Reachability::SetCurrent(previousReachability);
        Runtime::AdvertisingIdentifier::SetCurrent(nullptr);
    }

    OrrenvaleSDK::APIClient::CloudConnectionSettings Settings() const {
        OrrenvaleSDK::APIClient::CloudConnectionSettings settings;
        settings.baseUrlDev = server.BaseUrl();
        settings.baseUrlProd = server.BaseUrl();
        settings.caBundlePath = server.CaBundlePath();
        return settings;
    }

    // Frame time runs ahead of real time while transfers are under way.
    void UseLongFrames(std::chrono::milliseconds step = std::chrono::milliseconds(500)) {
        loop.GetManualClock().SetStep(step);
    }

    // Initialises the manager against the local back end and runs until it is done.
    std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager> StartManager(bool useDev = true, bool developmentBuild = false) {
        auto initialized =
            OrrenvaleSDK::OrrenvaleSDKManager::Initialize("spades", useDev, developmentBuild, Settings());
        EXPECT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
        EXPECT_TRUE(initialized.IsCompletedSuccessfully());
        auto manager = OrrenvaleSDK::OrrenvaleSDKManager::SharedManager();
        EXPECT_TRUE(RunUntil([&] { return manager->ConfigurationService->IsReady(); }));
        return manager;
    }

    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    std::shared_ptr<Runtime::LocalReachabilityMonitor> reachability =
        std::make_shared<Runtime::LocalReachabilityMonitor>();
    std::shared_ptr<Runtime::IReachabilityMonitor> previousReachability;
    LocalCloudServer server{root.Path() / "server"};
};

}  // namespace CloudTests
