#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "table/model/PresentationUtil.h"
#include "tests/rules/values/FakeStatistics.h"

namespace WidgetTests {
namespace {

using Tarnwick::Spades::PresentationUtil;
using Tarnwick::Spades::SpadesGameBoardConfig;

TEST(ScorePrediction, TheStandardRulesCases) {
    struct Case {
        std::int32_t bid, tricks, teamBid, teamTricks, expected;
    };
    const SpadesGameBoardConfig rules;
    for (const Case& c : {Case{3, 2, 5, 4, -50}, Case{3, 3, 5, 6, 51}, Case{0, 1, 4, 5, -59}, Case{4, 4, 4, 5, -59},
                          Case{0, 0, 0, 0, 0}, Case{0, 0, 4, 4, 40}, Case{2, 2, 5, 5, 50}})
        EXPECT_EQ(PresentationUtil::FinalScorePrediction(c.bid, c.tricks, c.teamBid, c.teamTricks, rules), c.expected)
            << c.bid << " " << c.tricks << " " << c.teamBid << " " << c.teamTricks;
}

TEST(LevelProgress, MeasuresTheWayThroughTheCurrentBandOnlyHeldToAFullBar) {
    struct Case {
        std::int64_t experience, start, limit;
        float expected;
    };
    // Two bands of the level curve, 0..150 and 150..350: through each band from its start, not from zero
    // (250 in 150..350 is half way, not 250 / 200 or 250 / 350). Outside the band the bar is held to
    // empty or full; a band with no limit or no width shows empty.
    for (const Case& c : {Case{0, 0, 150, 0}, Case{75, 0, 150, 0.5f}, Case{150, 0, 150, 1}, Case{150, 150, 350, 0},
                          Case{250, 150, 350, 0.5f}, Case{300, 150, 350, 0.75f}, Case{350, 150, 350, 1},
                          Case{420, 150, 350, 1}, Case{100, 150, 350, 0}, Case{0, 0, 0, 0}, Case{40, 0, -5, 0},
                          Case{300, 300, 300, 0}, Case{50, 80, 60, 0},
                          Case{INT64_MAX, INT64_MIN, INT64_MAX, 1}, Case{INT64_MIN, 0, INT64_MAX, 0}})
        EXPECT_FLOAT_EQ(PresentationUtil::LevelProgress(c.experience, c.start, c.limit), c.expected)
            << c.experience << " in " << c.start << ".." << c.limit;
}

TEST(LevelProgress, ReadsTheStatistics) {
    auto statistics = std::make_shared<TestDoubles::FakeStatistics>();
    auto services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    services->AddService<Tarnwick::IStatistics>(statistics);
    Tarnwick::GameSystems::SetContainer(services);
    statistics->values = {{"experience", 1250}, {"level", 7}};
    statistics->limitStarts["experience"] = 1000;
    statistics->limits["experience"] = 2000;
    EXPECT_EQ(PresentationUtil::GetPlayerCurrentExperience(), 1250);
    EXPECT_EQ(PresentationUtil::GetPlayerCurrentLevel(), 7);
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 0.25f);
    statistics->limits["experience"] = 0;  // no limit: an empty bar, as the tray shows it
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 0);
    statistics->limits["experience"] = 1000;  // a band with nothing in it
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 0);
    statistics->limits["experience"] = 1200;  // earned past the limit before the level is raised
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 1);
    Tarnwick::GameSystems::SetContainer(nullptr);
}

}  // namespace
}  // namespace WidgetTests
