#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "rules/cards/Card.h"
#include "foundation/core/IDebug.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Spades {

// Turns a move context (the facts a computer seat fills in before it weighs its bids or cards) into
// the numbers of the profiles' weight trees and inline conditions: a key names the fact, a measure
// says how to count it ("Card" with "TopTrickCloseUp", "HandCards" with "SameSuit", ...). Keys and
// measures are compared exactly. Nothing here throws for an absent key or a value of an unexpected
// type: such a fact measures 0, or 1 when it is present but not a number.
//
// Keeps no state but its logger, which gets the two lines about unusable data as plain lines of the
// category "Conditions" (recorded in debug mode only).
//
// Context values it understands: cards as Card records, card lists as std::vector<Card> records,
// the seat's player as std::shared_ptr<ISpadesPlayer>, numbers as 32- or 64-bit integers or floats.
class ContextValueFetcher final : public IValueFetcher {
public:
    static constexpr std::string_view debugCategory = "Conditions";

    // Throws std::invalid_argument for a missing logger.
    explicit ContextValueFetcher(std::shared_ptr<IDebug> debug);

    std::int64_t FetchValue(std::string_view contextKey, const Context& context, std::string_view measure) override;
    // The measured value (or `number` toward zero for an empty key) changed by `modifyType`, or by
    // `measure` when `modifyType` is empty.
    std::int64_t FetchValue(float number, std::string_view contextKey, const Context& context,
                            std::string_view measure, std::string_view modifyType) override;
    // A move context has no remote variables: always the default.
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override;
    double FetchFromStaticKey(std::string_view key, double defaultValue) override;
    // "half"/"Half", "multiply", "divide", "add", "subtract", in single precision and toward zero;
    // any other type leaves the value as it is.
    std::int64_t ModifiedValue(float modifierNumber, std::int64_t value, std::string_view modifyType) override;
    // "inventory" and "statistic" (the registered inventory's amount and statistic named by
    // `measure`); 0 for any other key.
    std::int64_t FetchOutsideContext(std::string_view key, std::string_view measure) override;

private:
    std::int64_t MeasureCard(const Card& card, const Context& context, std::string_view measure) const;
    std::int64_t MeasureCards(std::span<const Card> cards, const Context& context, std::string_view measure) const;
    std::int64_t MeasureAnyValue(std::string_view contextKey, const Context& context, std::string_view measure) const;

    std::shared_ptr<IDebug> debug;
};

}  // namespace Tarnwick::Spades
