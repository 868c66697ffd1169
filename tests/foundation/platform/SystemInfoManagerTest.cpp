/*
 * Checks the static SystemInfoManager calls against a replaceable device service: which answers
 * are kept, which are asked for again, and how platform facts turn into store and platform names.
 * The fixture installs a fake bridge and a local set of system facts, and puts the previous ones
 * back when it ends. Questions pass from the manager to a provider component on a scene object and
 * on to the bridge, while reachability reports come back through the bridge's event. Because the
 * provider keeps answers, a test that changes a fact already read has to remake it. One test
 * replaces the fake with the machine's own service, and another calls the dummy provider directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/SystemInfoDummy.h"
#include "foundation/platform/SystemInfoImpl.h"
#include "foundation/platform/SystemInfoManager.h"
#include "foundation/platform/WaitForReachabilityChange.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Reachability.h"
#include "runtime/platform/SystemInfoBridge.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/platform/SystemLocale.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "support/ScopedServices.h"
#include "tests/runtime/io/TempFolder.h"

namespace {

using Tarnwick::SystemInfoImpl;
using Tarnwick::SystemInfoManager;
using Reachability = Tarnwick::SystemInfoManager::Reachability;
using DeviceType = Tarnwick::SystemInfoManager::DeviceType;

// The device's service as a test wants it to answer.
class FakeBridge final : public Runtime::ISystemInfoBridge {
public:
    // Goes up by one for each provider made, so it stands at 2 after a single remake.
    int initializeCalls = 0;
    // Also counts the queries answered with nullopt, so a test can tell a kept answer from a fresh
    // one.
    int localeCalls = 0;
    // The answers can be changed between two calls; nullopt means the device has no answer.
    std::optional<std::string> locale = "fr-FR";
    std::optional<std::string> deviceTypeName = "Desktop";
    std::optional<std::string> version = "1.10.0";
    // Differs from the com.example.engine in the system facts, so a check shows which of the two
    // sources an identifier came from.
    std::optional<std::string> identifier = "com.example.spades";
    bool amazon = false;
    float apiLevel = 33.0f;
    std::vector<std::string> clipboard;

    void Initialize() override { ++initializeCalls; }
    std::optional<std::string> SystemLocale() override {
        ++localeCalls;
        return locale;
    }
    std::optional<std::string> DeviceType() override { return deviceTypeName; }
    std::optional<std::string> FullBundleVersion() override { return version; }
    std::optional<std::string> BundleIdentifier() override { return identifier; }
    std::optional<std::string> AdvertisingIdentifier() override { return std::nullopt; }
    bool IsPackageFromAmazon() override { return amazon; }
    // Appends instead of replacing, so a text that was sent twice would show as two entries.
    void SetClipboardString(std::string text) override { clipboard.push_back(std::move(text)); }
    float GetApiLevel() override { return apiLevel; }

    // Raises the inherited event directly, so whatever a listener does has happened when this
    // returns, and an exception from parsing the name reaches the calling test.
    void Report(const std::string& name) { _reachabilityUpdated.Invoke(name); }
};

// The members are built in declaration order before the constructor body runs, so the container,
// the loop and the fake exist when the body uses them. The destructor body runs while they are all
// still alive.
class SystemInfoManagerTest : public testing::Test {
protected:
    SystemInfoManagerTest() {
        services.container->AddService<IDebug>(debug);
        // The setter returns the service it replaces, which is held so that the destructor can put
        // it back.
        previousBridge = Runtime::SystemInfoBridge::SetCurrent(bridge);
        previousInformation = Runtime::SystemInformation::SetCurrent(information);
        SetPlatform(Runtime::RuntimePlatform::LinuxPlayer);
        // Process-wide state outlives a fixture, so it is reset both on the way in and on the way
        // out.
        Tarnwick::ProcessState::ResetForTests();
        // An ordinary scene that can be unloaded, to show that the provider does not live in it.
        loop.Scenes().CreateScene("Menu");
    }
    ~SystemInfoManagerTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::SystemInformation::SetCurrent(previousInformation);
        Runtime::SystemInfoBridge::SetCurrent(previousBridge);
    }

    // Hands over a complete new set of facts instead of editing the current one, so a field not
    // named here, such as applicationVersion, goes back to its default.
    void SetPlatform(Runtime::RuntimePlatform platform) {
        Runtime::SystemFacts facts;
        facts.platform = platform;
        facts.deviceModel = "Model X";
        facts.deviceName = "desk";
        facts.operatingSystem = "TestOS 1";
        facts.applicationIdentifier = "com.example.engine";
        information->Set(facts);
    }

    // A provider made afresh, with empty caches.
    void RemakeProvider() {
        // Asking for the provider makes one if there is none, so this also works before a test has
        // called the manager.
        Runtime::Destroy(SystemInfoManager::systemInfoImpl().GetGameObject());
        // The frame lets the destruction finish, so that the next manager call makes a new
        // provider.
        loop.RunFrame();
    }

    TestSupport::CapturedPlatformLog log;
    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    Runtime::FrameLoop loop;
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
    std::shared_ptr<Runtime::LocalSystemInformation> information = std::make_shared<Runtime::LocalSystemInformation>();
    std::shared_ptr<Runtime::ISystemInfoBridge> previousBridge;
    std::shared_ptr<Runtime::ISystemInformation> previousInformation;
};

// The same address after the unload shows that the provider survived, and the unchanged count
// shows that it was not set up a second time.
TEST_F(SystemInfoManagerTest, TheProviderIsMadeOnFirstUseOutlivesScenesAndIsRemadeWhenDestroyed) {
    EXPECT_EQ(SystemInfoManager::BundleVersion(), "1.10.0");
    SystemInfoImpl* provider = &SystemInfoManager::systemInfoImpl();
    EXPECT_EQ(provider->GetGameObject().Name(), "SystemInfoManager");
    // Living in this scene is what carries the provider through the unload of the menu below.
    EXPECT_EQ(&provider->GetGameObject().GetScene(), &loop.Scenes().DontDestroyOnLoadScene());
    EXPECT_EQ(bridge->initializeCalls, 1);

    loop.Scenes().UnloadScene(*loop.Scenes().FindScene("Menu"));
    loop.RunFrame();
    EXPECT_EQ(&SystemInfoManager::systemInfoImpl(), provider);
    EXPECT_EQ(bridge->initializeCalls, 1);

    RemakeProvider();
    // The helper above only destroys; this call makes the new provider and takes the count from 1
    // to 2.
    EXPECT_EQ(SystemInfoManager::BundleIdentifier(), "com.example.spades");
    EXPECT_EQ(bridge->initializeCalls, 2);
}

TEST_F(SystemInfoManagerTest, TheFirstRealAnswerIsKeptAndANoneAnswerIsAskedAgain) {
    bridge->locale = std::nullopt;
    EXPECT_EQ(SystemInfoManager::Locale(), std::nullopt);
    bridge->locale = "fr-FR";
    EXPECT_EQ(SystemInfoManager::Locale(), "fr-FR");
    bridge->locale = "de-DE";
    EXPECT_EQ(SystemInfoManager::Locale(), "fr-FR");
    // Three reads cost two queries: the first got nullopt and was not kept, the second kept fr-FR,
    // and the third was answered without asking, so de-DE went unseen.
    EXPECT_EQ(bridge->localeCalls, 2);

    // This test has not read the version before, so the first value kept is 9.9 and not the fake's
    // initial 1.10.0.
    bridge->version = "9.9";
    EXPECT_EQ(SystemInfoManager::BundleVersion(), "9.9");
    bridge->version = "10.0";
    EXPECT_EQ(SystemInfoManager::BundleVersion(), "9.9");

    // The throw comes before anything is stored, so the next read asks again and keeps Tablet. The
    // later change to Phone then has no effect.
    bridge->deviceTypeName = "phone";
    EXPECT_THROW(SystemInfoManager::deviceType(), std::invalid_argument) << "names are spelt exactly";
    bridge->deviceTypeName = "Tablet";
    EXPECT_TRUE(SystemInfoManager::IsTablet()) << "a failed read is not kept";
    EXPECT_FALSE(SystemInfoManager::IsPhone());
    bridge->deviceTypeName = "Phone";
    EXPECT_EQ(SystemInfoManager::deviceType(), DeviceType::Tablet);

    EXPECT_EQ(SystemInfoManager::ApiLevel(), 33.0f);
    bridge->apiLevel = 34.0f;
    EXPECT_EQ(SystemInfoManager::ApiLevel(), 34.0f) << "asked every time";
    EXPECT_EQ(SystemInfoManager::AdvertisingIdentifier(), std::nullopt);
    EXPECT_EQ(SystemInfoManager::VendorIdentifier(), std::nullopt);
    EXPECT_FALSE(SystemInfoManager::CanOpenApp("com.example.other"));
    // True although the facts name LinuxPlayer: the build answer does not follow the runtime
    // platform, unlike IsRuntimeAndroid in the next test.
    EXPECT_TRUE(SystemInfoManager::IsBuildAndroid());
    EXPECT_FALSE(SystemInfoManager::IsBuildIOS());
}

TEST_F(SystemInfoManagerTest, TheStoreOfOriginAndThePlatformNames) {
    struct Case {
        Runtime::RuntimePlatform platform;
        bool fromAmazon;
        // The expected store answer, not the bridge's flag: the Linux row has fromAmazon true and
        // this false.
        bool amazon;
        std::string identifier;
        std::string platformName;
        bool runtimeAndroid;
        bool social;
    };
    using P = Runtime::RuntimePlatform;
    // Google is the fallback identifier: iPhone, WebGL and Linux rows all expect goog, and only
    // the platform name tells them apart.
    const std::vector<Case> cases = {
        {P::Android, true, true, "amzn", "amazon", true, false},
        {P::Android, false, false, "goog", "google", true, false},
        {P::LinuxPlayer, true, false, "goog", "unknown", false, false},  // the store only counts on Android
        {P::IPhonePlayer, false, false, "goog", "ios", false, false},
        {P::WebGLPlayer, false, false, "goog", "social", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Runtime::RuntimePlatformName(c.platform)) + (c.fromAmazon ? " from Amazon" : ""));
        SetPlatform(c.platform);
        bridge->amazon = c.fromAmazon;
        // Must follow the changes to the platform and the flag, otherwise a row could read answers
        // kept from the row before.
        RemakeProvider();
        EXPECT_EQ(SystemInfoManager::IsAmazonStore(), c.amazon);
        EXPECT_EQ(SystemInfoManager::IsGooglePlay(), !c.amazon);
        EXPECT_EQ(SystemInfoManager::PlatformIdentifer(), c.identifier);
        EXPECT_EQ(SystemInfoManager::Platform(), c.platformName);
        EXPECT_EQ(SystemInfoManager::IsRuntimeAndroid(), c.runtimeAndroid);
        // The runtime variants also need Android. On the Linux row IsGooglePlay is true, but
        // IsRunTimeGooglePlay is false.
        EXPECT_EQ(SystemInfoManager::IsRuntimeAmazon(), c.runtimeAndroid && c.amazon);
        EXPECT_EQ(SystemInfoManager::IsRunTimeGooglePlay(), c.runtimeAndroid && !c.amazon);
        EXPECT_EQ(SystemInfoManager::IsSocial(), c.social);
        EXPECT_FALSE(SystemInfoManager::IsRuntimeIOS()) << "the device provider is no iOS build";
        // Matches when the current platform is one of those listed: true for both Android rows and
        // the iPhone row, false for Linux and WebGL.
        EXPECT_EQ(SystemInfoManager::IsRuntimePlatform({P::Android, P::IPhonePlayer}),
                  c.platform == P::Android || c.platform == P::IPhonePlayer);
    }
}

TEST_F(SystemInfoManagerTest, ReachabilityFollowsTheDeviceReportsAndAnnouncesOnlyChanges) {
    int changes = 0;
    auto subscription = SystemInfoManager::OnReachabilityChanged().Subscribe([&] { ++changes; });
    EXPECT_FALSE(SystemInfoManager::IsReachable()) << "nothing reported yet";
    EXPECT_EQ(SystemInfoManager::CurrentReachability(), Reachability::Unknown);

    bridge->Report("ReachableViaWiFi");
    bridge->Report("ReachableViaWiFi");
    // Two equal reports make one change, the step from Unknown to WiFi.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(SystemInfoManager::IsReachable());
    bridge->Report("ReachableViaWWAN");
    EXPECT_TRUE(SystemInfoManager::IsReachable());
    bridge->Report("NotReachable");
    EXPECT_FALSE(SystemInfoManager::IsReachable());
    // WiFi, WWAN and NotReachable are three changes. The step from WiFi to WWAN counts although
    // the device is reachable on both sides of it.
    EXPECT_EQ(changes, 3);

    // The name is parsed before the value is replaced or a change announced, so a bad name leaves
    // both as they were while the caller gets the exception.
    EXPECT_THROW(bridge->Report("Offline"), std::invalid_argument);
    EXPECT_EQ(SystemInfoManager::CurrentReachability(), Reachability::NotReachable) << "the last value stays";
    EXPECT_EQ(changes, 3);
}

TEST_F(SystemInfoManagerTest, AWaitForAReachabilityChangeEndsAtTheNextDifferentReport) {
    SystemInfoManager::systemInfoImpl();  // the provider listens to the device from its creation on
    // Sets a known value before the wait begins, which makes the next WiFi report a repeat.
    bridge->Report("ReachableViaWiFi");
    Tarnwick::WaitForReachabilityChange wait;
    auto waiting = wait.Wait();
    bridge->Report("ReachableViaWiFi");
    loop.RunFrames(2);
    EXPECT_FALSE(waiting.IsCompleted()) << "the same value again is no change";

    bridge->Report("NotReachable");
    // The report ends KeepWaiting at once, before a frame has run; the task itself is read after
    // the frame that follows.
    EXPECT_FALSE(wait.KeepWaiting());
    loop.RunFrame();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    // Makes the same object usable again: the new wait stays pending until another change or an
    // explicit Complete, which needs no report.
    wait.Reset();
    auto again = wait.Wait();
    loop.RunFrame();
    EXPECT_FALSE(again.IsCompleted());
    wait.Complete();
    loop.RunFrame();
    EXPECT_TRUE(again.IsCompletedSuccessfully());

    // Without this reset KeepWaiting would still be false from the completion above, and the last
    // check could not show the effect of Dispose. The report that follows is a real change, from
    // NotReachable to WWAN, which a listening wait would have taken.
    wait.Reset();
    wait.Dispose();
    bridge->Report("ReachableViaWWAN");
    EXPECT_TRUE(wait.KeepWaiting()) << "a disposed wait no longer listens";
}

TEST_F(SystemInfoManagerTest, MinimumBundleVersions) {
    struct Case {
        // With no minimum, or an empty one, the first check answers false and the V2 check true;
        // in the other rows both agree.
        std::optional<std::string> minimum;
        bool v1;
        bool v2;
    };
    bridge->version = std::nullopt;
    for (const Case& c : {Case{std::nullopt, false, true}, Case{"1.0", false, false}}) {
        EXPECT_EQ(SystemInfoManager::CheckMinimumBundleVersion(c.minimum), c.v1) << "no bundle version";
        EXPECT_EQ(SystemInfoManager::CheckMinimumBundleVersiovnV2(c.minimum), c.v2) << "no bundle version";
    }

    // The provider need not be remade here: the nullopt read above was not kept, so the next read
    // picks up 2.0.
    bridge->version = "2.0";
    const std::vector<Case> cases = {
        {std::nullopt, false, true}, {"", false, true},          {"1.9", true, true},     {"2.0", true, true},
        {"2.0.0.1", false, false},   {"1.300", true, true},      {"2.0.0.0.5", true, true},
        {"x.1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemInfoManager::CheckMinimumBundleVersion(c.minimum), c.v1) << c.minimum.value_or("(none)");
        EXPECT_EQ(SystemInfoManager::CheckMinimumBundleVersiovnV2(c.minimum), c.v2) << c.minimum.value_or("(none)");
    }
    // A minimum that cannot be parsed is logged and answered with false instead of throwing.
    EXPECT_TRUE(log.Contains("Cannot compare the bundle version \"2.0\" with the minimum \"x.1\""));
}

TEST_F(SystemInfoManagerTest, CopyingToTheClipboardTellsEveryListener) {
    std::vector<std::string> copied;
    // This listener is subscribed ahead of the recording one, so the recorded text shows that a
    // throwing listener does not keep the others from being told.
    auto failing = SystemInfoManager::OnCopiedToClipboard().Subscribe([](const std::string&) {
        throw std::runtime_error("listener broke");
    });
    auto recording = SystemInfoManager::OnCopiedToClipboard().Subscribe([&](const std::string& text) { copied.push_back(text); });

    SystemInfoManager::SetClipboardContents("invite code 42");
    EXPECT_EQ(bridge->clipboard, std::vector<std::string>{"invite code 42"});
    EXPECT_EQ(copied, std::vector<std::string>{"invite code 42"});
    // The listener's exception ends up in the log and does not reach the caller of
    // SetClipboardContents.
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_EQ(SystemInfoManager::systemInfoImpl().ClipboardContents(), std::nullopt) << "the device cannot read it back";
}

TEST_F(SystemInfoManagerTest, DiagnosticInfoIsCompactJsonOfTheDeviceFacts) {
    // The text is compared whole, so key order and the absence of spaces matter. The version comes
    // from the bridge, but the identifier comes from the system facts, not the bridge's
    // com.example.spades.
    EXPECT_EQ(SystemInfoManager::GetDiagnosticInfo(),
              R"({"bundleVersion":"1.10.0","bundleIdentifier":"com.example.engine","deviceModel":"Model X",)"
              R"("engine:deviceType":"Desktop","deviceType":"Desktop","operatingSystem":"TestOS 1",)"
              R"("runtimePlatform":"LinuxPlayer","platform":"unknown"})");
}

TEST_F(SystemInfoManagerTest, TheProviderSummarisesTheDeviceAndKeepsTheLastTenErrors) {
    Tarnwick::DebugManager::SetForceDebug(true);
    auto& provider = SystemInfoManager::systemInfoImpl();
    loop.RunFrame();  // the provider starts
    EXPECT_TRUE(log.Contains("*********\nModel X\nDesktop\ndesk\nDesktop\n0\nunknown\nApiLevel: 33"));

    // Eleven errors are one more than is kept, so failure 1 drops out and failure 2 becomes the
    // oldest. The warning and the info line take no place.
    for (int i = 1; i <= 11; ++i) Runtime::PlatformLog::Error("failure " + std::to_string(i));
    Runtime::PlatformLog::Warning("only a warning");
    Runtime::PlatformLog::Info("only a line");
    auto kept = provider.LoggedStatements();
    ASSERT_EQ(kept.size(), 10u);
    // An entry is the message, a newline and then the stack trace, so an error without a trace
    // ends in the newline.
    EXPECT_EQ(kept.front(), "<color=red>ERROR: failure 2\n</color>");
    EXPECT_EQ(kept.back(), "<color=red>ERROR: failure 11\n</color>");
    EXPECT_TRUE(log.Contains("failure 11")) << "the lines still reach the console";

    provider.HandleLog("not kept", "", SystemInfoImpl::LogType::Warning);
    // An exception is kept like an error, and its entry pushes out failure 2; the warning before
    // it pushed out nothing.
    provider.HandleLog("thrown", "at Deal()", SystemInfoImpl::LogType::Exception);
    kept = provider.LoggedStatements();
    EXPECT_EQ(kept.back(), "<color=red>ERROR: thrown\nat Deal()</color>");
    EXPECT_EQ(kept.front(), "<color=red>ERROR: failure 3\n</color>");

    RemakeProvider();
    auto& remade = SystemInfoManager::systemInfoImpl();
    loop.RunFrame();
    Runtime::PlatformLog::Error("after the remake");
    // The new provider begins with an empty list, so the entries of the destroyed one are gone and
    // this error stands alone.
    EXPECT_EQ(remade.LoggedStatements(),
              std::vector<std::string>{"<color=red>ERROR: after the remake\n</color>"})
        << "one listener per line, however often the provider is made";
}

TEST_F(SystemInfoManagerTest, OnThisMachineTheAnswersComeFromThePlatformStandIns) {
    Runtime::SystemInfoBridge::SetCurrent(nullptr);  // the machine's own service
    auto monitor = std::make_shared<Runtime::LocalReachabilityMonitor>();
    monitor->Report("ReachableViaWiFi");
    auto previousMonitor = Runtime::Reachability::SetCurrent(monitor);
    auto previousClipboard = Runtime::Clipboard::SetCurrent(nullptr);
    Runtime::SystemLocale::SetForTests("nl-NL");
    // Edits a copy of the current facts so that the platform and identifier set by the fixture
    // remain. This has to come before the first version read, since that answer is kept.
    Runtime::SystemFacts facts = information->Facts();
    facts.applicationVersion = "5.0.1";
    information->Set(facts);

    EXPECT_EQ(SystemInfoManager::Locale(), "nl-NL");
    EXPECT_EQ(SystemInfoManager::BundleVersion(), "5.0.1");
    EXPECT_EQ(SystemInfoManager::BundleIdentifier(), "com.example.engine");
    EXPECT_EQ(SystemInfoManager::deviceType(), DeviceType::Desktop);
    EXPECT_TRUE(SystemInfoManager::CheckMinimumBundleVersion("5.0"));
    // The third part decides: 1 is below 10, so 5.0.1 falls short of 5.0.10 although it satisfies
    // 5.0.
    EXPECT_FALSE(SystemInfoManager::CheckMinimumBundleVersion("5.0.10"));
    EXPECT_EQ(SystemInfoManager::AdvertisingIdentifier(), std::nullopt);
    EXPECT_EQ(SystemInfoManager::PlatformIdentifer(), "goog");
    EXPECT_EQ(SystemInfoManager::ApiLevel(), 0.0f);

    EXPECT_FALSE(SystemInfoManager::IsReachable()) << "the first report arrives with the next frame";
    loop.RunFrame();
    EXPECT_TRUE(SystemInfoManager::IsReachable());
    // Unlike the first value, this report is seen without a frame in between.
    monitor->Report("NotReachable");
    EXPECT_EQ(SystemInfoManager::CurrentReachability(), Reachability::NotReachable);

    SystemInfoManager::SetClipboardContents("table 7");
    // The clipboard was set to null above, so Current() supplies a default one, and that is where
    // the text arrives.
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), "table 7");

    // The fixture's destructor puts back only the bridge and the system facts by name, so the test
    // undoes its other replacements here.
    Runtime::SystemLocale::SetForTests(std::nullopt);
    Runtime::Clipboard::SetCurrent(previousClipboard);
    Runtime::Reachability::SetCurrent(previousMonitor);
}

TEST_F(SystemInfoManagerTest, TheDummyProviderAnswersWithFixedValues) {
    RuntimeTests::TempFolder root;
    // The data folders are static. The optional records whether any were set, so that the end of
    // the test can either restore them or clear them again.
    std::optional<Runtime::DataFolders> saved;
    if (Runtime::DataFolders::HasCurrent()) saved = Runtime::DataFolders::Current();
    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));

    // The component is added and called directly, so these answers do not pass through the
    // manager.
    auto& dummy = Runtime::GameObject::Create("SystemInfoManager").AddComponent<Tarnwick::SystemInfoDummy>();
    EXPECT_EQ(dummy.bundleVersion(), std::nullopt) << "no build information shipped";
    EXPECT_TRUE(log.Contains("build information"));
    // The missing file gave nullopt and that was not kept, so the next read finds the file. Of the
    // two versions in it, longVersion is the one returned.
    root.Write("streaming/BuildInfo.json", R"({"longVersion":"3.1.4.1","shortVersion":"3.1.4","buildNumber":"1"})");
    EXPECT_EQ(dummy.bundleVersion(), "3.1.4.1");
    EXPECT_EQ(dummy.locale(), "en-us");
    EXPECT_EQ(dummy.deviceType(), DeviceType::Desktop);
    EXPECT_EQ(dummy.bundleIdentifier(), std::string(Tarnwick::SystemInfoDummy::PlaceholderBundleIdentifier));
    EXPECT_TRUE(dummy.IsReachable());
    EXPECT_EQ(dummy.PlatformIdentifer(), "Editor");
    EXPECT_FALSE(dummy.IsGoogleStore());
    dummy.SetClipboardContents("from the dummy");
    // The dummy can read back what was copied, where the device provider answers nullopt.
    EXPECT_EQ(dummy.ClipboardContents(), "from the dummy");
    EXPECT_EQ(&dummy.GetGameObject().GetScene(), &loop.Scenes().DontDestroyOnLoadScene());

    if (saved)
        Runtime::DataFolders::SetCurrent(*saved);
    else
        Runtime::DataFolders::ClearCurrent();
}

}  // namespace
