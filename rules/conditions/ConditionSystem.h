#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/conditions/IConditionLibrary.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick {

// The evaluator of condition rows: the row's type measures a number, the number is compared with the
// row's comparison (or the remote variable that overrides it), and then the child names and nested
// rows are combined. Holds only its services; evaluation may be re-entered.
//
// A row that reaches itself again through its children (directly, through other rows, or through a
// condition type that evaluates conditions itself) would recurse for ever: the repeated evaluation of
// that name on the same thread fails instead, with an error that shows the loop.
class ConditionSystem : public IConditionSystem {
public:
    static constexpr std::string_view debugCategory = "Conditions";

    // Takes the game data, the logger, the condition library and the value fetcher from the service
    // locator (which fails for a missing one).
    ConditionSystem();
    // Throws std::invalid_argument for a missing service.
    ConditionSystem(std::shared_ptr<IGameData> gameData, std::shared_ptr<IDebug> debug,
                    std::shared_ptr<Conditions::IConditionLibrary> library,
                    std::shared_ptr<IValueFetcher> valueFetcher);

    bool Evaluate(std::string_view conditionName, const Context& context) override;
    bool Evaluate(std::span<const std::string> conditionNames, const Context& context, bool passOnAny) override;
    bool Evaluate(const ConditionData& conditionData, const Context& context) override;
    bool Evaluate(std::span<const ConditionData> conditions, const Context& context, bool passOnAny) override;

private:
    void LogCycle(std::string_view conditionName) const;

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<Conditions::IConditionLibrary> _library;
    // The same library when it is the generic one (or derives from it), whose conditions are found
    // without copying shared pointers.
    Conditions::GenericConditionLibrary* _genericLibrary = nullptr;
    std::shared_ptr<IValueFetcher> _valueFetcher;
};

}  // namespace Tarnwick
