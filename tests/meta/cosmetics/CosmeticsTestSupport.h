/*
 * In-memory doubles and a fixture that let a cosmetics controller run headless, with its whole
 * world in plain maps and vectors that a test can read and change. The fixture's constructor fills
 * game data, registers the doubles in the service container and installs a memory store, so a
 * controller built afterwards finds what it looks up. The doubles are shared by pointer between
 * the container and the fixture, which is why a change made by a test in mid-run reaches
 * controllers that already exist. A new controller over the same store and inventory plays the
 * part of an app restart.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "league/LeagueTestSupport.h"
#include "meta/cosmetics/ICosmeticsRemoteValues.h"
#include "meta/cosmetics/UnlockableCosmeticsController.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/GroupedContentData.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/values/IInventory.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeSystemSO.h"
#include "ui/themes/ThemesDatabaseSO.h"

namespace CosmeticsTests {

using namespace Tarnwick;
using Controller = Spades::GameCosmetics::UnlockableCosmeticsController;

// Amounts by type, with every grant written down.
class FakeInventory final : public IInventory {
public:
    Runtime::Task<> LoadFromStorage(std::string) override { return Runtime::CompletedTask(); }
    // Uses find and not the index operator, so asking about a type adds no entry and GetAll and
    // IsItemContain keep their answers.
    std::int64_t GetCurrentAmount(std::string_view itemType) override {
        auto found = amounts.find(std::string(itemType));
        return found == amounts.end() ? 0 : found->second;
    }
    // At most one entry comes back, since the map keeps a single amount for a type.
    std::vector<InventoryItem> GetAllOfType(std::string_view itemType) override {
        if (!IsItemContain(itemType)) return {};
        return {{std::string(itemType), GetCurrentAmount(itemType)}};
    }
    std::vector<InventoryItem> GetAll() override {
        std::vector<InventoryItem> all;
        for (const auto& entry : amounts) all.push_back({entry.first, entry.second});
        return all;
    }
    // Tests for the entry and not for a positive amount: a type set back to 0 is still contained,
    // though CanAfford of 1 fails for it.
    bool IsItemContain(std::string_view itemType) override { return amounts.count(std::string(itemType)) > 0; }
    bool CanAfford(std::string_view itemType, std::int64_t amount) override {
        return GetCurrentAmount(itemType) >= amount;
    }
    // There is no upper limit here, so whatever the amount, it fits and the overflow is zero.
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    InventoryItem Add(std::string_view itemType, std::int64_t amount) override {
        // Logged once per call whatever the amount, so a repeated grant shows in the log even when
        // a test has reset the amount in between.
        grants.emplace_back(itemType);
        // The index operator starts an unknown type at 0, so a first grant of 1 leaves exactly 1
        // held.
        auto& held = amounts[std::string(itemType)];
        held += amount;
        return {std::string(itemType), held};
    }
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override { return Runtime::CompletedTask(); }
    InventoryItem Remove(std::string_view itemType, std::int64_t amount) override {
        auto& held = amounts[std::string(itemType)];
        held -= amount;
        return {std::string(itemType), held};
    }

    // How many grants of that type were made.
    int GrantsOf(std::string_view itemType) const {
        int count = 0;
        for (const auto& grant : grants) count += grant == itemType ? 1 : 0;
        return count;
    }

    // Ordered by type, so GetAll lists the types alphabetically and not in the order they were
    // granted.
    std::map<std::string, std::int64_t> amounts;
    // One element for each Add, in call order. Amounts that a test writes directly into the map
    // leave no trace here.
    std::vector<std::string> grants;
};

// Named conditions as the test sets them; an empty name passes and an unknown one fails, as the real
// system's rule says.
class ScriptedConditions final : public IConditionSystem {
public:
    bool Evaluate(std::string_view name, const Context&) override {
        if (name.empty()) return true;
        auto found = results.find(std::string(name));
        return found != results.end() && found->second;
    }
    // The list and data forms pass whatever they are given; the scripted results steer the named
    // form alone.
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const ConditionData>, const Context&, bool) override { return true; }

    std::map<std::string, bool> results;
};

// Remote texts as a test sets them. A missing name yields the caller's default, while a name that
// is present yields its own text even if that text is empty.
class FakeRemoteValues final : public ICosmeticsRemoteValues {
public:
    std::string GetString(const std::string& name, const std::string& defaultValue) const override {
        auto found = strings.find(name);
        return found == strings.end() ? defaultValue : found->second;
    }
    std::map<std::string, std::string> strings;
};

// The condition row that switches locking on in every test row, and the remote object of defaults.
inline constexpr std::string_view LockSwitch = "cosmeticsLocked";
// Tests put a JSON object under this name. Its keys are row names and its values are item names;
// left unset, the controllers fall back to the groups.
inline constexpr std::string_view DefaultsVariable = "cosmetics.defaults";

// Builds a parameter row whose lock condition and remote variable are the two shared constants, so
// one entry in the conditions or the remote texts affects the rows together.
inline Controller::Parameters Row(std::string name, std::string fallbackGroup, std::int32_t fallbackIndex,
                                  std::string poolGroup) {
    Controller::Parameters row;
    row.name = std::move(name);
    row.fallbackDataName = std::move(fallbackGroup);
    row.fallbackDataIndex = fallbackIndex;
    row.allItemsDataName = std::move(poolGroup);
    row.isRandomButtonActiveConditionName = std::string(LockSwitch);
    row.defaultConfigVorlundVariable = std::string(DefaultsVariable);
    // Read from the row because the name parameter has already been moved from. As a result the
    // key looked up in the remote object is the row's own name.
    row.configKey = row.name;
    return row;
}

// Keeps the order of the contents, which the rows' fallback index counts on: index 1 of
// "avatarFallbacks" is avatarOwl.
inline GroupedContentData Group(std::string name, const std::vector<std::string>& contents) {
    GroupedContentData group;
    group.name = std::move(name);
    for (const auto& content : contents) group.members.emplace_back(content, "none");
    return group;
}

// A headless loop, a memory key-value store, a fresh bus and write queue, and the services a controller
// takes from the locator: game data with the display rows, the theme service serving the same assets,
// an inventory, the conditions (locking on) and the remote texts.
//
// Avatars: the fallback group "avatarFallbacks" (avatarFox, avatarOwl) and the unlock pool "avatarPool"
// (avatarFox, avatarOwl, avatarBear, avatarWolf); card backs and table backs have one-member groups.
class CosmeticsWorld : public ::testing::Test {
protected:
    CosmeticsWorld() {
        // Returns the store that was shared until now, which the destructor puts back.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::ProcessState::ResetForTests();
        // Comes after the process reset, so the bus installed here is the one the test goes on to
        // use.
        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));

        // The order matters, as the picture list is expected in it. Three names are there for edge
        // cases: leagueBotAvatar01 has a capital A, avatarExtra belongs to no group, and
        // bigtableFelt has its kind's word in the middle.
        for (const char* name : {"avatarFox", "avatarOwl", "leagueBotAvatar01", "avatarBear", "cardBackBlue",
                                 "avatarWolf", "avatarExtra", "bigtableFelt", "tableGreen"})
            AddDisplayAsset(name);
        gameData->Add(Group("avatarFallbacks", {"avatarFox", "avatarOwl"}));
        gameData->Add(Group("avatarPool", {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"}));
        gameData->Add(Group("cardFallbacks", {"cardBackBlue"}));
        gameData->Add(Group("tableFallbacks", {"tableGreen"}));
        // Index 0 makes avatarFox the fallback of the player and the right opponent, and index 1
        // makes avatarOwl that of the left opponent and the partner.
        gameData->Add(Row("avatarsPlayer", "avatarFallbacks", 0, "avatarPool"));
        gameData->Add(Row("avatarsLeftOpponent", "avatarFallbacks", 1, "avatarPool"));
        gameData->Add(Row("avatarsPartner", "avatarFallbacks", 1, "avatarPool"));
        gameData->Add(Row("avatarsRightOpponent", "avatarFallbacks", 0, "avatarPool"));
        // The same one-member group serves as fallback and as unlock pool, so 0 is the only valid
        // index.
        gameData->Add(Row("cardBacks", "cardFallbacks", 0, "cardFallbacks"));
        gameData->Add(Row("tableBacks", "tableFallbacks", 0, "tableFallbacks"));
        // Must be set explicitly: an unknown condition fails, which would leave locking off and
        // everything unlocked.
        conditions->results[std::string(LockSwitch)] = true;

        auto database = std::make_shared<ThemeSystem::ThemesDatabaseSO>();
        database->assetName = "CosmeticsThemes";
        database->displayDataProvider = provider;
        auto themeSystem = std::make_shared<ThemeSystem::ThemeSystemSO>();
        themeSystem->themesDBList.push_back(database);
        // Selects the database by name, so it has to be in the list already.
        themeSystem->SetThemeDatabase(database->assetName);
        // The test has no project configuration: the service says so and keeps the database.
        themes->Initialize(themeSystem, "CosmeticsTests");

        auto& container = *services.container;
        // Registered under the interface types, so the code under test meets the doubles exactly
        // as it would meet the real services.
        container.AddService<IGameData>(gameData);
        container.AddService<IDebug>(debug);
        container.AddService<IInventory>(inventory);
        container.AddService<IConditionSystem>(conditions);
        container.AddService<ICosmeticsRemoteValues>(remote);
        container.AddService<ThemeSystem::ThemeService>(themes);
    }
    ~CosmeticsWorld() override {
        // The body runs before any member is destroyed, so the memory store still exists while the
        // reset runs and the earlier store is put back.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // Files one and the same asset object with the theme provider and with game data, so a lookup
    // through either route ends at the same pointer.
    void AddDisplayAsset(const std::string& name) {
        auto asset = std::make_shared<const GenericDisplayData>(GenericDisplayData{name, name + " title", "", nullptr});
        provider->displayData.push_back(asset);
        gameData->AddFiledAs<EngineDisplayData>(std::make_shared<EngineDisplayDataRow>(name, DataAssetRef(asset)));
    }

    // The row's controller over the locator's services, as a fresh start of the app builds it.
    std::unique_ptr<Controller> Make(const std::string& rowName, const std::string& word = "avatar") {
        return std::make_unique<Controller>(*gameData->GetData<Controller::Parameters>(rowName), word);
    }

    // Writes what the queue holds into the store, as the end of a frame does.
    static void Flush() { PrefsManager::InternalSave(); }

    static std::vector<std::string> NamesOf(const std::vector<Controller::DisplayDataPtr>& items) {
        std::vector<std::string> names;
        for (const auto& item : items) names.push_back(item ? item->name : "<none>");
        return names;
    }

    // Members are built from here downwards and destroyed in reverse, so the log capture and the
    // loop outlive the store, the services and the doubles.
    RuntimeTest::LogCapture log;
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    TestSupport::ScopedServices services;
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    std::shared_ptr<ScriptedConditions> conditions = std::make_shared<ScriptedConditions>();
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    std::shared_ptr<GenericDisplayDataProvider> provider = std::make_shared<GenericDisplayDataProvider>();
    std::shared_ptr<ThemeSystem::ThemeService> themes = std::make_shared<ThemeSystem::ThemeService>();
};

}  // namespace CosmeticsTests
