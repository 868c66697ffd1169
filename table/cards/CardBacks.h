#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"

namespace Tarnwick::Spades {

// The card backs the cosmetics offer: a framed lattice in a ground and a pattern colour, drawn once per
// run and kept.
class CardBacks {
public:
    struct Style {
        std::string id;
        Runtime::Color ground;
        Runtime::Color pattern;
    };

    static constexpr const char* DefaultId = "CardBack.Default";
    // The drawn size, twice the hand size, so that the back stays sharp when a card is enlarged.
    static constexpr int PixelWidth = 300;
    static constexpr int PixelHeight = 420;

    static const std::vector<Style>& All();
    // The back with the id; an unknown id is logged and gives the default back.
    static std::shared_ptr<const Runtime::Sprite> Get(std::string_view id);

private:
    static std::shared_ptr<const Runtime::Sprite> Draw(const Style& style);
};

}  // namespace Tarnwick::Spades
