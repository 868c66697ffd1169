#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionLibrary.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Conditions {

// The condition types every game built on the rules has. The game's own library derives from this one
// and adds its types to `_conditionByType` after this constructor has run (a name it reuses replaces
// the generic type).
class GenericConditionLibrary : public IConditionLibrary {
public:
    static constexpr std::string_view debugCategory = "Conditions";

    // Makes the fetcher that the "Card" type measures move contexts with. That fetcher belongs to the
    // game engine, which sits above the rules, so whoever builds the library on the game's side hands
    // its maker in.
    using MoveContextFetcherFactory = std::function<std::shared_ptr<IValueFetcher>(std::shared_ptr<IDebug>)>;

    // `contextValueFetcher` is the value fetcher of the rules ("ContextValue", "Statistic"). Without a
    // `moveContextFetcherFactory` the "Card" type logs an error and measures 0. Throws
    // std::invalid_argument for a missing logger or value fetcher.
    GenericConditionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IValueFetcher> contextValueFetcher,
                            MoveContextFetcherFactory moveContextFetcherFactory = {});

    // An unregistered type (or one registered as null) is logged as an error and answered with the
    // type registered as "False".
    std::shared_ptr<ICondition> GetFromType(std::string_view type) override;
    // The same answer without copying the shared pointer, for the condition system's every evaluation;
    // valid while the library lives. Logs an unknown type as GetFromType does.
    ICondition& ConditionOfType(std::string_view type);

    // Measures 0.
    class FalseCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // Measures 1 ("True", "Always", "Group").
    class TrueCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // The computer players' move-context measure of `contextKey` and `measure`.
    class CardCondition : public ICondition {
    public:
        // A null fetcher leaves the type unusable: it logs an error and measures 0.
        CardCondition(std::shared_ptr<IDebug> debug, std::shared_ptr<IValueFetcher> moveContextFetcher);
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;

    private:
        std::shared_ptr<IDebug> _debug;
        std::shared_ptr<IValueFetcher> _moveContextFetcher;
    };

    // The value fetcher's read of `contextKey` with `measure`, which falls back to the inventory,
    // statistics and remote values when the context lacks the key.
    class ContextValueCondition : public ICondition {
    public:
        explicit ContextValueCondition(std::shared_ptr<IValueFetcher> valueFetcher);
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;

    private:
        std::shared_ptr<IValueFetcher> _valueFetcher;
    };

    // 1 when the context has `contextKey` (whatever its value), else 0.
    class ContextValueExistsCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // The text hash of `contextKey`'s value read as text; 0 when absent or null. Tables store a
    // comparison text as its hash, so this compares texts letter for letter.
    class ContextStringCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // `contextKey` read as a double and truncated toward zero to a 32-bit integer; 0 when absent.
    class ContextDoubleCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // As ContextDouble, of the value times 100 (two decimals of a fraction).
    class ContextNumberTimesOneHundredCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // The context key "rank" (always that key) as a 32-bit integer; 0 when absent.
    class RankCondition : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

    // The statistic named by `measure` (with the value fetcher's ";add;N" and ";sub;N" forms); 0 for
    // an empty measure.
    class StatisticCondition : public ICondition {
    public:
        explicit StatisticCondition(std::shared_ptr<IValueFetcher> valueFetcher);
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;

    private:
        std::shared_ptr<IValueFetcher> _valueFetcher;
    };

    // The inventory's current amount of the item type named by `measure`, from the registered
    // inventory. Not registered here: the game's library registers an "Inventory" type of its own.
    class Inventory : public ICondition {
    public:
        std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
    };

protected:
    std::map<std::string, std::shared_ptr<ICondition>, std::less<>> _conditionByType;
    std::shared_ptr<IDebug> _debug;

private:
    // Every evaluation looks its type up, so the registered types are copied into a flat table found
    // by fingerprint. Libraries register their types while they are built; the table is made again
    // whenever the number of registered types has changed since it was made.
    struct KnownType {
        std::uint64_t fingerprint;
        std::string_view name;  // the map's own key
        std::shared_ptr<ICondition> condition;
    };
    struct KnownTypes {
        static constexpr std::size_t SlotCount = 64;
        std::uint64_t number = 0;  // from 1, one per table made in the process
        std::size_t madeFrom = 0;
        std::vector<KnownType> types;
        // Positions plus one, probed from the fingerprint; 0 is an empty slot. Up to half full; the
        // types past that are searched in order.
        std::array<std::uint8_t, SlotCount> slots{};
    };
    const std::shared_ptr<ICondition>* FindKnown(std::string_view type);
    std::atomic<const KnownTypes*> _knownTypes{nullptr};
    std::mutex _knownTypesLock;
    std::vector<std::unique_ptr<KnownTypes>> _knownTypeTables;

    // Answers an unknown type should a derived library have removed "False".
    std::shared_ptr<ICondition> _fallback = std::make_shared<FalseCondition>();
};

}  // namespace Tarnwick::Conditions
