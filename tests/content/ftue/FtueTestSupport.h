#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/IFtueService.h"
#include "content/ftue/FtueService.h"
#include "content/ftue/FtueTemplates.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/support/RecordingDebug.h"
#include "rules/conditions/FixedAmounts.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "table/IUIHelper.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupGeneric.h"
#include "ui/popups/PopupManager.h"

namespace FtueTests {

using namespace Tarnwick::Spades;
using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::FtueService;

// Remote variables by name; a name not set gives the caller's default, as an unfetched configuration does.
class FakeRemoteValues final : public Tarnwick::IFtueRemoteValues {
public:
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, std::int32_t, std::less<>> ints;
    // Mutable because the getters are const. It counts every lookup, including one that falls back
    // to the default, so a test can tell whether the configuration was consulted at all.
    mutable int reads = 0;

    bool GetBool(const std::string& name, bool defaultValue) const override {
        ++reads;
        auto found = bools.find(name);
        return found == bools.end() ? defaultValue : found->second;
    }
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override {
        ++reads;
        auto found = ints.find(name);
        return found == ints.end() ? defaultValue : found->second;
    }
    std::string GetString(const std::string& name, const std::string& defaultValue) const override {
        ++reads;
        auto found = strings.find(name);
        return found == strings.end() ? defaultValue : found->second;
    }
};

// Custom deck rows by name; nothing else is served.
class DeckGameData final : public Tarnwick::IGameData {
public:
    // The returned row is the same object the map holds, there as pointer to const, so a test can
    // go on editing it after it is registered. Adding a name a second time replaces the entry,
    // while the earlier row lives on for whoever still holds it.
    std::shared_ptr<Tarnwick::CustomDeckData> AddDeck(const std::string& name) {
        auto row = std::make_shared<Tarnwick::CustomDeckData>();
        row->name = name;
        row->cardByDealBySeatByRound[0][0] = {Card(14, Suit::Spade)};
        decks[name] = row;
        return row;
    }

    // Completes without suspending and ignores the providers; rows come from AddDeck alone, before
    // or after a load.
    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    // The list of types is ignored: a deck's name is reported as present whichever types are asked
    // for, whereas FindDataOfType also checks the type.
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return decks.contains(name);
    }

    // The transparent comparator is what lets the lookups above search by string_view without
    // building a std::string.
    std::map<std::string, std::shared_ptr<const Tarnwick::CustomDeckData>, std::less<>> decks;

protected:
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type,
                                                                   std::string_view name) override {
        // The match is on the exact type, so asking for the base DataDefinition gives null even
        // when the name exists.
        if (type != std::type_index(typeid(Tarnwick::CustomDeckData))) return nullptr;
        auto found = decks.find(name);
        return found == decks.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override { return {}; }
};

// The in-game model with the player's team having bid `bids` so far.
class TeamBids final : public IUIHelper {
public:
    explicit TeamBids(std::int32_t teamBids) : bids(teamBids) {}
    TeamData playerTeamData() const override {
        TeamData team;
        team.bids = bids;
        return team;
    }
    // Read afresh on each playerTeamData call, so a test can change the bid midway; the other
    // TeamData fields keep their defaults.
    std::int32_t bids;
};

// Catalogue turns each of these ids into an asset entry, so a popup added here also needs a
// template registered under the same id.
inline const std::vector<std::string>& FtuePopupIds() {
    static const std::vector<std::string> ids{std::string(FtueService::OptInPopupName),
                                              std::string(FtueService::OnboardingPopupName),
                                              std::string(FtueService::ScoreOnboardingPopupName),
                                              std::string(FtueService::HowToPlayTutorialPopupName)};
    return ids;
}

// The popup system of the game scene with the onboarding popups (the how-to-play tutorial a plain
// stand-in), a key-value store of its own, lifetime rounds in memory, the service registered as
// IFtueService, and a recorder of "PlayerOptInChoice" and "PopupOpened".
class FtueWorld : public UiTest::UiServicesWorld {
public:
    explicit FtueWorld(bool withTutorialTemplate = true) {
        // Swapped before the service is created, and the old store is kept so that the destructor
        // can put it back.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        FtueTemplates::Register(templates);
        // Passing false leaves the tutorial listed in the catalogue but with no template
        // registered here, which lets a test exercise that case.
        if (withTutorialTemplate) {
            templates.Register(std::string(FtueService::HowToPlayTutorialPopupName),
                               [](Runtime::GameObject& popup) { popup.AddComponent<PopupGeneric>(); });
        }
        InstallServices(Catalogue(), "Popups.json", debug);
        // Both observers are added before the popup manager and the service exist, so
        // notifications posted during their setup are recorded too.
        Tarnwick::NotificationManager::AddObserver(std::string(FtueService::PlayerOptInChoiceNotification),
                                                   [this](const Tarnwick::NotificationPtr& n) {
                                                       choices.push_back(n);
                                                       events.push_back("PlayerOptInChoice");
                                                   });
        Tarnwick::NotificationManager::AddObserver("PopupOpened", [this](const Tarnwick::NotificationPtr& n) {
            std::string name;
            // Without data or a popupName the name stays empty but is still pushed, so the number
            // of entries matches the number of notifications.
            if (n->data) n->data->TryGetAs("popupName", name);
            opened.push_back(name);
            events.push_back("opened " + name);
        });

        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<PopupManager>();
        PopupManager::RegisterAsService(*manager);
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        PopupCanvasTemplates::BuildPopupCanvases(*root);

        service = std::make_shared<FtueService>(FtueService::Services{debug, statistics, remote, gameData, {}});
        services->AddService<Tarnwick::IFtueService>(service);
        loop.RunFrames(1);
    }
    ~FtueWorld() {
        // A test may have installed a TeamBids as the global helper; clearing it keeps a dangling
        // pointer from reaching the next test.
        IUIHelper::SetInstance(nullptr);
        // Goes through the handle and not the raw manager pointer, because a test may already have
        // destroyed the object.
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        // This frame runs before the old store returns, so anything still finishing in it sees
        // this world's store.
        loop.RunFrames(1);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    static std::string Catalogue() {
        std::string assets;
        int key = 900;
        for (const std::string& id : FtuePopupIds()) {
            if (!assets.empty()) assets += ",";
            // The counter is raised before use, so the first id gets 901 and the next 902. Three
            // digits complete the twelve of the key's last group; a start value of another length
            // would break that shape.
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        return R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }";
    }

    // The live popup of that name on any layer (the newest one).
    template <class T = PopupBase>
    T* Find(std::string_view name) const {
        // The loop does not stop at a match, so the last one in traversal order wins; null means
        // no live popup has that name and type.
        T* found = nullptr;
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (popup->GetGameObject().Name() == name && !popup->IsDestroyed()) found = popup;
        return found;
    }
    // The onClose of the popup flow, writing down each call.
    Tarnwick::IFtueService::OnClose Recorder() {
        // The callback captures the world, so it must not be called after the world is gone. A
        // close with true adds true to closes and "onClose true" to events.
        return [this](bool result) {
            closes.push_back(result);
            events.push_back(std::string("onClose ") + (result ? "true" : "false"));
        };
    }
    // The default of -1 separates a key that was never written from a stored 0.
    std::int32_t Declined() const { return store->GetInt(FtueService::OnboardingDeclinedPrefsKey, -1); }
    bool LastOptInDeclined() const {
        // EXPECT records the failure but carries on, hence the second emptiness check before
        // back(). A choice without data or without the flag reads as false, the same as one not
        // declined.
        EXPECT_FALSE(choices.empty());
        bool declined = false;
        if (!choices.empty() && choices.back()->data) choices.back()->data->TryGetAs("optInDeclined", declined);
        return declined;
    }
    void Frames(int count) { loop.RunFrames(count); }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<FixedAmounts::FixedStatistics> statistics = std::make_shared<FixedAmounts::FixedStatistics>();
    // The service is constructed with this same pointer, as it is with debug, statistics and
    // gameData, so tests reach its collaborators through these members.
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    std::shared_ptr<DeckGameData> gameData = std::make_shared<DeckGameData>();
    std::shared_ptr<FtueService> service;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    std::vector<Tarnwick::NotificationPtr> choices;
    std::vector<std::string> opened;
    std::vector<bool> closes;
    // onClose calls, popups opened and opt-in choices, in order.
    std::vector<std::string> events;
};

}  // namespace FtueTests
