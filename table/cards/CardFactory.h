#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/cards/PlayingCard.h"

namespace Tarnwick::Spades {

class CardController;
class PlayingCardFace;

// Makes the card views and their faces. One lives for the whole run; the latest one made is the
// shared one, and nothing is shared once it is destroyed.
class CardFactory : public Runtime::Component {
public:
    static constexpr const char* CardTemplateId = "Cards/Card";

    bool debugMode = false;

    static CardFactory* Shared() { return SharedSlot().Get(); }
    static void SetDefaultCardBack(std::shared_ptr<const Runtime::Sprite> sprite);

    // A new view showing `card` under `parent`; null, logged, when the card template is missing.
    static Runtime::Task<Runtime::Ref<CardController>> ControllerForCard(CardLibrary::PlayingCard card,
                                                                         Runtime::GameObject& parent);
    // Null, logged, without a shared factory or without a card style.
    static PlayingCardFace* FaceForCard(const CardLibrary::PlayingCard& card);
    // Destroys the face; without a shared factory it leaves it alone.
    static void ReleaseCardFace(PlayingCardFace* cardFace);

    PlayingCardFace* _FaceForCard(const CardLibrary::PlayingCard& card);
    void _ReleaseCardFace(PlayingCardFace* cardFace);
    Runtime::Task<std::string> GetCardTemplate();

    const std::map<std::string, std::string, std::less<>>& TemplateCache() const { return templateCache; }
    int CardFaceCount() const { return cardFaceCount; }
    const std::shared_ptr<const Runtime::Sprite>& DefaultCardBack() const { return defaultCardBack; }

protected:
    void Awake() override;

private:
    Runtime::Ref<CardController> MakeController(const std::string& templateId, const CardLibrary::PlayingCard& card,
                                                Runtime::GameObject& parent);

    // The factory is kept across scene loads (its object is never unloaded), so every table after the
    // first uses it; the slot empties by itself when the object is destroyed.
    struct SharedState {
        static constexpr std::string_view Name = "CardFactory";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<CardFactory> shared;
    };
    static Runtime::Ref<CardFactory>& SharedSlot() { return ProcessState::Of<SharedState>().shared; }
    std::shared_ptr<const Runtime::Sprite> defaultCardBack;
    std::map<std::string, std::string, std::less<>> templateCache;
    int cardFaceCount = 0;
    std::string m_cardTemplate;
};

}  // namespace Tarnwick::Spades
