/*
 * Exercises the local implementations of the platform services: locale, clipboard, advertising
 * identifier, reachability, application facts and the bridge that combines them. Several are
 * reached through a shared current instance, so a test that replaces one keeps the previous value
 * and puts it back before it ends. Where time or frames matter, the test owns a FrameLoop and
 * steps it by hand. The bridge tests swap in known instances first and then check that the bridge
 * passes their answers on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/AdvertisingIdentifier.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/Reachability.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInfoBridge.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/platform/SystemLocale.h"
#include "tests/runtime/io/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// One row of the table below. A name missing from the map stands for an unset variable, which is
// not the same input as a name with an empty value.
struct LocaleCase {
    std::map<std::string, std::string> environment;
    std::string expected;
};

TEST(SystemLocaleTest, ReadsTheMessagesLanguageOfTheEnvironment) {
    // LC_ALL goes before LC_MESSAGES, and that before LANG: the row that sets all three expects
    // pt-BR. Anything from the dot or the @ on is dropped, the underscore becomes a hyphen and the
    // region is put in capitals, so pt_br.utf8 turns into pt-BR. Without a usable language the
    // answer is en-US.
    const std::vector<LocaleCase> cases = {
        {{}, "en-US"},
        {{{"LANG", "de_DE.UTF-8"}}, "de-DE"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_CA"}}, "fr-CA"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_CA"}, {"LC_ALL", "pt_br.utf8"}}, "pt-BR"},
        {{{"LC_ALL", ""}, {"LANG", "it_IT"}}, "it-IT"},  // empty counts as unset
        {{{"LANG", "nl_BE@euro"}}, "nl-BE"},
        {{{"LANG", "es_419.UTF-8"}}, "es-419"},
        {{{"LANG", "fil"}}, "fil"},
        {{{"LANG", "C.UTF-8"}}, "en-US"},
        {{{"LANG", "POSIX"}}, "en-US"},
        // The first variable that is set decides even when it is unusable.
        {{{"LC_ALL", "../../etc"}, {"LANG", "de_DE"}}, "en-US"},
        {{{"LANG", "english_United-States"}}, "en-US"},
    };
    for (const auto& c : cases) {
        // Hands an empty value on as an empty string instead of nullopt, so skipping an empty
        // LC_ALL is left to FromEnvironment and is really tested.
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            const auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        std::string described;
        // Joined as name=value pairs, because the expected locale alone would not tell which row
        // failed.
        for (const auto& [k, v] : c.environment) described += k + "=" + v + " ";
        EXPECT_EQ(Runtime::SystemLocale::FromEnvironment(lookup), c.expected) << described;
    }
}

TEST(SystemLocaleTest, TestsCanFixTheLocale) {
    Runtime::SystemLocale::SetForTests("sv-SE");
    EXPECT_EQ(Runtime::SystemLocale::Current(), "sv-SE");
    // Null drops the fixed value. The result then depends on the machine, so it is compared with a
    // new reading of the real environment and not with a literal.
    Runtime::SystemLocale::SetForTests(std::nullopt);
    EXPECT_EQ(Runtime::SystemLocale::Current(), Runtime::SystemLocale::FromEnvironment(Runtime::DataFolders::SystemEnvironment));
}

TEST(ClipboardTest, KeepsTheTextInMemoryAndCanBeReplaced) {
    // Kept so that the last line can put the same clipboard back. Later tests in this process
    // would otherwise go on with the replacement.
    auto original = Runtime::Clipboard::Current();
    original->SetText("copied");
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), "copied");

    // Null asks for a new, empty clipboard and does not leave the program without one: Current()
    // can still be used on the next line. The call returns the clipboard it replaced.
    auto previous = Runtime::Clipboard::SetCurrent(nullptr);
    EXPECT_EQ(previous, original);
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), "") << "a fresh clipboard after a reset";
    Runtime::Clipboard::SetCurrent(original);
}

// The loop is declared before the query, so it is built first and destroyed last.
class AdvertisingIdentifierTest : public testing::Test {
protected:
    Runtime::FrameLoop loop;
    Runtime::LocalAdvertisingIdentifierQuery query;
};

TEST_F(AdvertisingIdentifierTest, AnswersAtOnceWithoutAnIdentifier) {
    auto request = query.Request(1000ms);
    ASSERT_TRUE(request.IsCompletedSuccessfully()) << "no frame is needed";
    EXPECT_FALSE(request.Result().advertisingId.has_value());
    EXPECT_EQ(request.Result().errorText, Runtime::LocalAdvertisingIdentifierQuery::NotAvailableText);

    // Set before the second request, which has to return it. The request above was already
    // answered without an identifier.
    query.SetAnswer({"ad-id", true, ""});
    auto answered = query.Request(1000ms);
    ASSERT_TRUE(answered.IsCompletedSuccessfully());
    EXPECT_EQ(answered.Result().advertisingId, "ad-id");
}

TEST_F(AdvertisingIdentifierTest, ASilentPlatformIsAnsweredByTheTimeLimitInUnscaledTime) {
    // With the immediate answer switched off, nothing but the time limit can complete the request.
    query.SetAnswersAtOnce(false);
    loop.GetTime().SetTimeScale(0.0f);  // the limit is real time, not game time
    // At 100 ms a frame the limit of 1000 ms is reached around the tenth frame. Nine frames give
    // 900 ms and must leave the request open; two more give 1100 ms and must end it, whichever
    // frame notices the limit.
    loop.GetManualClock().SetStep(100ms);
    auto request = query.Request(1000ms);

    loop.RunFrames(9);
    EXPECT_FALSE(request.IsCompleted()) << "900 ms have passed";
    loop.RunFrames(2);
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    // Running out of time is a normal result that carries an error text, not a failed task, so a
    // caller has to look at the result and cannot rely on an exception.
    EXPECT_FALSE(request.Result().advertisingId.has_value());
    EXPECT_EQ(request.Result().errorText, Runtime::IAdvertisingIdentifierQuery::TimeOutText);
}

TEST(ReachabilityTest, AReportIsAnnouncedOnlyWhenTheAnswerChanges) {
    Runtime::LocalReachabilityMonitor monitor;
    // This is the real state of the machine that runs the test, so both answers are accepted and
    // the rest of the test is written relative to it.
    const auto system = Runtime::LocalReachabilityMonitor::FromNetworkInterfaces();
    EXPECT_TRUE(system == "NotReachable" || system == "ReachableViaWiFi") << system;
    EXPECT_EQ(monitor.CurrentReachability(), system);

    std::vector<std::string> changes;
    auto subscription = monitor.ReachabilityChanged().Subscribe([&](const std::string& name) { changes.push_back(name); });
    // Chosen to differ from the system's answer, which makes the first report a change on any
    // machine.
    const std::string other = system == "NotReachable" ? "ReachableViaWWAN" : "NotReachable";
    monitor.Report(other);
    monitor.Report(other);
    // Null withdraws the report and the answer falls back to the system's. If that is
    // ReachableViaWiFi, the three calls announce NotReachable, nothing, and ReachableViaWiFi.
    monitor.Report(std::nullopt);
    EXPECT_EQ(changes, (std::vector<std::string>{other, system}));
}

class SystemInfoBridgeTest : public testing::Test {
protected:
    // The body runs after the member initialisers, so monitor and information exist here although
    // they are declared further down. Each SetCurrent returns the instance it replaced, which the
    // destructor needs.
    SystemInfoBridgeTest() {
        previousMonitor = Runtime::Reachability::SetCurrent(monitor);
        previousInformation = Runtime::SystemInformation::SetCurrent(information);
        previousClipboard = Runtime::Clipboard::SetCurrent(nullptr);
        Runtime::SystemLocale::SetForTests("ja-JP");
    }
    // Runs before the members are destroyed, so the shared instances are put back while those of
    // the fixture are still alive. The screen is reset too, because a test may have fixed its
    // device class.
    ~SystemInfoBridgeTest() override {
        Runtime::Reachability::SetCurrent(previousMonitor);
        Runtime::SystemInformation::SetCurrent(previousInformation);
        Runtime::Clipboard::SetCurrent(previousClipboard);
        Runtime::SystemLocale::SetForTests(std::nullopt);
        Runtime::Screen::ResetForTests();
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::LocalReachabilityMonitor> monitor = std::make_shared<Runtime::LocalReachabilityMonitor>();
    // Static, because it is called from a member initialiser, when the fixture object is not yet
    // complete.
    static Runtime::SystemFacts GameFacts() {
        Runtime::SystemFacts facts;
        facts.applicationIdentifier = "com.example.game";
        facts.applicationVersion = "2.3.1";
        return facts;
    }

    std::shared_ptr<Runtime::LocalSystemInformation> information = std::make_shared<Runtime::LocalSystemInformation>(GameFacts());
    std::shared_ptr<Runtime::LocalSystemInfoBridge> bridge = std::make_shared<Runtime::LocalSystemInfoBridge>();
    std::shared_ptr<Runtime::IReachabilityMonitor> previousMonitor;
    std::shared_ptr<Runtime::ISystemInformation> previousInformation;
    std::shared_ptr<Runtime::IClipboard> previousClipboard;
};

TEST_F(SystemInfoBridgeTest, AnswersFromTheOtherStandIns) {
    EXPECT_EQ(bridge->SystemLocale(), "ja-JP");
    EXPECT_EQ(bridge->DeviceType(), "Desktop") << "no window says otherwise";
    // The device class is looked up at each call: the same bridge answers Desktop, Phone and
    // Unknown in turn. Console has no device name of its own here.
    Runtime::Screen::SetDeviceClassForTests(Runtime::DeviceClass::Handheld);
    EXPECT_EQ(bridge->DeviceType(), "Phone");
    Runtime::Screen::SetDeviceClassForTests(Runtime::DeviceClass::Console);
    EXPECT_EQ(bridge->DeviceType(), "Unknown");

    EXPECT_EQ(bridge->FullBundleVersion(), "2.3.1");
    EXPECT_EQ(bridge->BundleIdentifier(), "com.example.game");
    // Replaces the facts with empty ones after the bridge was built. The bridge must read them
    // anew and turn the empty texts into nullopt.
    information->Set({});
    EXPECT_EQ(bridge->FullBundleVersion(), std::nullopt) << "an unknown version is none, not an empty text";
    EXPECT_EQ(bridge->BundleIdentifier(), std::nullopt);

    EXPECT_EQ(bridge->AdvertisingIdentifier(), std::nullopt);
    EXPECT_FALSE(bridge->IsPackageFromAmazon());
    EXPECT_EQ(bridge->GetApiLevel(), 0.0f);
    bridge->SetClipboardString("share me");
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), "share me");
}

TEST_F(SystemInfoBridgeTest, ReportsTheReachabilityOnTheNextFrameAndThenEveryChange) {
    // Fixes the answer before anyone subscribes, so the first report has a known value and can
    // come from Initialize alone.
    monitor->Report("ReachableViaWiFi");
    std::vector<std::string> reports;
    auto subscription = bridge->ReachabilityUpdated().Subscribe([&](const std::string& name) { reports.push_back(name); });

    bridge->Initialize();
    EXPECT_TRUE(reports.empty()) << "a device reports through a message, never inside Initialize";
    loop.RunFrame();
    EXPECT_EQ(reports, std::vector<std::string>{"ReachableViaWiFi"});

    // Once the first report is out, a change is passed on inside the Report call; no frame runs
    // before the check.
    monitor->Report("NotReachable");
    EXPECT_EQ(reports, (std::vector<std::string>{"ReachableViaWiFi", "NotReachable"}));
}

TEST(SystemInformationTest, ReadsTheApplicationFromTheShippedBuildInformation) {
    RuntimeTests::TempFolder root;
    root.Write("streaming/BuildInfo.json", R"({"longVersion":"4.5.6.7","shortVersion":"4.5.6","bundleIdentifier":"com.example.cards"})");
    // Folders may or may not be set when this test starts. The optional remembers which, so that
    // the end can restore either state.
    std::optional<Runtime::DataFolders> saved;
    if (Runtime::DataFolders::HasCurrent()) saved = Runtime::DataFolders::Current();
    Runtime::DataFolders::ClearCurrent();

    Runtime::LocalSystemInformation information;
    // Without folders there is no build information to read, and the version stays empty. The
    // platform and device facts do not depend on it and are filled in already.
    const auto early = information.Facts();
    EXPECT_EQ(early.applicationVersion, "") << "asked before start-up set the folders";
    EXPECT_EQ(early.platform, Runtime::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(early.deviceName.empty());
    EXPECT_FALSE(early.operatingSystem.empty());

    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));
    const auto later = information.Facts();
    EXPECT_EQ(later.applicationVersion, "4.5.6.7");
    EXPECT_EQ(later.applicationIdentifier, "com.example.cards");
    EXPECT_EQ(later.deviceUniqueIdentifier, early.deviceUniqueIdentifier) << "stable for the device";

    // The checks above are EXPECT and not ASSERT, so a failed one does not return early and skip
    // this step.
    if (saved)
        Runtime::DataFolders::SetCurrent(*saved);
    else
        Runtime::DataFolders::ClearCurrent();
}

}  // namespace
