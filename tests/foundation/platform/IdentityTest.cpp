/*
 * Checks the identity and configuration values that are kept in the key-value store or read from
 * the resource folder: installation id, user id, custom attributes, advertising id, app config and
 * locally saved version. The fixture swaps the process-wide store, advertising query and data
 * folders for its own and puts the old ones back afterwards. Tests then write stored text or files
 * directly and look at what the static accessors return, or the other way round. Resetting the
 * process state stands for a new run: values held in memory are dropped while the store and files
 * stay.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "foundation/core/ProcessState.h"
#include "foundation/platform/LocalVersionUtility.h"
#include "foundation/platform/TarnwickAppConfig.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/AdvertisingIdentifier.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "support/ScopedServices.h"
#include "tests/runtime/io/TempFolder.h"

namespace {

using com::tarnwick::configuration::TarnwickAppConfig;
using OrrenvaleSDK::Utilities::UserProperties;
using namespace std::chrono_literals;

class IdentityTest : public testing::Test {
protected:
    // The setters return what was installed before, which the destructor needs to undo the swap.
    // The process state is reset last, so that values cached by an earlier test are not seen by
    // this one.
    IdentityTest() {
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousQuery = Runtime::AdvertisingIdentifier::SetCurrent(query);
        // Data folders may not have been set at all; the empty optional remembers that, and the
        // destructor then clears them instead of restoring.
        if (Runtime::DataFolders::HasCurrent()) savedFolders = Runtime::DataFolders::Current();
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));
        Tarnwick::ProcessState::ResetForTests();
    }
    // Runs before the members are destroyed, so the temporary folder and the test's store still
    // exist while the process-wide settings are put back.
    ~IdentityTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::AdvertisingIdentifier::SetCurrent(previousQuery);
        Runtime::KeyValueStore::SetShared(previousStore);
        if (savedFolders)
            Runtime::DataFolders::SetCurrent(*savedFolders);
        else
            Runtime::DataFolders::ClearCurrent();
    }

    TestSupport::CapturedPlatformLog log;
    Runtime::FrameLoop loop;
    RuntimeTests::TempFolder root;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::LocalAdvertisingIdentifierQuery> query = std::make_shared<Runtime::LocalAdvertisingIdentifierQuery>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::IAdvertisingIdentifierQuery> previousQuery;
    std::optional<Runtime::DataFolders> savedFolders;
};

TEST_F(IdentityTest, TheInstallationIdIsMadeOnceAndStored) {
    const std::string id = UserProperties::InstallationId();
    // Lower-case hexadecimal in groups of 8, 4, 4, 4 and 12.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(UserProperties::InstallationId(), id);
    EXPECT_EQ(store->GetString("Tarnwick.AnalyticsService.storedUid"), id);

    // An empty text counts as absent, so the next call makes a new id instead of returning "" or
    // the earlier one.
    store->SetString("Tarnwick.AnalyticsService.storedUid", "");
    const std::string fresh = UserProperties::InstallationId();
    EXPECT_NE(fresh, "") << "an empty stored id is no id";
    EXPECT_NE(fresh, id);
}

TEST_F(IdentityTest, UserIdAndPlatform) {
    EXPECT_EQ(UserProperties::UserId(), std::nullopt);
    UserProperties::SetUserId("player-7");
    EXPECT_EQ(store->GetString("Tarnwick.OrrenvaleSDK.storedUserId"), "player-7");
    EXPECT_EQ(UserProperties::UserId(), "player-7");
    // Setting no user id deletes the key; it does not store an empty text.
    UserProperties::SetUserId(std::nullopt);
    EXPECT_FALSE(store->HasKey("Tarnwick.OrrenvaleSDK.storedUserId"));

    Runtime::SystemFacts android;
    android.platform = Runtime::RuntimePlatform::Android;
    android.deviceUniqueIdentifier = "device-1";
    auto previous = Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(android));
    EXPECT_EQ(UserProperties::Platform(), "Android");
    EXPECT_EQ(UserProperties::VendorId(), "device-1");
    // Default facts name no particular platform, which is reported as "Unknown".
    Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(Runtime::SystemFacts{}));
    EXPECT_EQ(UserProperties::Platform(), "Unknown");
    // The fixture does not restore the system information, so this test has to. The checks above
    // are EXPECTs, so a failed one still lets this line run.
    Runtime::SystemInformation::SetCurrent(previous);
}

TEST_F(IdentityTest, CustomAttributesAreSavedAsOneJsonObjectAndReadBackTyped) {
    UserProperties::SetCustomProperty("sessionId", std::string("s-1"));
    UserProperties::SetCustomProperty("level", 12);
    UserProperties::SetCustomProperty("ratio", 0.5);
    UserProperties::SetCustomProperty("payer", true);
    // The whole map is written again on each change, in the order the names were first set.
    EXPECT_EQ(store->GetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes"),
              R"({"sessionId":"s-1","level":12,"ratio":0.5,"payer":true})");
    const auto& properties = UserProperties::CustomProperties();
    EXPECT_EQ(&properties, &UserProperties::CustomProperties()) << "one map for the whole run";

    Tarnwick::ProcessState::ResetForTests();  // a new run reads what the last one saved
    const auto& restored = UserProperties::CustomProperties();
    EXPECT_EQ(restored->Get("sessionId"), Tarnwick::Value(std::string("s-1")));
    // The level was set from an int but comes back as a 64-bit integer: the JSON text keeps no
    // integer width. The other three come back with the type they were set with.
    EXPECT_EQ(restored->Get("level"), Tarnwick::Value(std::int64_t{12}));
    EXPECT_EQ(restored->Get("ratio"), Tarnwick::Value(0.5));
    EXPECT_EQ(restored->Get("payer"), Tarnwick::Value(true));

    // An empty value removes the name and saves the smaller object.
    UserProperties::SetCustomProperty("level", Tarnwick::Value());
    EXPECT_EQ(store->GetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes"), R"({"sessionId":"s-1","ratio":0.5,"payer":true})");

    const int savesBefore = store->SaveCount();
    // The sentinel replaces the saved text behind the accessor's back, so any write by the next
    // call would overwrite it. Setting it does not raise the save count, which lets the count
    // taken before it serve as the reference.
    store->SetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes", "sentinel");
    UserProperties::SetCustomProperty("absent", Tarnwick::Value());
    EXPECT_EQ(store->GetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes"), "sentinel")
        << "removing an absent name writes nothing";
    EXPECT_EQ(store->SaveCount(), savesBefore);

    // Saving a null map deletes the key.
    UserProperties::SaveAttributes(nullptr);
    EXPECT_FALSE(store->HasKey("Tarnwick.OrrenvaleSDK.analytics.savedAttributes"));
}

TEST_F(IdentityTest, StoredAttributesThatAreNoJsonObjectAreLoggedAndReplaced) {
    // The first text is not valid JSON; the other two are valid but are an array and a string
    // where an object is needed. All three give null and one error line.
    for (const char* text : {"{broken", "[1,2]", "\"text\""}) {
        store->SetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes", text);
        // Cleared on each round, so that the count below covers only this text.
        log.lines.clear();
        EXPECT_EQ(UserProperties::GetSavedAttributes(), nullptr) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_EQ(log.lines[0].level, Runtime::LogLevel::Error);
    }
    // With unreadable text in the store the accessor still gives a usable empty map, and the next
    // change overwrites the bad text.
    EXPECT_TRUE(UserProperties::CustomProperties()->Empty());
    UserProperties::SetCustomProperty("attributionId", std::string("a-9"));
    EXPECT_EQ(store->GetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes"), R"({"attributionId":"a-9"})");

    store->SetString("Tarnwick.OrrenvaleSDK.analytics.savedAttributes", R"({"nested":{"a":[{"b":1}]},"list":[1,"x"]})");
    const auto nested = UserProperties::GetSavedAttributes();
    ASSERT_NE(nested, nullptr);
    Tarnwick::ContextPtr inner;
    ASSERT_TRUE(nested->Get("nested").TryCast(inner));
    // A nested object is read as a context of its own, while an array is kept as its compact JSON
    // text.
    EXPECT_EQ(nested->Get("list"), Tarnwick::Value(std::string(R"([1,"x"])")));
}

TEST_F(IdentityTest, TheAdvertisingIdIsNoneWhereThePlatformHasNoneAndNothingWaitsLonger) {
    // With nothing available the task still succeeds, with an empty result and a log line, so
    // callers need no failure path for this case.
    auto none = UserProperties::GetAdvertisingId();
    ASSERT_TRUE(none.IsCompletedSuccessfully()) << "the desktop answers at once";
    EXPECT_EQ(none.Result(), std::nullopt);
    EXPECT_TRUE(log.Contains(Runtime::LocalAdvertisingIdentifierQuery::NotAvailableText));

    query->SetAnswer({"ad-123", false, ""});
    auto known = UserProperties::GetAdvertisingId();
    ASSERT_TRUE(known.IsCompletedSuccessfully());
    EXPECT_EQ(known.Result(), "ad-123") << "the tracking flag does not matter";

    // From here the query stays silent. Three frames of 250 ms make 750 ms, short of the limit;
    // two more make 1250 ms, and the task then completes with no id instead of waiting on.
    query->SetAnswersAtOnce(false);
    loop.GetManualClock().SetStep(250ms);
    auto silent = UserProperties::GetAdvertisingId();
    loop.RunFrames(3);
    EXPECT_FALSE(silent.IsCompleted());
    loop.RunFrames(2);
    ASSERT_TRUE(silent.IsCompletedSuccessfully()) << "the limit is 1000 ms";
    EXPECT_EQ(silent.Result(), std::nullopt);
}

TEST_F(IdentityTest, TheAppConfigIsLoadedOnceAndAMissingOneIsLoggedOnEveryCall) {
    EXPECT_EQ(TarnwickAppConfig::Get(), nullptr);
    EXPECT_EQ(TarnwickAppConfig::Get(), nullptr);
    int errors = 0;
    // Counts only this message, so other log lines do not disturb the result. Two calls give two
    // errors because a failed load is not remembered.
    for (const auto& line : log.lines) errors += line.text == "Failed to load Resources/AppConfig.asset" ? 1 : 0;
    EXPECT_EQ(errors, 2);

    root.Write("streaming/AppConfig.json", R"({"applicationId":"app-1","mediationRewardedAdUnitId":"rv"})");
    const auto config = TarnwickAppConfig::Get();
    ASSERT_NE(config, nullptr) << "a later call tries again";
    // The file has no configName, so this is the default; the developer key below is also missing
    // and stays empty.
    EXPECT_EQ(config->configName, "MyConfig");
    EXPECT_EQ(config->applicationId, "app-1");
    EXPECT_EQ(config->mediationRewardedAdUnitId, "rv");
    EXPECT_EQ(config->attributionDeveloperKey, std::nullopt);
    root.Write("streaming/AppConfig.json", R"({"applicationId":"changed"})");
    // Compares the pointers: the changed file is not read again within the same run.
    EXPECT_EQ(TarnwickAppConfig::Get(), config) << "kept once loaded";

    Tarnwick::ProcessState::ResetForTests();
    // After the reset the file is read again, and broken JSON ends like a missing file: null and
    // the same message.
    root.Write("streaming/AppConfig.json", "{not json");
    log.lines.clear();
    EXPECT_EQ(TarnwickAppConfig::Get(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load Resources/AppConfig.asset"));
}

TEST_F(IdentityTest, TheShippedResourcesRead) {
    // Points the streaming folder at the project's real resources, so this test fails if the
    // shipped config no longer parses or loses its application id.
    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", SPADES_RESOURCES_DIR, root / "temp"));
    const auto config = TarnwickAppConfig::Get();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->applicationId.has_value());
    const auto facts = Runtime::LocalSystemInformation::FromOperatingSystem();
    EXPECT_FALSE(facts.applicationVersion.empty());
    EXPECT_FALSE(facts.applicationIdentifier.empty());
}

TEST_F(IdentityTest, TheLocallySavedVersion) {
    using Tarnwick::Spades::Utility::LocalVersionUtility;
    EXPECT_EQ(LocalVersionUtility::CurrentVersion(), std::nullopt);
    LocalVersionUtility::SetCurrentVersion("1.4.2");
    EXPECT_EQ(store->GetString("localSavedVersion"), "1.4.2");
    EXPECT_EQ(LocalVersionUtility::CurrentVersion(), "1.4.2");
    // As with the user id, setting nothing removes the key.
    LocalVersionUtility::SetCurrentVersion(std::nullopt);
    EXPECT_FALSE(store->HasKey("localSavedVersion"));
}

}  // namespace
