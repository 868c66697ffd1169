/*
 * Builds card views and card faces from registered templates through one shared factory.
 * ControllerForCard fetches the view template, then MakeController instantiates it, sets the card
 * and adds shadow and back. Setting a face-up card leads back here, since the view asks
 * FaceForCard for its face. Failures are logged and give an empty reference or null, so callers
 * must check what they receive.
 */
#include "table/cards/CardFactory.h"

#include "runtime/assets/AssetSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "table/cards/CardController.h"
#include "table/cards/CardParametersCache.h"
#include "table/cards/PlayingCardFace.h"
#include "table/layout/CardShadowManager.h"

namespace Tarnwick::Spades {

namespace {

const Runtime::TemplateRegistry& Templates() { return Runtime::AssetSystem::Current().Templates(); }

}  // namespace

void CardFactory::Awake() {
    // The latest factory to wake becomes the shared one, and it is kept when scenes change.
    SharedSlot() = Runtime::Ref<CardFactory>(this);
    Runtime::SceneManager::Current().DontDestroyOnLoad(GetGameObject());
}

void CardFactory::SetDefaultCardBack(std::shared_ptr<const Runtime::Sprite> sprite) {
    // Without a factory the sprite is dropped. Views built earlier keep their back, because the
    // sprite is applied only in MakeController.
    if (auto* factory = Shared()) factory->defaultCardBack = std::move(sprite);
}

Runtime::Task<std::string> CardFactory::GetCardTemplate() {
    // An empty result means the template is not registered. It is not remembered as a failure, so
    // a later call looks again.
    if (m_cardTemplate.empty() && Templates().Contains(CardTemplateId)) m_cardTemplate = CardTemplateId;
    co_return m_cardTemplate;
}

// The card is taken by value because the coroutine may outlive the caller's copy.
Runtime::Task<Runtime::Ref<CardController>> CardFactory::ControllerForCard(CardLibrary::PlayingCard card,
                                                                           Runtime::GameObject& parent) {
    CardFactory* factory = Shared();
    if (!factory) {
        Runtime::PlatformLog::Error("The card view " + card.Identifier() +
                                    " was asked for before a card factory exists");
        co_return Runtime::Ref<CardController>();
    }
    Runtime::Ref<CardFactory> keep(factory);
    // The parent arrives as a plain reference, so it is tracked through a Ref before the first
    // suspension.
    Runtime::Ref<Runtime::GameObject> parentRef(parent);
    auto loading = factory->GetCardTemplate();
    const std::string templateId = co_await loading;
    // The factory or the parent may have been destroyed during the wait; the view is then given up
    // without a log entry.
    if (!keep || !parentRef) co_return Runtime::Ref<CardController>();
    co_return keep->MakeController(templateId, card, *parentRef);
}

Runtime::Ref<CardController> CardFactory::MakeController(const std::string& templateId,
                                                         const CardLibrary::PlayingCard& card,
                                                         Runtime::GameObject& parent) {
    if (templateId.empty()) {
        Runtime::PlatformLog::Error(std::string("The card view template '") + CardTemplateId +
                                    "' is missing, so the card " + card.Identifier() + " cannot be shown");
        return {};
    }
    auto& object = Templates().Instantiate(templateId, &parent);
    auto* view = object.GetComponent<CardController>();
    if (!view) {
        Runtime::PlatformLog::Error("The card view template '" + templateId + "' has no CardController");
        // The object already hangs under the parent, so it is removed rather than left there
        // without a controller.
        Runtime::Destroy(object);
        return {};
    }
    view->SetCard(card);
    view->BringToFront();
    if (auto* shadows = CardShadowManager::Instance()) shadows->AddShadowToCard(*view);
    // A view made before a default back was set keeps the sprite of its template.
    if (defaultCardBack && view->cardBack) view->cardBack->SetSprite(defaultCardBack);
    return Runtime::Ref<CardController>(view);
}

PlayingCardFace* CardFactory::FaceForCard(const CardLibrary::PlayingCard& card) {
    CardFactory* factory = Shared();
    if (!factory) {
        Runtime::PlatformLog::Error("The face of " + card.Identifier() + " was asked for before a card factory exists");
        return nullptr;
    }
    return factory->_FaceForCard(card);
}

void CardFactory::ReleaseCardFace(PlayingCardFace* cardFace) {
    if (auto* factory = Shared()) factory->_ReleaseCardFace(cardFace);
}

PlayingCardFace* CardFactory::_FaceForCard(const CardLibrary::PlayingCard& card) {
    const std::string id = card.Identifier();
    auto cached = templateCache.find(id);
    // An empty entry counts as missing, so a template name that was not ready is asked for again.
    // The style has to be loaded only for this first lookup; later faces of the same card use the
    // stored name.
    if (cached == templateCache.end() || cached->second.empty()) {
        if (!CardParametersCache::CardStyleParameters()) {
            Runtime::PlatformLog::Error("The face of " + id + " was asked for before the card style was loaded");
            return nullptr;
        }
        cached = templateCache.insert_or_assign(id, CardParametersCache::CardFrontTemplate()).first;
    }
    if (!Templates().Contains(cached->second)) {
        Runtime::PlatformLog::Error("The card front template '" + cached->second + "' of " + id + " is missing");
        return nullptr;
    }
    // Created without a parent; the view attaches the face to its container in CardFaceCreated.
    auto& object = Templates().Instantiate(cached->second);
    auto* face = object.GetComponent<PlayingCardFace>();
    if (!face) {
        Runtime::PlatformLog::Error("The card front template '" + cached->second + "' has no PlayingCardFace");
        Runtime::Destroy(object);
        return nullptr;
    }
    face->BuildCardViewByID(id);
    if (debugMode) {
        // Counts creations only; releasing a face does not lower it.
        ++cardFaceCount;
        Runtime::PlatformLog::Info("# Faces created: " + std::to_string(cardFaceCount));
    }
    return face;
}

void CardFactory::_ReleaseCardFace(PlayingCardFace* cardFace) {
    // Null and already destroyed faces are accepted. Faces are not pooled, so turning a card up
    // again builds a new one.
    if (cardFace && !cardFace->IsDestroyed()) Runtime::Destroy(cardFace->GetGameObject());
}

}  // namespace Tarnwick::Spades
