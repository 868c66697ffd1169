/*
 * Finds the morph for one target card, starts it from the card's current local position and waits
 * for it. The reference held by the card is tried first and a search below the card's object
 * second, so a card whose reference is unset can still play its morph.
 */
#include "table/hand/SuperSpade.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "table/cards/CardController.h"
#include "table/choreography/SuperSpadeAnimation.h"

namespace Tarnwick::Spades {

Runtime::Task<> SuperSpade::TriggerSuperSpade() {
    CardController* card = targetCard.Get();
    if (!card) {
        Runtime::PlatformLog::Error("SuperSpade on '" + GetGameObject().Name() + "' has no card to morph");
        co_return;
    }
    SuperSpadeAnimation* morph = card->superSpadeAnimation.Get();
    if (!morph) morph = card->GetGameObject().GetComponentInChildren<SuperSpadeAnimation>(true);
    if (!morph) {
        Runtime::PlatformLog::Error("SuperSpade on '" + GetGameObject().Name() + "': the card '" +
                                    card->GetGameObject().Name() + "' has no Super Spade morph");
        co_return;
    }
    auto morphing = morph->StartSuperSpade(card->GetTransform().LocalPosition());
    co_await morphing;
}

}  // namespace Tarnwick::Spades
