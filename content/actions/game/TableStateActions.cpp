/*
 * Changes static table state on request: the tutorial's lock on card play and named facts in the
 * game's external context. No controller is looked up first, as both are reached through static
 * calls.
 */
#include "content/actions/game/TableStateActions.h"

#include "runtime/core/TaskCompletionSource.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"

namespace Tarnwick::Actions {

using Spades::CardSelectController;
using Spades::CardSelectControllerLock;
using Spades::GameController;

void LockPlayerCardsTutorial::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    CardSelectController::LockPlaying(CardSelectControllerLock::ActiveTutorial);
}

void UnlockPlayerCardsTutorial::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    // Names the same reason as the lock action, so that the two pair up.
    CardSelectController::UnlockPlaying(CardSelectControllerLock::ActiveTutorial);
}

void SetExternalContextBool::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr&) {
    const ContextPtr& external = GameController::externalContext();
    // A removed fact differs from a false one: after -1 the key is gone, after 0 it is there and
    // holds false.
    if (calculatedValue < 0)
        external->Remove(content);
    else
        external->Set(content, calculatedValue > 0);
}

void SetExternalContextInt::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr&) {
    // The low 32 bits, as the facts are 32-bit numbers.
    const auto lowBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(calculatedValue));
    // For example 4294967297 becomes 1, while -1 stays -1.
    GameController::externalContext()->Set(content, lowBits);
}

}  // namespace Tarnwick::Actions
