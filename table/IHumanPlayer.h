#pragma once

#include <functional>
#include <utility>
#include <string_view>

#include "foundation/core/ProcessState.h"

namespace Tarnwick::Spades {

// The human's seat as the rest of the game reaches it before the table's own player exists; the
// table's human player derives from this class.
class IHumanPlayer {
public:
    virtual ~IHumanPlayer() = default;

    // Process-wide: the human's next card play swaps a card for the Super Spade, which clears it.
    // The flag lives in the process state; this handle reads and writes it like a plain bool.
    struct SuperSpadeQueuedFlag {
        struct State {
            static constexpr std::string_view Name = "IHumanPlayer.isSuperSpadeQueued";
            static constexpr StateLifetime Lifetime = StateLifetime::Process;
            bool queued = false;
            // Told each time a Super Spade is queued; the human's card request wakes on it.
            std::function<void()> listener;
        };
        operator bool() const { return ProcessState::Of<State>().queued; }
        const SuperSpadeQueuedFlag& operator=(bool queued) const {
            State& state = ProcessState::Of<State>();
            state.queued = queued;
            if (queued && state.listener) {
                const std::function<void()> listener = state.listener;
                listener();
            }
            return *this;
        }
        // One listener at a time; an empty one stops listening.
        static void Listen(std::function<void()> listener) { ProcessState::Of<State>().listener = std::move(listener); }
    };
    static constexpr SuperSpadeQueuedFlag isSuperSpadeQueued{};
};

}  // namespace Tarnwick::Spades
