/*
 * Tests the component that turns vibration requests into taps on the platform motor, and the
 * service that passes calls on to it. The fixture puts in a recording motor and a remote switch
 * fed by hand; a test makes a manager, runs frames so that it can poll the switch, and compares
 * what the motor played. An unset switch means the answer is not known yet, while true or false
 * settles whether ordinary vibrations play. The current motor is shared beyond the fixture, so the
 * former one is put back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Haptics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/support/ScopedServices.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/haptics/HapticsManager.h"
#include "ui/haptics/HapticsService.h"

namespace {

using Runtime::HapticImpact;
using Tarnwick::HapticsManager;
using Tarnwick::VibrationType;

// Keeps the text and category of plain log calls only. Warnings, errors and exceptions are
// dropped, so they do not count towards the number of lines a test expects.
class RecordingDebug final : public IDebug {
public:
    void Log(std::string_view text) override { lines.emplace_back(text, ""); }
    void Log(std::string_view text, std::string_view category) override { lines.emplace_back(text, category); }
    void LogWarning(std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
    void LogException(const std::exception&) override {}
    void LogException(const std::exception&, std::string_view) override {}
    std::vector<std::pair<std::string, std::string>> lines;
};

// A headless loop, a recording motor and a remote switch that the test makes ready when it likes.
class HapticsManagerTest : public ::testing::Test {
protected:
    HapticsManagerTest() {
        // SetCurrent hands back the motor it replaces, which is kept for the destructor to
        // restore.
        previous = Runtime::Haptics::SetCurrent(motor);
        loop.Scenes().CreateScene("Launch");
        services.container->AddService<IDebug>(debug);
    }
    ~HapticsManagerTest() override { Runtime::Haptics::SetCurrent(previous); }

    HapticsManager& MakeManager(const std::string& name = "Haptics") {
        auto& manager = Runtime::GameObject::Create(name).AddComponent<HapticsManager>();
        // The lambda reads the fixture's field at each call, so a test can set remoteSwitch after
        // the manager exists and have a later poll see it.
        manager.SetRemoteSwitchSource([this]() { return remoteSwitch; });
        return manager;
    }

    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<Runtime::RecordingHaptics> motor = std::make_shared<Runtime::RecordingHaptics>();
    std::shared_ptr<Runtime::IHaptics> previous;
    std::optional<bool> remoteSwitch;
    // Declared last, so it is destroyed first: the services and the switch that components may
    // still use outlive the loop.
    Runtime::FrameLoop loop;
};

TEST_F(HapticsManagerTest, DropsVibrationsUntilTheSwitchIsReadThenPlaysEachStrength) {
    auto& manager = MakeManager();
    loop.RunFrames(3);
    // The request is dropped and not queued; the exact list at the end of the test would otherwise
    // begin with this heavy tap.
    manager.PlayVibration(VibrationType::Heavy);
    EXPECT_FALSE(manager.IsVibrationEnabled());
    EXPECT_TRUE(motor->Played().empty());

    remoteSwitch = true;
    loop.RunFrames(2);
    ASSERT_TRUE(manager.IsVibrationEnabled());
    manager.PlayVibration(VibrationType::Light);
    manager.PlayVibration(VibrationType::Medium);
    manager.PlayVibration(VibrationType::Heavy);
    manager.PlayVibration(static_cast<VibrationType>(9));  // anything unknown is a light tap
    EXPECT_EQ(motor->Played(), (std::vector{HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy,
                                            HapticImpact::Light}));
}

TEST_F(HapticsManagerTest, SwitchedOffOnlyTheDebugVibrationPlaysAndIsLogged) {
    remoteSwitch = false;
    auto& manager = MakeManager();
    loop.RunFrames(2);
    manager.PlayVibration(VibrationType::Heavy);
    EXPECT_TRUE(motor->Played().empty());

    // The debug call passes by the switch. It also accounts for the single log line, as the
    // blocked ordinary call above writes none.
    manager.PlayDebugVibration(VibrationType::Medium);
    EXPECT_EQ(motor->Played(), std::vector{HapticImpact::Medium});
    ASSERT_EQ(debug->lines.size(), 1u);
    EXPECT_EQ(debug->lines[0].first, "Playing Debug Vibration: Medium");
    EXPECT_EQ(debug->lines[0].second, "HapticsManager");
}

TEST_F(HapticsManagerTest, ALaterCopyDestroysItselfAndTheFirstStays) {
    remoteSwitch = true;
    auto& first = MakeManager("First");
    loop.RunFrames(1);
    loop.Scenes().CreateScene("Next");
    // The copy already counts as destroyed when the Ref is made, before another frame runs. The
    // frames that follow let the removal finish, after which its object can no longer be found by
    // name.
    Runtime::Ref<HapticsManager> second(&MakeManager("Second"));
    EXPECT_FALSE(second);
    loop.RunFrames(2);
    EXPECT_EQ(HapticsManager::Instance(), &first);
    EXPECT_EQ(Runtime::GameObject::Find("Second"), nullptr);
}

TEST_F(HapticsManagerTest, WithoutRemoteConfigurationItLogsAndStaysOff) {
    RuntimeTest::LogCapture log;
    // Made without MakeManager, which would install a switch source; here the manager has to look
    // for the service itself. A service that is not registered is an error, logged once over the
    // two frames.
    auto& manager = Runtime::GameObject::Create("Haptics").AddComponent<HapticsManager>();
    loop.RunFrames(2);
    EXPECT_FALSE(manager.IsVibrationEnabled());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("RemoteConfigService"), std::string::npos);
}

TEST_F(HapticsManagerTest, WaitsForTheRegisteredRemoteConfigurationWithoutReadingItEarly) {
    using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;
    RuntimeTest::LogCapture log;
    auto remote = std::make_shared<RemoteConfigService>();
    services.container->AddService(remote);
    auto& manager = Runtime::GameObject::Create("Haptics").AddComponent<HapticsManager>();
    loop.RunFrames(5);  // never initialised: a read now would throw, so it must keep polling
    EXPECT_FALSE(remote->IsReady());
    EXPECT_FALSE(manager.IsVibrationEnabled());
    // A service that is registered but not ready is a reason to wait, not an error, unlike the
    // case where it is absent.
    EXPECT_TRUE(log.Errors().empty());
    manager.PlayVibration(VibrationType::Light);
    EXPECT_TRUE(motor->Played().empty());
}

TEST_F(HapticsManagerTest, TheRegisteredServiceForwardsAndDropsOnceTheComponentIsGone) {
    remoteSwitch = true;
    services.container->AddService(std::make_shared<Tarnwick::HapticsService>());
    auto& manager = MakeManager();
    loop.RunFrames(2);
    auto service = Tarnwick::GameSystems::Get<Tarnwick::HapticsService>();
    EXPECT_TRUE(service->IsVibrationEnabled());
    service->PlayVibration(VibrationType::Heavy);
    EXPECT_EQ(motor->Played(), std::vector{HapticImpact::Heavy});

    Runtime::Destroy(manager.GetGameObject());
    // The service is still held here after its manager has gone. Both kinds of vibration are then
    // ignored, the debug one too, so the motor's count stays at the one tap from before.
    loop.RunFrames(1);
    EXPECT_EQ(HapticsManager::Instance(), nullptr);
    service->PlayVibration(VibrationType::Heavy);
    service->PlayDebugVibration(VibrationType::Heavy);
    EXPECT_FALSE(service->IsVibrationEnabled());
    EXPECT_EQ(motor->Played().size(), 1u);
}

}  // namespace
