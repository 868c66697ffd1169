#pragma once

#include <vector>

#include "runtime/math/Color.h"
#include "table/cards/CardStyleParametres.h"

namespace Runtime {
class GameObject;
}

namespace Tarnwick::Spades {

// The game's card styles and the card front of the style "Default": white, rounded, the rank and
// suit in two corners, a large suit in the middle of a number card and a framed piece on a court card.
class DefaultCardStyle {
public:
    static constexpr const char* FrontTemplateId = "Cards/CardFront.Default";
    static constexpr float Width = 150;
    static constexpr float Height = 210;
    static constexpr float CornerRadius = 12;
    static constexpr float RankSize = 62;
    static constexpr float CornerSuitSize = 40;
    static constexpr float SmallRankSize = 36;
    static constexpr float SmallSuitSize = 28;
    static constexpr float CentreSuitSize = 92;

    static constexpr Runtime::Color Red = Runtime::Color::FromRgba8(0xD3, 0x2F, 0x2F);
    static constexpr Runtime::Color Black = Runtime::Color::FromRgba8(0x21, 0x21, 0x21);
    static constexpr Runtime::Color Gold = Runtime::Color::FromRgba8(0xE0, 0xA8, 0x00);
    static constexpr Runtime::Color Outline = Runtime::Color::FromRgba8(0x9E, 0x9E, 0x9E);

    static std::vector<CardStyleParametres> Styles();
    static void BuildCardFront(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades
