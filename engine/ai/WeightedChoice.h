#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Value.h"

namespace Tarnwick::Spades {

// One candidate of a weighted decision: what it stands for (a bid, a card's index in the hand, an
// entry's index) and how much it weighs.
struct WeightedChoice {
    // The callers put one index or amount here.
    std::vector<std::int32_t> choices;
    float weight = 0.0f;

    WeightedChoice() = default;
    // A weight tree may well add up to less than nothing; a candidate never weighs below 0, so that
    // it cannot eat into the others' share of the draw. Not a number counts as 0 as well.
    WeightedChoice(float choiceWeight, std::vector<std::int32_t> choiceList)
        : choices(std::move(choiceList)), weight(std::max(0.0f, choiceWeight)) {}

    // "W(1.5)3" for choice 3 of weight 1.5; several choices follow each other without a separator.
    std::string ToString() const {
        std::string text = "W(" + FormatGeneral(weight) + ")";
        for (std::int32_t choice : choices) text += std::to_string(choice);
        return text;
    }
};

}  // namespace Tarnwick::Spades
