#pragma once

namespace Tarnwick::Spades {

// The human's seat as the rest of the game reaches it before the table's own player exists; the
// table's human player derives from this class.
class IHumanPlayer {
public:
    virtual ~IHumanPlayer() = default;

    // Process-wide: the human's next card play swaps a card for the Super Spade, which clears it.
    static inline bool isSuperSpadeQueued = false;
};

}  // namespace Tarnwick::Spades
