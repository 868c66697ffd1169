#pragma once

#include <memory>

#include "content/actions/ActionSupport.h"

namespace Tarnwick::Actions {

// Registers the game, deck and bid actions. In both maps (one object each): SetNextRoundCustomDeck,
// ScoreContextPlayerEvent, ShowChangeBidPopup, ShowChangeBidAnimation, EnableBlindNilBidding,
// SetExternalContextBool and SetExternalContextInt. In the plain map only: PrepareCustomDeck, SaveGame,
// ShowChangeBidWidget, QueueSuperSpadesAttempt, SetMaxBidThisGamePlayer, TrickWon, TrickTrumped,
// ChangePlayerBid, LockPlayerCardsTutorial and UnlockPlayerCardsTutorial.
void RegisterGameActions(const std::weak_ptr<IGameSystemsContainer>& gameSystems, PlainActionMap& plain,
                         AwaitableActionMap& awaitable);

}  // namespace Tarnwick::Actions
