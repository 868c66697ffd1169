/*
 * Supplies the generic condition types, each of which turns a condition row and a context into a
 * whole number. The constructor fills a map from type name to condition, and a derived library may
 * then add to it. Lookups copy that map into a flat table published through an atomic pointer, so
 * reading the table takes no lock. A caller asks for a condition by name and then calls Evaluate
 * on it; the condition objects are shared and change none of their own fields while measuring.
 * Registration must not overlap with lookups on other threads, because the map itself has no
 * guard.
 */
#include "rules/conditions/GenericConditionLibrary.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/KeyFingerprint.h"
#include "rules/data/ConditionData.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IInventory.h"

namespace Tarnwick::Conditions {

namespace {

// Toward zero, held to the 32-bit range (a cast of a double outside it has no defined result); not a
// number gives 0.
std::int64_t TruncateToInt32(double value) {
    // This test comes first because every ordered comparison with NaN is false, which would let it
    // reach the cast at the end.
    if (std::isnan(value)) return 0;
    // Both limits are exact as doubles, so 3000000000.0 becomes 2147483647 and -3000000000.0
    // becomes -2147483648.
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Only values strictly between the limits get here: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int32_t>(value);
}

}  // namespace

GenericConditionLibrary::GenericConditionLibrary(std::shared_ptr<IDebug> debug,
                                                 std::shared_ptr<IValueFetcher> contextValueFetcher,
                                                 MoveContextFetcherFactory moveContextFetcherFactory)
    : _debug(std::move(debug)) {
    // The member is tested, since the parameter was emptied by the move above.
    if (!_debug) throw std::invalid_argument("GenericConditionLibrary needs a logger");
    if (!contextValueFetcher) throw std::invalid_argument("GenericConditionLibrary needs a value fetcher");
    // The maker runs once, here. Without one the pointer stays null, and the Card type deals with
    // that when it is evaluated.
    std::shared_ptr<IValueFetcher> moveContextFetcher =
        moveContextFetcherFactory ? moveContextFetcherFactory(_debug) : nullptr;

    _conditionByType.insert_or_assign("False", std::make_shared<FalseCondition>());
    _conditionByType.insert_or_assign("True", std::make_shared<TrueCondition>());
    _conditionByType.insert_or_assign("Always", std::make_shared<TrueCondition>());
    _conditionByType.insert_or_assign("Group", std::make_shared<TrueCondition>());
    _conditionByType.insert_or_assign("Card", std::make_shared<CardCondition>(_debug, std::move(moveContextFetcher)));
    // The fetcher is copied, not moved, because the Statistic type below shares the same one.
    _conditionByType.insert_or_assign("ContextValue", std::make_shared<ContextValueCondition>(contextValueFetcher));
    _conditionByType.insert_or_assign("ContextValueExists", std::make_shared<ContextValueExistsCondition>());
    _conditionByType.insert_or_assign("ContextString", std::make_shared<ContextStringCondition>());
    _conditionByType.insert_or_assign("ContextDouble", std::make_shared<ContextDoubleCondition>());
    _conditionByType.insert_or_assign("ContextNumberTimesOneHundred",
                                      std::make_shared<ContextNumberTimesOneHundredCondition>());
    _conditionByType.insert_or_assign("Rank", std::make_shared<RankCondition>());
    _conditionByType.insert_or_assign("Statistic", std::make_shared<StatisticCondition>(contextValueFetcher));
}

// Finds a type's condition without copying its pointer, or gives null for a name that is
// unregistered or registered as null. It brings the table up to date, then tries this thread's
// last answer, then the hashed slots, and last the types that got no slot. The result points into
// a table that the library keeps until it is destroyed.
const std::shared_ptr<ICondition>* GenericConditionLibrary::FindKnown(std::string_view type) {
    // Acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished table.
    const KnownTypes* table = _knownTypes.load(std::memory_order_acquire);
    // Just the count is compared, so putting another condition under a name already registered has
    // to happen before the first lookup.
    if (table == nullptr || table->madeFrom != _conditionByType.size()) {
        std::lock_guard lock(_knownTypesLock);
        // Checked again under the lock, as another thread may have built the table while this one
        // waited.
        table = _knownTypes.load(std::memory_order_relaxed);
        if (table == nullptr || table->madeFrom != _conditionByType.size()) {
            // One counter serves all libraries, so a new library placed at a destroyed one's
            // address cannot match an old remembered answer.
            static std::atomic<std::uint64_t> tablesMade{0};
            auto made = std::make_unique<KnownTypes>();
            made->number = ++tablesMade;
            // The map's full size, null entries included, though those are left out of the table.
            // Counting the copied types instead would force a rebuild on each lookup once a null
            // is registered.
            made->madeFrom = _conditionByType.size();
            for (const auto& [name, condition] : _conditionByType)
                if (condition) made->types.push_back({KeyFingerprint(name), name, condition});
            // At most 32 of the 64 slots are filled, so a probe always meets an empty one and
            // ends. A fingerprint of 127 starts at slot 63; if that is taken, the next is slot 0.
            for (std::size_t at = 0; at < made->types.size() && at < KnownTypes::SlotCount / 2; ++at) {
                std::size_t slot = made->types[at].fingerprint & (KnownTypes::SlotCount - 1);
                while (made->slots[slot] != 0) slot = (slot + 1) & (KnownTypes::SlotCount - 1);
                made->slots[slot] = static_cast<std::uint8_t>(at + 1);
            }
            table = made.get();
            // Earlier tables stay alive: another thread may still be reading one.
            _knownTypeTables.push_back(std::move(made));
            _knownTypes.store(table, std::memory_order_release);
        }
    }
    // Weight trees ask for one type again and again ("Card"): each thread remembers its last answer,
    // for the table it came from. Tables are told apart by a number never used twice, so the remembered
    // entry is read only while its table is the library's current one, which is alive.
    struct LastAnswer {
        std::uint64_t tableNumber = 0;
        const KnownType* known = nullptr;
    };
    thread_local LastAnswer last;
    // Zero means that nothing is remembered and tables count from 1, so `known` is set whenever
    // the numbers match.
    if (last.tableNumber == table->number && SameKey(last.known->name, type)) return &last.known->condition;

    const std::uint64_t fingerprint = KeyFingerprint(type);
    const auto matches = [&](const KnownType& known) {
        return known.fingerprint == fingerprint && SameKey(known.name, type);
    };
    const KnownType* found = nullptr;
    // Follows the same path as the filling loop, so meeting an empty slot proves that the name was
    // given none.
    for (std::size_t slot = fingerprint & (KnownTypes::SlotCount - 1); !found && table->slots[slot] != 0;
         slot = (slot + 1) & (KnownTypes::SlotCount - 1)) {
        const KnownType& known = table->types[table->slots[slot] - 1u];
        if (matches(known)) found = &known;
    }
    // Does work only with more than 32 types, for those past the slots.
    for (std::size_t at = KnownTypes::SlotCount / 2; !found && at < table->types.size(); ++at)
        if (matches(table->types[at])) found = &table->types[at];
    // An unknown name is not remembered, so the last good answer stays in place.
    if (found == nullptr) return nullptr;
    last = {table->number, found};
    return &found->condition;
}

// For an unknown type the pointer returned by GetFromType is gone after the statement, but the map
// or `_fallback` still owns the condition, so the reference holds.
ICondition& GenericConditionLibrary::ConditionOfType(std::string_view type) {
    if (const std::shared_ptr<ICondition>* known = FindKnown(type)) return **known;
    return *GetFromType(type);
}

std::shared_ptr<ICondition> GenericConditionLibrary::GetFromType(std::string_view type) {
    if (const std::shared_ptr<ICondition>* known = FindKnown(type)) return *known;
    _debug->LogError(
        "Condition type [" + std::string(type) + "] not found! Behavior will be incorrect, please investigate",
        debugCategory);
    // Read from the map itself, so a derived library's own "False" is the one that answers.
    if (auto found = _conditionByType.find(std::string_view("False")); found != _conditionByType.end() && found->second)
        return found->second;
    return _fallback;
}

std::int64_t GenericConditionLibrary::FalseCondition::Evaluate(const ConditionData&, const Context&) { return 0; }

std::int64_t GenericConditionLibrary::TrueCondition::Evaluate(const ConditionData&, const Context&) { return 1; }

GenericConditionLibrary::CardCondition::CardCondition(std::shared_ptr<IDebug> debug,
                                                      std::shared_ptr<IValueFetcher> moveContextFetcher)
    : _debug(std::move(debug)), _moveContextFetcher(std::move(moveContextFetcher)) {}

std::int64_t GenericConditionLibrary::CardCondition::Evaluate(const ConditionData& conditionData,
                                                              const Context& context) {
    // A library built without a maker still serves its other types, so the lack is reported at
    // each evaluation rather than thrown.
    if (!_moveContextFetcher) {
        _debug->LogError(
            "Condition [" + conditionData.name + "] of type [Card] has no move-context value fetcher; it measures 0",
            debugCategory);
        return 0;
    }
    return _moveContextFetcher->FetchValue(conditionData.contextKey, context, conditionData.measure);
}

GenericConditionLibrary::ContextValueCondition::ContextValueCondition(std::shared_ptr<IValueFetcher> valueFetcher)
    : _valueFetcher(std::move(valueFetcher)) {}

std::int64_t GenericConditionLibrary::ContextValueCondition::Evaluate(const ConditionData& conditionData,
                                                                      const Context& context) {
    return _valueFetcher->FetchValue(conditionData.contextKey, context, conditionData.measure);
}

std::int64_t GenericConditionLibrary::ContextValueExistsCondition::Evaluate(const ConditionData& conditionData,
                                                                            const Context& context) {
    return context.Contains(conditionData.contextKey) ? 1 : 0;
}

std::int64_t GenericConditionLibrary::ContextStringCondition::Evaluate(const ConditionData& conditionData,
                                                                       const Context& context) {
    // A null reads as "no text" rather than as a hash of nothing.
    const Value* value = context.Find(conditionData.contextKey);
    if (value == nullptr || value->IsNull()) return 0;
    // Stored text is hashed in place. Other kinds are first converted to text, so a number is
    // compared by its written form.
    if (value->Kind() == ValueKind::String) return DataExtensions::ToHash(value->AsStringView());
    std::string text;
    context.TryGetAs(conditionData.contextKey, text);
    return DataExtensions::ToHash(text);
}

std::int64_t GenericConditionLibrary::ContextDoubleCondition::Evaluate(const ConditionData& conditionData,
                                                                       const Context& context) {
    double value = 0;
    if (!context.TryGetAs(conditionData.contextKey, value)) return 0;
    return TruncateToInt32(value);
}

std::int64_t GenericConditionLibrary::ContextNumberTimesOneHundredCondition::Evaluate(
    const ConditionData& conditionData, const Context& context) {
    double value = 0;
    if (!context.TryGetAs(conditionData.contextKey, value)) return 0;
    // Multiplied before truncating, so 0.756 gives 75 rather than 0.
    return TruncateToInt32(value * 100.0);
}

// The row is ignored, so its `contextKey` has no effect here.
std::int64_t GenericConditionLibrary::RankCondition::Evaluate(const ConditionData&, const Context& context) {
    std::int32_t rank = 0;
    context.TryGetAs("rank", rank);
    return rank;
}

GenericConditionLibrary::StatisticCondition::StatisticCondition(std::shared_ptr<IValueFetcher> valueFetcher)
    : _valueFetcher(std::move(valueFetcher)) {}

// The context plays no part: the statistic's name goes straight to the fetcher's read outside the
// context.
std::int64_t GenericConditionLibrary::StatisticCondition::Evaluate(const ConditionData& conditionData, const Context&) {
    if (conditionData.measure.empty()) return 0;
    return _valueFetcher->FetchOutsideContext("statistic", conditionData.measure);
}

std::int64_t GenericConditionLibrary::Inventory::Evaluate(const ConditionData& conditionData, const Context&) {
    // Looked up at each evaluation, so an inventory must be registered by then, not when the
    // condition is made.
    return GameSystems::Get<IInventory>()->GetCurrentAmount(conditionData.measure);
}

}  // namespace Tarnwick::Conditions
