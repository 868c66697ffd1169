/*
 * Builds a one-line log text from weighted candidates in the order given, without sorting them, so
 * an empty span comes out as "()".
 */
#include "engine/ai/WeightedChoiceExtensions.h"

namespace Tarnwick::Spades {

std::string WeightedChoiceExtensions::ToTopChoicesString(std::span<const WeightedChoice> choices) {
    std::string text = "(";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += ",";
        if (!choices[i].choices.empty()) text += std::to_string(choices[i].choices.front());
        text += ":";
        text += FormatGeneral(choices[i].weight);
    }
    return text + ")";
}

}  // namespace Tarnwick::Spades
