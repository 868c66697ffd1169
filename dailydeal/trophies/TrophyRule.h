#pragma once

#include <cstdint>
#include <string_view>

#include "hud/announcements/TrophyEarned.h"

namespace Tarnwick::Spades {

// The one rule of a month's trophies, read by the trophy bar, the trophy cabinet and the service that
// grants them: with three trophies a month earns bronze at `bronzeLevel` stamps, silver at
// `silverLevel` and gold when every day of the month is stamped; with any other trophy count only
// gold exists. Pure; the levels are the views' settings (10 and 20 unless authored otherwise).
struct TrophyRule {
    static constexpr std::int32_t DefaultBronzeLevel = 10;
    static constexpr std::int32_t DefaultSilverLevel = 20;
    static constexpr std::int32_t ThreeTrophies = 3;

    std::int32_t trophyCount = ThreeTrophies;
    std::int32_t bronzeLevel = DefaultBronzeLevel;
    std::int32_t silverLevel = DefaultSilverLevel;

    bool HasThree() const { return trophyCount == ThreeTrophies; }

    // The best grade `stamps` reach in a month of `daysInMonth` days.
    TrophyType GradeFor(std::int32_t stamps, std::int32_t daysInMonth) const {
        if (daysInMonth > 0 && stamps >= daysInMonth) return TrophyType::Gold;
        if (!HasThree()) return TrophyType::None;
        if (stamps >= silverLevel) return TrophyType::Silver;
        if (stamps >= bronzeLevel) return TrophyType::Bronze;
        return TrophyType::None;
    }

    // The stamps a grade needs in a month of `daysInMonth` days.
    std::int32_t LevelOf(TrophyType grade, std::int32_t daysInMonth) const {
        switch (grade) {
            case TrophyType::Bronze: return bronzeLevel;
            case TrophyType::Silver: return silverLevel;
            case TrophyType::Gold: return daysInMonth;
            case TrophyType::None: return 0;
        }
        return 0;
    }

    // The next grade above what `stamps` reach and how many stamps are still missing for it; a month
    // with every day stamped reads 0 more until gold.
    struct NextGrade {
        TrophyType grade = TrophyType::Gold;
        std::int32_t missing = 0;
    };
    NextGrade Next(std::int32_t stamps, std::int32_t daysInMonth) const {
        const TrophyType reached = GradeFor(stamps, daysInMonth);
        TrophyType next = TrophyType::Gold;
        if (HasThree() && reached == TrophyType::None) next = TrophyType::Bronze;
        else if (HasThree() && reached == TrophyType::Bronze) next = TrophyType::Silver;
        const std::int32_t missing = LevelOf(next, daysInMonth) - stamps;
        return {next, missing > 0 ? missing : 0};
    }
};

}  // namespace Tarnwick::Spades
