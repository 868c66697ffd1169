/*
 * Binds action names to the objects that carry them out, each made once here. Objects that use
 * services or log errors are given the weak systems container, and the others are built without
 * it. Actions that can be awaited go through RegisterPlainAndAwaitable with both maps, the rest
 * into the plain map alone.
 */
#include "content/actions/game/RegisterGameActions.h"

#include "content/actions/game/BidActions.h"
#include "content/actions/game/DeckActions.h"
#include "content/actions/game/RoundActions.h"
#include "content/actions/game/TableStateActions.h"

namespace Tarnwick::Actions {

void RegisterGameActions(const std::weak_ptr<IGameSystemsContainer>& gameSystems, PlainActionMap& plain,
                         AwaitableActionMap& awaitable) {
    // insert_or_assign replaces an entry already under the name, so the latest registration wins.
    plain.insert_or_assign("PrepareCustomDeck", std::make_shared<PrepareCustomDeck>());
    plain.insert_or_assign("SaveGame", std::make_shared<SaveGame>(gameSystems));
    RegisterPlainAndAwaitable("ScoreContextPlayerEvent", std::make_shared<ScoreContextPlayerEvent>(gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("SetNextRoundCustomDeck", std::make_shared<SetNextRoundCustomDeck>(gameSystems), plain,
                              awaitable);
    plain.insert_or_assign("ShowChangeBidWidget", std::make_shared<ShowChangeBidWidget>());
    // The plain form of this action and of ShowChangeBidAnimation only logs an error, so a caller
    // has to take them from the awaitable map to see anything on screen.
    RegisterPlainAndAwaitable("ShowChangeBidPopup", std::make_shared<ShowChangeBidPopup>(gameSystems), plain,
                              awaitable);
    RegisterPlainAndAwaitable("ShowChangeBidAnimation", std::make_shared<ShowChangeBidAnimation>(gameSystems), plain,
                              awaitable);
    plain.insert_or_assign("QueueSuperSpadesAttempt", std::make_shared<QueueSuperSpadesAttempt>());
    // Needs no container, as it reaches the external context through a static of GameController;
    // the same goes for the integer form.
    RegisterPlainAndAwaitable("SetExternalContextBool", std::make_shared<SetExternalContextBool>(), plain, awaitable);
    RegisterPlainAndAwaitable("SetExternalContextInt", std::make_shared<SetExternalContextInt>(), plain, awaitable);
    RegisterPlainAndAwaitable("EnableBlindNilBidding", std::make_shared<EnableBlindNilBidding>(gameSystems), plain,
                              awaitable);
    plain.insert_or_assign("SetMaxBidThisGamePlayer", std::make_shared<SetMaxBidThisGamePlayer>(gameSystems));
    plain.insert_or_assign("TrickWon", std::make_shared<TrickWon>(gameSystems));
    plain.insert_or_assign("TrickTrumped", std::make_shared<TrickTrumped>(gameSystems));
    plain.insert_or_assign("ChangePlayerBid", std::make_shared<ChangePlayerBid>());
    plain.insert_or_assign("LockPlayerCardsTutorial", std::make_shared<LockPlayerCardsTutorial>());
    plain.insert_or_assign("UnlockPlayerCardsTutorial", std::make_shared<UnlockPlayerCardsTutorial>());
}

}  // namespace Tarnwick::Actions
