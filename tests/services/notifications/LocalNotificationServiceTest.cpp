#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "services/notifications/ILocalNotificationService.h"
#include "services/notifications/LocalNotificationService.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using Tarnwick::LocalNotifications::ILocalNotificationPlatform;
using Tarnwick::LocalNotifications::ILocalNotificationService;
using Tarnwick::LocalNotifications::LocalNotificationService;
using Tarnwick::LocalNotifications::SharedLocalNotificationService;

class RefusingPlatform final : public ILocalNotificationPlatform {
public:
    bool IsInitialized() const override { return true; }
    bool IsNotificationsEnabled() const override { return false; }
    std::string DeviceToken() const override { return "token-1"; }
};

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    LocalNotificationServiceTest() { loop.Scenes().CreateScene("Test"); }

    RuntimeTest::LogCapture log;
    Runtime::FrameLoop loop;
    std::shared_ptr<ILocalNotificationService> entry = std::make_shared<SharedLocalNotificationService>();
};

// The locator's entry answers for whichever component is the shared one at the time of the call.
TEST_F(LocalNotificationServiceTest, TheLocatorEntryAnswersForTheSharedComponent) {
    // None yet: the entry makes one on the dummy platform, as Shared does.
    EXPECT_TRUE(entry->IsNotificationsEnabled());
    EXPECT_FALSE(entry->IsInitialized());
    LocalNotificationService& made = LocalNotificationService::Shared();
    EXPECT_EQ(made.GetGameObject().Name(), "LocalNotificationService");

    // A component added later replaces it as the shared one, and the same entry follows.
    auto& object = Runtime::GameObject::Create("Notifications");
    object.AddComponent<LocalNotificationService>(std::make_unique<RefusingPlatform>());
    EXPECT_FALSE(entry->IsNotificationsEnabled());
    EXPECT_TRUE(entry->IsInitialized());
    EXPECT_EQ(entry->DeviceToken(), "token-1");
    EXPECT_TRUE(log.AnyErrorContains("Unexpected double initialization"));
}

}  // namespace
