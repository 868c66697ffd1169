#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"
#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "rules/conditions/ICondition.h"

namespace Tarnwick::Conditions {

// The typed context reads of the game's condition types. Each is the context's TryGetAs: an absent key
// (or a null player) is none, and a value that does not convert throws the context's ConversionError.
namespace ConditionReads {

std::shared_ptr<Spades::ISpadesPlayer> Player(const Context& context, std::string_view key = "player");
std::optional<Spades::Card> CardOf(const Context& context, std::string_view key);
std::optional<std::vector<Spades::Card>> CardsOf(const Context& context, std::string_view key);
std::optional<std::int32_t> Int32Of(const Context& context, std::string_view key);
std::optional<std::int64_t> Int64Of(const Context& context, std::string_view key);

// 0 for seats 0 and 2, 1 for seats 1 and 3.
std::int32_t TeamOf(const Spades::ISpadesPlayer& player);
// The name the suit has in the data tables: "Diamond", "Club", "Heart", "Spade".
std::string_view SuitName(Spades::Suit suit);

}  // namespace ConditionReads

// A condition type that reads a service: the service is looked up at each evaluation, and its absence
// gives the type's neutral answer with one error in the log for the life of the type, not one per
// evaluation (conditions are evaluated on every matching event).
class ServiceCondition : public ICondition {
public:
    explicit ServiceCondition(std::shared_ptr<IDebug> debug) : _debug(std::move(debug)) {}

protected:
    void ReportMissing(std::string_view type, std::string_view service);
    IDebug& Debug() const { return *_debug; }

private:
    std::shared_ptr<IDebug> _debug;
    std::atomic<bool> _missingReported{false};
};

}  // namespace Tarnwick::Conditions
