/*
 * Evaluates condition rows to true or false, by name, by row or over lists of either. A name is
 * looked up in the game data and marked as in progress, then its row is measured, compared and
 * combined with its child names and nested rows, which come back through the same overloads. The
 * marks form a per-thread chain through the stack frames, which is how a name that leads back to
 * itself is found and stopped.
 */
#include "rules/conditions/ConditionSystem.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "rules/data/ConditionData.h"

namespace Tarnwick {

namespace {

// The names being evaluated on this thread, innermost first. Each entry lives in the frame of the
// evaluation that pushed it, so the guard costs no allocation on the hot path.
struct NameInProgress {
    const ConditionSystem* system;
    // A view, not a copy: the caller's string must outlive the evaluation of that name.
    std::string_view name;
    const NameInProgress* outer;
};

// One chain per thread, shared by all condition systems on it, which is why each entry also
// records its system.
thread_local const NameInProgress* tNamesInProgress = nullptr;

// Pushes a name for the length of a scope. The destructor restores the previous head even when an
// evaluation throws, so no entry is left pointing into a dead frame. Copying is deleted because
// the chain holds the address of this object's own entry.
class ScopedNameInProgress {
public:
    ScopedNameInProgress(const ConditionSystem* system, std::string_view name)
        : _entry{system, name, tNamesInProgress} {
        tNamesInProgress = &_entry;
    }
    ~ScopedNameInProgress() { tNamesInProgress = _entry.outer; }
    ScopedNameInProgress(const ScopedNameInProgress&) = delete;
    ScopedNameInProgress& operator=(const ScopedNameInProgress&) = delete;

private:
    NameInProgress _entry;
};

bool IsInProgress(const ConditionSystem* system, std::string_view name) {
    for (const NameInProgress* entry = tNamesInProgress; entry != nullptr; entry = entry->outer)
        if (entry->system == system && entry->name == name) return true;
    return false;
}

// The measure is the left operand: "LessThan" with measure 3 and comparison 5 is true. An unknown
// comparison type fails the condition.
bool Compare(std::string_view comparisonType, std::int64_t measure, std::int64_t comparison) {
    if (comparisonType == "Equal") return measure == comparison;
    if (comparisonType == "NotEqual") return measure != comparison;
    if (comparisonType == "LessThan") return measure < comparison;
    if (comparisonType == "LessThanOrEqual") return measure <= comparison;
    if (comparisonType == "GreaterThan") return measure > comparison;
    if (comparisonType == "GreaterThanOrEqual") return measure >= comparison;
    return false;
}

template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* what) {
    if (!service) throw std::invalid_argument(std::string("ConditionSystem needs ") + what);
    return service;
}

}  // namespace

ConditionSystem::ConditionSystem()
    : ConditionSystem(GameSystems::Get<IGameData>(), GameSystems::Get<IDebug>(),
                      GameSystems::Get<Conditions::IConditionLibrary>(), GameSystems::Get<IValueFetcher>()) {}

// The cast reads the member _library, since the parameter has been moved from by then. This relies
// on _library being declared before _genericLibrary, as members are initialised in declaration
// order.
ConditionSystem::ConditionSystem(std::shared_ptr<IGameData> gameData, std::shared_ptr<IDebug> debug,
                                 std::shared_ptr<Conditions::IConditionLibrary> library,
                                 std::shared_ptr<IValueFetcher> valueFetcher)
    : _gameData(Required(std::move(gameData), "game data")),
      _debug(Required(std::move(debug), "a logger")),
      _library(Required(std::move(library), "a condition library")),
      _genericLibrary(dynamic_cast<Conditions::GenericConditionLibrary*>(_library.get())),
      _valueFetcher(Required(std::move(valueFetcher), "a value fetcher")) {}

bool ConditionSystem::Evaluate(std::string_view conditionName, const Context& context) {
    // No name means no condition, so it passes; an unknown name further down fails with an error.
    if (conditionName.empty()) return true;
    if (IsInProgress(this, conditionName)) {
        LogCycle(conditionName);
        return false;
    }
    // Holds shared ownership of the row until its evaluation has returned.
    std::shared_ptr<const ConditionData> row;
    if (!_gameData->TryGetData(conditionName, row)) {
        _debug->LogError("Evaluation for [" + std::string(conditionName) + "] requested, condition data doesn't exist",
                         debugCategory);
        return false;
    }
    const ScopedNameInProgress inProgress(this, conditionName);
    return Evaluate(*row, context);
}

// Stops at the first result that settles the list: a false when all must pass, a true when one is
// enough. With outcomes false, true and passOnAny set, the first goes on and the second returns
// true. An empty list passes in both modes.
bool ConditionSystem::Evaluate(std::span<const std::string> conditionNames, const Context& context, bool passOnAny) {
    bool result = true;
    for (const std::string& name : conditionNames) {
        result = Evaluate(std::string_view(name), context);
        if (result == passOnAny) return result;
    }
    return result;
}

// Measure and comparison are checked first, so a row that fails them never looks at its children.
// Nested rows carry no mark of their own; a loop through them is caught at the next name.
bool ConditionSystem::Evaluate(const ConditionData& conditionData, const Context& context) {
    std::int64_t measure = 0;
    if (_genericLibrary != nullptr) {
        measure = _genericLibrary->ConditionOfType(conditionData.type).Evaluate(conditionData, context);
    } else {
        const std::shared_ptr<ICondition> condition = _library->GetFromType(conditionData.type);
        if (!condition)
            throw std::logic_error("The condition library answered no condition for type [" + conditionData.type + "]");
        measure = condition->Evaluate(conditionData, context);
    }
    // The row's own comparison also goes along as the second argument when an override key is set.
    const std::int64_t comparison = conditionData.comparisonOverride.empty()
                                        ? std::int64_t{conditionData.comparison}
                                        : _valueFetcher->FetchFromStaticKey(conditionData.comparisonOverride,
                                                                            std::int64_t{conditionData.comparison});
    if (!Compare(conditionData.comparisonType, measure, comparison)) return false;

    // The walk over a list of names has exactly the "all" and "any" rules of the children.
    if (!conditionData.children.empty() &&
        !Evaluate(std::span<const std::string>(conditionData.children), context, conditionData.passOnAnyChild))
        return false;
    // Child names and nested rows are two separate groups and both must pass. With passOnAnyChild
    // set, one passing name does not make up for nested rows that all fail; an empty group passes.
    return Evaluate(std::span<const ConditionData>(conditionData.conditions), context, conditionData.passOnAnyChild);
}

bool ConditionSystem::Evaluate(std::span<const ConditionData> conditions, const Context& context, bool passOnAny) {
    bool result = true;
    for (const ConditionData& row : conditions) {
        result = Evaluate(row, context);
        if (result == passOnAny) return result;
    }
    return result;
}

// For A, B, C in progress and B requested again, the reversed list is A, B, C, the search starts
// at B, and the text reads "B > C > B". The caller has already found the name in the chain, so the
// search succeeds.
void ConditionSystem::LogCycle(std::string_view conditionName) const {
    // Outermost first, from the first time this name was entered.
    std::vector<std::string_view> names;
    for (const NameInProgress* entry = tNamesInProgress; entry != nullptr; entry = entry->outer)
        if (entry->system == this) names.push_back(entry->name);
    std::reverse(names.begin(), names.end());
    const auto first = std::find(names.begin(), names.end(), conditionName);
    std::string loop;
    for (auto it = first; it != names.end(); ++it) {
        loop += *it;
        loop += " > ";
    }
    loop += conditionName;
    _debug->LogError("Condition [" + std::string(conditionName) + "] leads back to itself through its children (" +
                         loop + "); it fails",
                     debugCategory);
}

}  // namespace Tarnwick
