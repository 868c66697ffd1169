#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// Per-seat score events and the round's trick records for statistics and analytics.

// Raises the data event named by the content once per seat, in seat order, each with that seat's map of
// the context's "scoreContextBySeat". Awaited, it also awaits the awaitable data event of each seat
// before the next seat's.
class ScoreContextPlayerEvent final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// The key-value records of the round's tricks, written straight to the store (the round-end report reads
// them before a queued write would land) and emptied at every round start by the daily-goals report.
struct TrickRecordKeys {
    static constexpr const char* Result = "PlayerTricksWonRoundResult";
    static constexpr const char* WonCards = "PlayerTricksWonRoundCards";
    static constexpr const char* TrumpedCards = "PlayerTricksTrumpedRoundCards";
};

// Adds the trick of the context ("player", the winner, and "card") to the round's records: "W" or "L"
// for the human's seat in the result, and the card to the human's won cards when the human won it.
class TrickWon final : public IAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Adds the context's "card" to the round's trumped cards.
class TrickTrumped final : public IAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
