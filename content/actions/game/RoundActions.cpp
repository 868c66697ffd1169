/*
 * Raises score events seat by seat and keeps the round's tricks as text in the key-value store.
 * Both forms of the score event get their seat maps from ScoreContexts and stop when it gives
 * null. The trick actions check their context first and then lengthen comma-separated records
 * through Append.
 */
#include "content/actions/game/RoundActions.h"

#include <string>

#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Actions {

namespace {

// Null (logged) when the context has no score contexts.
std::shared_ptr<ContextArray> ScoreContexts(const std::weak_ptr<IGameSystemsContainer>& gameSystems,
                                            std::string_view content, const ContextPtr& context) {
    std::shared_ptr<ContextArray> bySeat;
    // A key that reads as a null array counts as missing too, so callers get either null or a list
    // they can loop over.
    if (!context || !context->TryGetAs("scoreContextBySeat", bySeat) || !bySeat) {
        LogActionError(gameSystems, "Action ScoreContextPlayerEvent[content:" + std::string(content) +
                                        "] triggered in a context with a missing scoreContextBySeat, will not "
                                        "trigger event");
        return nullptr;
    }
    return bySeat;
}

// Reads the whole record and writes it back longer: an empty one with "W" becomes "W", and "L"
// then makes it "W,L". The empty case is apart so that no record starts with a comma.
void Append(std::string_view key, const std::string& entry) {
    Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    const std::string recorded = store.GetString(key, "");
    store.SetString(key, recorded.empty() ? entry : recorded + "," + entry);
}

}  // namespace

void ScoreContextPlayerEvent::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    auto bySeat = ScoreContexts(_gameSystems, content, context);
    if (!bySeat) return;
    auto objectives = Get<IObjectiveSystem>();
    // An empty list raises no event and logs nothing.
    for (const ContextPtr& seatContext : *bySeat) objectives->DataEvent(content, seatContext);
}

Runtime::Task<> ScoreContextPlayerEvent::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    auto bySeat = ScoreContexts(_gameSystems, content, context);
    if (!bySeat) co_return;
    auto objectives = Get<IObjectiveSystem>();
    for (const ContextPtr& seatContext : *bySeat) {
        // The plain event comes first for each seat, so listeners to either kind hear of it. The
        // local bySeat keeps the array alive while the coroutine is suspended.
        objectives->DataEvent(content, seatContext);
        auto raised = objectives->DataEventAwaitable(content, seatContext);
        co_await raised;
    }
}

void TrickWon::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    std::shared_ptr<Spades::ISpadesPlayer> player;
    Spades::Card card;
    // Both keys are required before anything is recorded, even for a lost trick, whose card is not
    // used.
    if (!context || !context->TryGetAs("player", player) || !player || !context->TryGetAs("card", card)) {
        LogActionError(_gameSystems, "Could not find keys: 'player' and 'card' in context: " + ContextText(context));
        return;
    }
    // Seat 0 is the human's. Tricks won by seats 0, 2 and 0 add "W,L,W" to the result and two
    // cards to the won cards, so the cards line up with the "W" entries in order.
    if (player->seat() != 0) {
        Append(TrickRecordKeys::Result, "L");
        return;
    }
    Append(TrickRecordKeys::Result, "W");
    Append(TrickRecordKeys::WonCards, card.ToStringRankSuit());
}

void TrickTrumped::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    Spades::Card card;
    if (!context || !context->TryGetAs("card", card)) {
        LogActionError(_gameSystems, "Could not find key: card in data: " + ContextText(context));
        return;
    }
    Append(TrickRecordKeys::TrumpedCards, card.ToStringRankSuit());
}

}  // namespace Tarnwick::Actions
