#pragma once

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
        };
        operator bool() const { return ProcessState::Of<State>().queued; }
        const SuperSpadeQueuedFlag& operator=(bool queued) const {
            ProcessState::Of<State>().queued = queued;
            return *this;
        }
    };
    static constexpr SuperSpadeQueuedFlag isSuperSpadeQueued{};
};

}  // namespace Tarnwick::Spades
