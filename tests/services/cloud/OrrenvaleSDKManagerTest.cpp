#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/config/ConfigTestSupport.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/UserProperties.h"
#include "foundation/support/ScopedServices.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace {

using OrrenvaleSDK::IOrrenvaleSDKManager;
using OrrenvaleSDK::OrrenvaleSDKManager;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using Type = OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using Tarnwick::DebugManager;
using Tarnwick::NotificationManager;
using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

constexpr const char* CachePath = "Orrenvale/clientConfiguration.json";

ClientConfigurationVariable Var(std::string name, Type type, Runtime::OrderedJson value) {
    return {std::move(name), std::nullopt, type, std::move(value)};
}

std::string CacheText(std::vector<ClientConfigurationVariable> variables) {
    ClientConfigurationResponse file;
    file.variables = std::move(variables);
    return JsonExtensions::ToJson(file);
}

class OrrenvaleSDKManagerTest : public ConfigTests::ConfigEnvironment {
protected:
    OrrenvaleSDKManagerTest() {
        OrrenvaleSDKManager::ResetForTests();
        services.container->AddService<IDebug>(debug);
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
    }
    ~OrrenvaleSDKManagerTest() override {
        OrrenvaleSDKManager::ResetForTests();
        NotificationManager::ResetForTests();
    }

    // The manager as start-up makes it, run until its store has read the cached file.
    std::shared_ptr<ConfigurationService> StartCloudClient() {
        auto initialized = OrrenvaleSDKManager::Initialize("spades", false, false);
        EXPECT_TRUE(initialized.IsCompletedSuccessfully());
        auto cloud = OrrenvaleSDKManager::SharedManager()->ConfigurationService;
        EXPECT_TRUE(RunUntil([&] { return cloud->IsReady(); }));
        return cloud;
    }

    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
};

TEST_F(OrrenvaleSDKManagerTest, TheManagerIsSharedOnceAndItsLoginDeliversNothing) {
    // This installation is listed as a test device.
    store->SetString(OrrenvaleSDK::Utilities::UserProperties::InstallationIdKey, "install-1");
    Write(Streaming(CachePath), CacheText({Var("count", Type::Int, 3),
                                           Var("testDeviceIds", Type::Json, R"(["someone-else","install-1"])")}));
    EXPECT_FALSE(OrrenvaleSDKManager::SharedManager());
    auto cloud = StartCloudClient();
    auto manager = OrrenvaleSDKManager::SharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ApplicationId(), "spades");
    ASSERT_NE(manager->InstallationContext(), nullptr);
    EXPECT_FALSE(manager->InstallationContext()->advertisingId.has_value());
    EXPECT_TRUE(DebugManager::IsDebug()) << "the store must learn this device's identifiers from the manager";

    auto again = OrrenvaleSDKManager::Initialize("other", false, false);
    ASSERT_TRUE(again.IsFaulted());
    try {
        again.Result();
        ADD_FAILURE() << "a second Initialize must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "OrrenvaleSDKManager.Initialize is only supposed to be called once");
    }
    EXPECT_EQ(OrrenvaleSDKManager::SharedManager(), manager);

    int updates = 0;
    auto subscription = cloud->OnVariablesUpdated().Subscribe([&] { ++updates; });
    auto login = manager->Login();
    ASSERT_TRUE(RunUntil([&] { return login.IsCompleted(); }));
    ASSERT_TRUE(login.Result().Error().has_value());
    EXPECT_EQ(login.Result().Error()->errorCode, OrrenvaleSDK::APIErrorCode::NetworkError);
    EXPECT_FALSE(manager->IsLoggedIn());
    Settle();
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(cloud->RemoteVariablesFetchedAtLeastOnce());
}

// Registered under its interface, as the launch registers it, the manager is where the remote
// configuration finds its store.
TEST_F(OrrenvaleSDKManagerTest, TheRegisteredManagerGivesTheRemoteConfigurationItsStore) {
    Write(Persistent(CachePath), CacheText({Var("count", Type::Int, 3)}));
    store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
    auto cloud = StartCloudClient();
    std::shared_ptr<IOrrenvaleSDKManager> manager = OrrenvaleSDKManager::SharedManager();
    EXPECT_EQ(manager->GetConfigurationService(), cloud);
    services.container->AddService<IOrrenvaleSDKManager>(manager);

    RemoteConfigService remote;
    auto initialized = remote.Initialize();
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    ASSERT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_EQ(remote.GetVariable<int>("count", 0), 3);
}

}  // namespace
