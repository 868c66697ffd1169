#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/TextStyle.h"
#include "ui/gradients/Gradient.h"

namespace Tarnwick::Spades {

// A picture of a card style. The styles draw their pictures with the card font, so a picture is the
// glyph text it shows ("♠", "10", "♛").
struct CardSprite {
    std::string spriteID;
    std::string cardSprite;
};

struct CardColorScheme {
    std::vector<UI::GradientColor> gradientColors;

    // Null when the scheme has no colour for that element.
    const UI::GradientColor* GetGradientColorByID(std::string_view id) const {
        for (const auto& color : gradientColors)
            if (color.gradientObjectId == id) return &color;
        return nullptr;
    }
};

struct CardColorSchemeData {
    std::string colorSiutsId;  // the suit letters the scheme serves, e.g. "DH"
    CardColorScheme cardColorScheme;
};

struct FontParametres {
    Runtime::FontStyle fontCard = Runtime::FontStyle::Bold;
};

// One look of the card faces.
struct CardStyleParametres {
    std::string cardStyleID;
    bool isOnlySuitSprite = false;
    std::string cardFrontTemplate;  // the template id of the card front; it carries a PlayingCardFace
    std::vector<CardColorSchemeData> colorCardSchemeDatas;
    std::vector<CardSprite> cardSuitSprites;
    std::vector<CardSprite> cardRankSpites;
    FontParametres fontParametres;
    std::vector<CardSprite> specialRankSprites;
};

}  // namespace Tarnwick::Spades
