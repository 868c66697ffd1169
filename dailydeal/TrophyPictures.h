#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "dailydeal/TrophiesCollectionDisplayData.h"
#include "dailydeal/TrophyDisplayData.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"

namespace Tarnwick {

// The calendar's trophy pictures, drawn once per run from shapes: a cup for each trophy of a
// three-trophy month, in bronze, silver or gold, and a medal for a one-trophy month. Each month wears
// its own colour on the cup's band and plaque (the medal's ribbon and face) and its number, so the
// twelve stay apart at the 96-pixel size the screens show them at. Main thread.
class TrophyPictures {
public:
    enum class Shape { Cup, Medal };
    struct Style {
        std::string id;
        Shape shape = Shape::Cup;
        Runtime::Color light;  // the metal where the light falls
        Runtime::Color metal;
        Runtime::Color dark;   // the metal in shadow and its edges
    };

    static constexpr const char* BronzeId = "TrophySet.Bronze";
    static constexpr const char* SilverId = "TrophySet.Silver";
    static constexpr const char* GoldId = "TrophySet.Gold";
    static constexpr const char* OneTrophyId = "TrophySet.OneTrophy";
    // Twice the shown size, so that the picture stays sharp when an announcement enlarges it.
    static constexpr int PixelSize = 192;

    static const std::vector<Style>& All();
    // The set with the id; an unknown id is logged and gives the gold set.
    static const TrophyDisplayData& Get(std::string_view id);
    // The set a catalogue data asset names: { "trophySet": "TrophySet.Gold" }. A document without a set
    // name, or naming none of ours, is logged with `source` and gives the gold set.
    static const TrophyDisplayData& FromDocument(const nlohmann::ordered_json& document, const std::string& source);
    // Bronze, silver and gold for the three-trophy months, the medals for the one-trophy months.
    static const TrophiesCollectionDisplayData& Collection();
    // The colour a month (1-12) wears in every set.
    static Runtime::Color MonthColor(int month);

private:
    static TrophyDisplayData DrawSet(const Style& style);
    static std::shared_ptr<const Runtime::Sprite> Draw(const Style& style, int month);
};

}  // namespace Tarnwick
