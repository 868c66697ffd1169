/*
 * Builds the world in which action tests run: popup scene, services, key-value store and the
 * registered league, advert and emote actions. Tests start an action by name through Fire or
 * Await, then read what the fakes wrote down or look at the open popups. The fakes are shared with
 * the service container, so a value set on a member is what the actions see. The constructor fills
 * the container and builds the scene before it registers the actions, and the destructor puts the
 * previous shared store back last.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "content/actions/ActionSupport.h"
#include "content/actions/ads/AdActions.h"
#include "content/actions/emotes/EmoteActions.h"
#include "content/actions/league/LeagueActions.h"
#include "content/actions/league/OfflineLeagueRankUpAnimation.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "rules/data/IGameData.h"
#include "rules/data/WeightedContentData.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/ui/popups/PopupTestSupport.h"

namespace ActionWorldTests {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;

// A league that writes down what the actions ask of it. The awaitable score stays pending until
// `scoreRelease` is set.
class FakeLeague final : public Tarnwick::IOfflineLeague {
public:
    int botProgressions = 0;
    std::vector<std::int64_t> scores;
    std::vector<std::int64_t> awaitedScores;
    std::vector<std::pair<std::string, std::string>> started;
    int streakIncrements = 0;
    int streakResets = 0;
    int streakNotifications = 0;
    // Read back through IsResetStreakOnNewLeague, so a test can choose the answer; ResetCounts
    // puts it back to false.
    bool resetOnNewLeague = false;
    std::int32_t promotionZone = 3;
    Runtime::TaskCompletionSource<> scoreRelease;

    // Clears the streak counters and the new-league flag only. Scores, started leagues, bot
    // progressions and the promotion zone keep their values, so a test that loops over cases must
    // allow for them.
    void ResetCounts() {
        streakIncrements = 0;
        streakResets = 0;
        streakNotifications = 0;
        resetOnNewLeague = false;
    }

    bool IsActive() const override { return true; }
    std::int32_t GetCurrentMultiplier() const override { return 1; }
    void CalculateBotProgression() override { ++botProgressions; }
    bool IsResetStreakOnNewLeague() const override { return resetOnNewLeague; }
    void ResetWinStreak() override { ++streakResets; }
    // The interface declares this call const, so the counter is reached through a const_cast. That
    // is well defined as long as the league itself was not created const, which holds for the one
    // ActionWorld makes.
    void SendWinStreakUpdatedNotification() const override { ++const_cast<FakeLeague*>(this)->streakNotifications; }
    void TryIncrementWinStreak() override { ++streakIncrements; }
    std::int32_t GetPromotionZone() const override { return promotionZone; }
    void AddPlayerScore(std::int64_t score) override { scores.push_back(score); }
    Runtime::Task<> AddPlayerScoreAwaitable(std::int64_t score) override {
        // The score is noted ahead of the await, so a test can check the request while the task is
        // still pending.
        awaitedScores.push_back(score);
        auto released = scoreRelease.GetTask();
        co_await released;
    }
    void StartLeague(const std::string& name, const std::string& avatar) override {
        started.emplace_back(name, avatar);
    }
};

// Weighted-content rows by name; nothing else is served.
class FakeGameData final : public Tarnwick::IGameData {
public:
    // Adds a row whose contents share the weight 1.0, so none is favoured. A second row of the
    // same name replaces the first.
    void AddRow(const std::string& name, std::vector<std::string> contents) {
        auto row = std::make_shared<Tarnwick::WeightedContentData>();
        row->name = name;
        for (auto& content : contents) {
            Tarnwick::WeightedContentData::WeightedContent entry;
            entry.dataWeight.value = 1.0f;
            entry.content = std::move(content);
            row->weightedContent.push_back(std::move(entry));
        }
        rows[name] = row;
    }

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }

    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    // Looks at the name alone and ignores the types asked for, unlike FindDataOfType, which also
    // wants the weighted-content type.
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return rows.contains(name);
    }

    // The transparent comparison std::less<> lets find and contains take a string_view without
    // building a string first.
    std::map<std::string, std::shared_ptr<const Tarnwick::WeightedContentData>, std::less<>> rows;

protected:
    // The middle argument is dropped, and a missing row gives null here just as it does in
    // FindDataOfType.
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type,
                                                                   std::string_view name) override {
        if (type != std::type_index(typeid(Tarnwick::WeightedContentData))) return nullptr;
        auto found = rows.find(name);
        if (found == rows.end()) return nullptr;
        return found->second;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override { return {}; }
};

// Both the template registration and the catalogue walk this list, so an id added here gets its
// template and its asset entry together.
inline const std::vector<std::string>& ActionPopupIds() {
    static const std::vector<std::string> ids{"Popup.UniversalUnlockPopup", "Popup.UsernameSelection",
                                              "Popup.LeaguesPopup", "Popup.WinStreakInfoPopup"};
    return ids;
}

// The action families registered on plain maps over a service container of their own, with the popup
// system of the game scene (the popups the actions show are plain test popups), a key-value store of
// its own, statistics in memory and a league that writes down its calls.
class ActionWorld : public UiTest::UiServicesWorld {
public:
    ActionWorld() {
        // The test's store is put in place ahead of the services and actions, so that what they
        // read through the shared store comes from here; the old one is kept for the destructor.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        auto& templates = system->Templates();
        for (const std::string& id : ActionPopupIds())
            templates.Register(
                id, [](Runtime::GameObject& popupRoot) { PopupTests::BuildPopup(popupRoot, PopupTests::ShowFrames, false); });
        // The catalogue names a template for each popup id, and those templates were registered
        // just above.
        InstallServices(Catalogue(), "ActionPopups.json", debug, objectives);
        services->AddService<Tarnwick::IStatistics>(statistics);
        services->AddService<Tarnwick::IOfflineLeague>(league);
        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<Tarnwick::Spades::PopupManager>();
        Tarnwick::Spades::PopupManager::RegisterAsService(*manager);
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        Tarnwick::Spades::PopupCanvasTemplates::BuildPopupCanvases(*root);
        // One frame runs over the finished scene before the actions are registered.
        loop.RunFrames(1);

        Tarnwick::Actions::RegisterLeagueActions(services, plain, awaitable);
        Tarnwick::Actions::RegisterAdActions(services, plain, awaitable);
        Tarnwick::Actions::RegisterEmoteActions(services, plain, awaitable);
    }
    ~ActionWorld() {
        // The manager is reached through its handle, since a test may already have destroyed it;
        // the raw manager pointer could not tell.
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        // The frame runs while the test's store is still the shared one, so work done during the
        // teardown does not touch the previous store.
        loop.RunFrames(1);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // Builds the popup asset catalogue as JSON text, with each id serving as both asset name and
    // template name.
    static std::string Catalogue() {
        std::string assets;
        int key = 800;
        for (const std::string& id : ActionPopupIds()) {
            if (!assets.empty()) assets += ",";
            // The counter is raised before use, so the four ids get 801 to 804. Nine zeros and
            // three digits make the twelve-digit last group of the key, which holds up to 999.
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        return R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }";
    }

    void Fire(const std::string& name, std::int64_t value = 0, std::string_view content = {},
              ContextPtr context = nullptr) {
        // A name that was never registered makes at() throw std::out_of_range, so a misspelt
        // action fails the test instead of passing quietly.
        plain.at(name)->Execute(value, content, context);
    }
    // Content is taken by value and moved on, so the action receives a string of its own rather
    // than a view into the caller's.
    Runtime::Task<> Await(const std::string& name, std::int64_t value = 0, std::string content = {},
                          ContextPtr context = nullptr) {
        return awaitable.at(name)->ExecuteAwaitable(value, std::move(content), std::move(context));
    }

    // The open popup of that name on the layer, or null.
    Tarnwick::Spades::PopupBase* Open(Tarnwick::Spades::PopupType type, std::string_view name) const {
        auto popup = manager->GetCurrentPopup(type);
        // Only the layer's current popup is looked at; one with another name counts as not open.
        if (!popup || popup->GetGameObject().Name() != name) return nullptr;
        return popup.Get();
    }
    // Closes the popup of that name and lets its hide run.
    void Close(Tarnwick::Spades::PopupType type, std::string_view name) {
        auto* popup = Open(type, name);
        // A failed assertion leaves this helper only, not the calling test, and it keeps the null
        // popup from being used below.
        ASSERT_NE(popup, nullptr) << name;
        // The task of the close is let go, and the frames that follow carry the hide to its end
        // with two to spare.
        popup->Close().Forget();
        loop.RunFrames(PopupTests::HideFrames + 2);
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<FakeLeague> league = std::make_shared<FakeLeague>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    Tarnwick::Actions::PlainActionMap plain;
    Tarnwick::Actions::AwaitableActionMap awaitable;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Tarnwick::Spades::PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
};

}  // namespace ActionWorldTests
