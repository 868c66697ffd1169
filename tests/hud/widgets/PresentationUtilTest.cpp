#include <gtest/gtest.h>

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

// Statistics with a progress band on "experience".
class BandStatistics final : public Tarnwick::IStatistics {
public:
    bool IsInitialized() override { return true; }
    void Increment(std::string_view, std::int64_t, const Tarnwick::ContextPtr&) override {}
    Runtime::Task<> AwaitableIncrement(std::string, std::int64_t, Tarnwick::ContextPtr) override {
        return Runtime::CompletedTask();
    }
    void Decrement(std::string_view, std::int64_t, const Tarnwick::ContextPtr&) override {}
    void Set(std::string_view, std::int64_t, const Tarnwick::ContextPtr&) override {}
    void SetHighest(std::string_view, std::int64_t, const Tarnwick::ContextPtr&) override {}
    std::int64_t Get(std::string_view name) override {
        auto found = values.find(std::string(name));
        return found == values.end() ? 0 : found->second;
    }
    std::int32_t GetInt(std::string_view name) override { return static_cast<std::int32_t>(Get(name)); }
    std::int64_t GetLimitStart(std::string_view) override { return start; }
    std::int64_t GetLimit(std::string_view, const Tarnwick::Context&) override { return limit; }
    std::vector<Tarnwick::Statistic> GetAll() override { return {}; }
    Runtime::Task<> LoadFromStorage() override { return Runtime::CompletedTask(); }

    std::map<std::string, std::int64_t> values;
    std::int64_t start = 0;
    std::int64_t limit = 0;
};

TEST(LevelProgress, MeasuresTheWayThroughTheCurrentBandOnly) {
    struct Case {
        std::int64_t experience, start, limit;
        float expected;
    };
    // Through the band from its start, not from zero: 150 in 100..200 is half way, not one and a half.
    for (const Case& c : {Case{150, 100, 200, 0.5f}, Case{100, 100, 200, 0}, Case{200, 100, 200, 1},
                          Case{25, 0, 100, 0.25f}, Case{0, 0, 0, 1}, Case{300, 300, 300, 1}, Case{50, 80, 60, 1}})
        EXPECT_FLOAT_EQ(PresentationUtil::LevelProgress(c.experience, c.start, c.limit), c.expected)
            << c.experience << " in " << c.start << ".." << c.limit;
}

TEST(LevelProgress, ReadsTheStatistics) {
    auto statistics = std::make_shared<BandStatistics>();
    auto services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    services->AddService<Tarnwick::IStatistics>(statistics);
    Tarnwick::GameSystems::SetContainer(services);
    statistics->values = {{"experience", 1250}, {"level", 7}};
    statistics->start = 1000;
    statistics->limit = 2000;
    EXPECT_EQ(PresentationUtil::GetPlayerCurrentExperience(), 1250);
    EXPECT_EQ(PresentationUtil::GetPlayerCurrentLevel(), 7);
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 0.25f);
    statistics->limit = 0;
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 1);
    statistics->limit = 1000;  // a band with nothing left in it
    EXPECT_FLOAT_EQ(PresentationUtil::GetPlayerNextLevelPercent(), 1);
    Tarnwick::GameSystems::SetContainer(nullptr);
}

}  // namespace
}  // namespace WidgetTests
