#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// Actions on the running game's cards and saves. Those that need a running game log an error in
// "Actions" and change nothing while the table runs none.

// The next new game deals from the custom deck named by the content.
class PrepareCustomDeck final : public IAction {
public:
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// The next round of the running game deals from the custom deck named by the content; a name without a
// "CustomDeckData" row is logged and changes nothing.
class SetNextRoundCustomDeck final : public ImmediateAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Saves the running game under the content as a key. A list of keys "a;b;c" shifts the saves along it:
// the running game goes to a, what a held to b, what b held to c; until a key that held a game is met,
// every key receives the running game.
class SaveGame final : public IAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
