#include "table/model/PresentationUtil.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/values/IStatistics.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* ExperienceStatistic = "experience";
constexpr const char* LevelStatistic = "level";

std::shared_ptr<IStatistics> Statistics(const char* asking) {
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics)
        Runtime::PlatformLog::Error(std::string("PresentationUtil: no statistics service to read \"") + asking +
                                    "\" from; 0 is shown");
    return statistics;
}

}  // namespace

const Context& PresentationUtil::EmptyContext() {
    static const Context empty;
    return empty;
}

std::int64_t PresentationUtil::GetPlayerCurrentExperience() {
    auto statistics = Statistics(ExperienceStatistic);
    return statistics ? statistics->Get(ExperienceStatistic) : 0;
}

std::int64_t PresentationUtil::GetPlayerCurrentLevel() {
    auto statistics = Statistics(LevelStatistic);
    return statistics ? statistics->Get(LevelStatistic) : 0;
}

float PresentationUtil::GetPlayerNextLevelPercent() {
    auto statistics = Statistics(ExperienceStatistic);
    if (!statistics) return 0;
    const std::int64_t limit = statistics->GetLimit(ExperienceStatistic, EmptyContext());
    return LevelProgress(statistics->Get(ExperienceStatistic), statistics->GetLimitStart(ExperienceStatistic), limit);
}

float PresentationUtil::LevelProgress(std::int64_t experience, std::int64_t limitStart, std::int64_t limit) {
    // The bar measures the way through this level only: experience earned in earlier levels is not part
    // of it. A band of no width (or a limit behind its start) has nothing to measure against, and shows
    // empty, as the tray's bar does with no limit. The figures are taken apart in 128 bits so that no
    // pair of counters can wrap.
    if (limit < 1 || limit <= limitStart) return 0;
    const auto width = static_cast<__int128>(limit) - limitStart;
    const auto done = static_cast<__int128>(experience) - limitStart;
    if (done <= 0) return 0;
    if (done >= width) return 1;
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(width));
}

std::int32_t PresentationUtil::FinalScorePrediction(std::int32_t bid, std::int32_t tricksTaken, std::int32_t teamBid,
                                                    std::int32_t teamTricksTaken, const SpadesGameBoardConfig& config) {
    std::int32_t nilPart = 0;
    if (bid == 0) {
        if (tricksTaken != 0) nilPart = config.NilBidPenaltyScore();
    } else if (teamBid == bid && teamTricksTaken != tricksTaken) {
        // The whole team bid is this seat's, so the partner bid nil, and the partner has taken a trick.
        nilPart = config.NilBidPenaltyScore();
    }
    const std::int32_t bidPart = teamTricksTaken < teamBid
                                     ? teamBid * config.BidFailPenalty()
                                     : teamBid * config.BidMetPoints() + (teamTricksTaken - teamBid);
    const std::int32_t result = nilPart + bidPart;
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(fmt::format("Final Score Prediction was passed: bid[{0}] teamBid[{1}] tricks[{2}] teamTricks[{3}]"
                               " score: {4}",
                               bid, teamBid, tricksTaken, teamTricksTaken, result),
                   "GameController");
    return result;
}

}  // namespace Tarnwick::Spades
