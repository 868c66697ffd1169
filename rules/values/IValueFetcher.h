#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/core/Context.h"

namespace Tarnwick {

// Turns the number references of game-data rows (a base number, a context key, a measure and a
// modifier) into one 64-bit integer. Reads the event's context first; for keys the context lacks it
// falls back to the inventory, the statistics, constants written in the data or remote variables.
// The declaration order is the slot order other parts of the game rely on.
//
// Callers that have no context (an event posted without one) pass an empty one.
class IValueFetcher {
public:
    virtual ~IValueFetcher() = default;

    // 0: the number behind one context key; 0 for an empty key, never a failure for an absent one.
    virtual std::int64_t FetchValue(std::string_view contextKey, const Context& context, std::string_view measure) = 0;
    // 1: FetchValue(contextKey, context, measure) combined with the base number by `modifyType`.
    virtual std::int64_t FetchValue(float number, std::string_view contextKey, const Context& context,
                                    std::string_view measure, std::string_view modifyType) = 0;
    // 2, 3: a remote variable, or `defaultValue` when there is no remote configuration or no such
    // variable. Pass the default with its exact type (std::int64_t or double): a plain int literal
    // fits both.
    virtual std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) = 0;
    virtual double FetchFromStaticKey(std::string_view key, double defaultValue) = 0;
    // 4: `value` combined with the base number by the modifier's name ("add", "divide", ...).
    virtual std::int64_t ModifiedValue(float modifierNumber, std::int64_t value, std::string_view modifyType) = 0;
    // 5: a number that does not come from the context: "inventory", "statistic", "magicNumber",
    // "remoteFloat"; 0 for any other key.
    virtual std::int64_t FetchOutsideContext(std::string_view key, std::string_view measure) = 0;
};

}  // namespace Tarnwick
