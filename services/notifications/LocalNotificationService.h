#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "services/notifications/ILocalNotificationService.h"

namespace Tarnwick::LocalNotifications {

// The operating system's side of local notifications, as far as the service needs it so far.
class ILocalNotificationPlatform {
public:
    virtual ~ILocalNotificationPlatform() = default;
    virtual bool IsInitialized() const = 0;
    // Whether the operating system lets the app show notifications.
    virtual bool IsNotificationsEnabled() const = 0;
    virtual std::string DeviceToken() const = 0;
};

// A platform with no notification system of its own: nothing to initialise, nothing refused.
class DummyLocalNotificationPlatform final : public ILocalNotificationPlatform {
public:
    bool IsInitialized() const override { return false; }
    bool IsNotificationsEnabled() const override { return true; }
    std::string DeviceToken() const override { return {}; }
};

// The local-notification service: one component on its own scene object, kept across scene loads.
// Whoever adds the component makes it the shared one (a second one replaces the first); Shared makes
// one when there is none. Main thread only.
class LocalNotificationService : public Runtime::Component, public ILocalNotificationService {
public:
    explicit LocalNotificationService(
        std::unique_ptr<ILocalNotificationPlatform> platform = std::make_unique<DummyLocalNotificationPlatform>())
        : _platform(platform ? std::move(platform) : std::make_unique<DummyLocalNotificationPlatform>()) {}

    static LocalNotificationService& Shared() {
        if (!sharedInstance) {
            auto& object =
                Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("LocalNotificationService");
            object.AddComponent<LocalNotificationService>();
        }
        return *sharedInstance;
    }

    bool IsInitialized() const override { return _platform->IsInitialized(); }
    bool IsNotificationsEnabled() const override { return _platform->IsNotificationsEnabled(); }
    std::string DeviceToken() const override { return _platform->DeviceToken(); }

protected:
    void Awake() override {
        if (auto* existing = sharedInstance.Get(); existing != nullptr && existing != this) {
            Runtime::PlatformLog::Error(
                "Unexpected double initialization of Tarnwick.LocalNotifications.LocalNotificationService. Destroying "
                "the existing instance");
            Runtime::Destroy(existing->GetGameObject());
        }
        sharedInstance = this;
        auto& object = GetGameObject();
        if (object.Parent() == nullptr) Runtime::DontDestroyOnLoad(object);
    }

private:
    static inline Runtime::Ref<LocalNotificationService> sharedInstance;
    std::unique_ptr<ILocalNotificationPlatform> _platform;
};

// What the launch registers in the service locator under ILocalNotificationService. The component
// belongs to its scene object, not to the locator, so the entry asks the shared component each time,
// which Shared makes when there is none.
class SharedLocalNotificationService final : public ILocalNotificationService {
public:
    bool IsInitialized() const override { return LocalNotificationService::Shared().IsInitialized(); }
    bool IsNotificationsEnabled() const override { return LocalNotificationService::Shared().IsNotificationsEnabled(); }
    std::string DeviceToken() const override { return LocalNotificationService::Shared().DeviceToken(); }
};

}  // namespace Tarnwick::LocalNotifications
