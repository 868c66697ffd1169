#pragma once

#include <cstdint>
#include <optional>

namespace Tarnwick::Spades {

class CardController;

// The order of the human's hand: suits left to right Diamond, Club, Heart, Spade, and within a suit
// the ranks up or down as the player chose (the ace counted above the king).
class SpadesPlayerCardSorter {
public:
    enum class Style : std::int32_t { standard = 0, inverted = 1 };

    static constexpr const char* PrefsKey = "playerCardSortStyle";
    static constexpr const char* ChangedNotification = "PlayerCardSortStyleChange";

    // Read from the store the first time, then kept.
    static Style CurrentStyle();
    // Stored at once and announced, so that the table re-sorts the hand.
    static void SetCurrentStyle(Style style);
    static int CompareCardsSuitRank(const CardController& a, const CardController& b);

private:
    static std::optional<Style>& Current();
};

}  // namespace Tarnwick::Spades
