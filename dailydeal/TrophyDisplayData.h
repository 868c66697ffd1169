#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/render/Sprite.h"

namespace Tarnwick {

// One trophy picture per month. The trophies view, the trophy cabinet and the trophy-earned
// announcement each hold one set and pick a month's picture by the month's number.
struct TrophyDisplayData {
    using Picture = std::shared_ptr<const Runtime::Sprite>;
    static constexpr int MonthCount = 12;

    Picture januaryTrophy;
    Picture februaryTrophy;
    Picture marchTrophy;
    Picture aprilTrophy;
    Picture mayTrophy;
    Picture juneTrophy;
    Picture julyTrophy;
    Picture augustTrophy;
    Picture septemberTrophy;
    Picture octoberTrophy;
    Picture novemberTrophy;
    Picture decemberTrophy;

    // 1 = January. A month number outside 1-12 is a caller's mistake, not a missing picture.
    const Picture& ForMonth(int month) const {
        switch (month) {
            case 1: return januaryTrophy;
            case 2: return februaryTrophy;
            case 3: return marchTrophy;
            case 4: return aprilTrophy;
            case 5: return mayTrophy;
            case 6: return juneTrophy;
            case 7: return julyTrophy;
            case 8: return augustTrophy;
            case 9: return septemberTrophy;
            case 10: return octoberTrophy;
            case 11: return novemberTrophy;
            case 12: return decemberTrophy;
            default:
                throw std::out_of_range("TrophyDisplayData::ForMonth: month " + std::to_string(month) +
                                        " is outside 1-12");
        }
    }
    Picture& ForMonth(int month) {
        return const_cast<Picture&>(static_cast<const TrophyDisplayData&>(*this).ForMonth(month));
    }

    // January first.
    std::array<Picture, MonthCount> All() const {
        return {januaryTrophy, februaryTrophy, marchTrophy,     aprilTrophy,   mayTrophy,      juneTrophy,
                julyTrophy,    augustTrophy,   septemberTrophy, octoberTrophy, novemberTrophy, decemberTrophy};
    }
};

}  // namespace Tarnwick
