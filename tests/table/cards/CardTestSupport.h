/*
 * Sets up a table that the card tests can use without a window. The constructor registers the
 * templates, loads the card styles and builds the canvas with its layers, the factory and the
 * shadow manager. MakeCard then asks the factory for a view and runs the frame loop until it is
 * there, so a test gets a finished card from a plain call. Tests that post notifications or store
 * values call InstallBusAndStore first, and the destructor undoes its change to the shared store.
 */
#pragma once

#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Text.h"
#include "table/TableTemplates.h"
#include "table/cards/CardController.h"
#include "table/cards/CardFactory.h"
#include "table/cards/CardParametersCache.h"
#include "table/cards/DefaultCardStyle.h"
#include "table/layout/CardShadowManager.h"
#include "tests/ui/UiServicesWorld.h"

namespace CardTests {

using Tarnwick::Spades::CardController;
using Tarnwick::Spades::CardFactory;
using Tarnwick::Spades::CardParametersCache;
using Tarnwick::Spades::CardShadowManager;
using Tarnwick::Spades::DefaultCardStyle;
using Tarnwick::Spades::PlayingCardFace;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::CardLibrary::CardState;
using Tarnwick::Spades::CardLibrary::PlayingCard;

// A headless table: the table's templates, the "Default" card style, a full-screen canvas on a
// 1080 x 1920 screen, the card factory and the shadow manager.
class CardWorld : public UiTest::UiServicesWorld {
public:
    // `styles`: what the card style is read from (the shipped ones unless a test brings its own).
    explicit CardWorld(const std::vector<Tarnwick::Spades::CardStyleParametres>& styles = DefaultCardStyle::Styles()) {
        // Templates and styles are in place before the factory exists, and so before a card can be
        // built from them.
        Tarnwick::Spades::TableTemplates::RegisterTableTemplates(system->Templates());
        CardParametersCache::Initialize(styles);
        canvasObject = &Runtime::GameObject::Create("TableCanvas");
        canvas = &canvasObject->AddComponent<Runtime::Canvas>();
        canvasObject->AddComponent<Runtime::CanvasScaler>();
        // Created before the "Cards" layer, which makes it the earlier sibling, so that the
        // shadows lie beneath the cards.
        shadowLayer = &Runtime::GameObject::Create("Shadows", canvasObject);
        shadowLayer->GetTransform().StretchToParent();
        table = &Runtime::GameObject::Create("Cards", canvasObject);
        table->GetTransform().StretchToParent();
        factory = &Runtime::GameObject::Create("CardFactory").AddComponent<CardFactory>();
        shadows = &Runtime::GameObject::Create("CardShadowManager").AddComponent<CardShadowManager>();
        shadows->_container = *shadowLayer;
        shadows->_shadowOffset = {8, -10};
    }
    // A set store means that InstallBusAndStore replaced the shared one; the former store is put
    // back so that later tests do not see this world's values.
    ~CardWorld() {
        if (store) Runtime::KeyValueStore::SetShared(previousStore);
    }

    // The notification bus and a fresh key-value store, for the parts that post and store.
    void InstallBusAndStore() {
        Tarnwick::GameSystems::SetContainer(services);
        Tarnwick::NotificationManager::SetStatic(
            std::make_shared<Tarnwick::NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(), nullptr));
        // SetShared hands back the store it replaces, which is kept for the destructor. Call this
        // once per world: a second call would overwrite previousStore with the world's own first
        // store.
        store = std::make_shared<Runtime::MemoryKeyValueStore>();
        previousStore = Runtime::KeyValueStore::SetShared(store);
    }

    // The view is made asynchronously, so the loop is run until the task completes, within a limit
    // of 5. Without a parent the card goes into the "Cards" layer. A missing view throws with the
    // card's identifier, so callers can use the reference unchecked.
    CardController& MakeCard(const PlayingCard& card, Runtime::GameObject* parent = nullptr) {
        auto made = CardFactory::ControllerForCard(card, parent ? *parent : *table);
        loop.RunUntil([&made] { return made.IsCompleted(); }, 5);
        CardController* view = made.Result().Get();
        if (!view) throw std::logic_error("no card view was made for " + card.Identifier());
        return *view;
    }
    // A parsed card starts face down, so it is turned up here; a card given to MakeCard without
    // this shows its back.
    static PlayingCard FaceUp(std::string_view id) {
        PlayingCard card(id);
        card.SetCurrentState(CardState::FaceUp);
        return card;
    }
    // Null stands both for a missing child and for a child that has no Text component.
    static Runtime::Text* TextOf(const Runtime::GameObject& root, std::string_view name) {
        auto* object = root.FindInChildren(name);
        return object ? object->GetComponent<Runtime::Text>() : nullptr;
    }

    // These pointers are filled in by the constructor and do not own the scene objects they refer
    // to.
    Runtime::GameObject* canvasObject = nullptr;
    Runtime::Canvas* canvas = nullptr;
    Runtime::GameObject* shadowLayer = nullptr;
    Runtime::GameObject* table = nullptr;
    CardFactory* factory = nullptr;
    CardShadowManager* shadows = nullptr;
    // Null until InstallBusAndStore runs; the destructor takes that as the sign that there is
    // nothing to restore.
    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
};

}  // namespace CardTests
