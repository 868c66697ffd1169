#pragma once

#include "dailydeal/TrophiesCollectionDisplayData.h"
#include "dailydeal/TrophyDisplayData.h"
#include "dailydeal/TrophyPictures.h"
#include "dailydeal/trophies/TrophyRule.h"

namespace Tarnwick::Spades::TrophySets {

// The picture of `month` in `set`; a number outside 1-12 shows January's rather than fail.
inline const TrophyDisplayData::Picture& MonthPicture(const TrophyDisplayData& set, int month) {
    return set.ForMonth(month >= 1 && month <= TrophyDisplayData::MonthCount ? month : 1);
}

// The set a grade's trophy is drawn from: the bronze, silver and gold cups of a three-trophy month, the
// medal of a one-trophy month. A month that reached no grade shows the set of its first grade.
inline const TrophyDisplayData& SetOf(TrophyType grade, const TrophyRule& rule) {
    const TrophiesCollectionDisplayData& sets = TrophyPictures::Collection();
    if (!rule.HasThree()) return sets.oneTrophyMonthImage;
    switch (grade) {
        case TrophyType::Silver:
            return sets.threeTrophyMonthImage2;
        case TrophyType::Gold:
            return sets.threeTrophyMonthImage3;
        case TrophyType::Bronze:
        case TrophyType::None:
            break;
    }
    return sets.threeTrophyMonthImage1;
}

}  // namespace Tarnwick::Spades::TrophySets
