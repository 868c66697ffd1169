/*
 * Turns one profile figure into text and puts it in the label on the same object. Awake finds the
 * label, and each enabling then asks TextOf for the text of the stored statistic and writes it.
 * The figures are read afresh from PlayerProfileStatistics on each call, and nothing is kept here
 * but the label and the choice of statistic.
 */
#include "meta/profile/PlayerProfileStatTextPopulator.h"

#include <cmath>
#include <vector>

#include "foundation/framework/NumberUtils.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"

namespace Tarnwick {

namespace {

constexpr std::int32_t GraphDays = 7;

// Takes a share from 0 to 1 and rounds to the nearest whole percent, halves away from zero: 2 wins
// in 3 games give 66.67 and so "67%", 1 in 8 gives 12.5 and so "13%". The cast to a whole number
// keeps std::to_string from adding decimals.
std::string WinRateText(float rate) {
    const double percent = std::round(static_cast<double>(rate * 100.0f));
    return std::to_string(static_cast<long long>(percent)) + "%";
}

// Joins the counts with commas and no spaces, in the order given: 3 games today and 1 yesterday
// give "3,1,0,0,0,0,0" for seven days. An empty list gives an empty text.
std::string DaysText(const std::vector<std::int32_t>& days) {
    std::string text;
    for (std::size_t day = 0; day < days.size(); ++day) {
        if (day > 0) text += ",";
        text += std::to_string(days[day]);
    }
    return text;
}

}  // namespace

bool PlayerProfileStatTextPopulator::TextOf(Statistic statistic, std::string& text) {
    using Stats = PlayerProfileStatistics;
    // There is no default case, so a number outside the enumeration falls through to the false
    // below with the caller's text untouched. A new enumerator needs its own case here.
    switch (statistic) {
        case Statistic::RoundsPlayed: text = std::to_string(Stats::GetTotalRoundsPlayed()); return true;
        case Statistic::GamesWon: text = std::to_string(Stats::GetGamesWon()); return true;
        case Statistic::GamesLost: text = std::to_string(Stats::GetGamesLost()); return true;
        case Statistic::WinRate: text = WinRateText(Stats::GetGamesWinRate()); return true;
        case Statistic::TotalPoints:
            text = Dovrekant::Framework::NumberUtils::ToNumericString(Stats::GetPlayerTotalScore());
            return true;
        case Statistic::HighestScore: text = std::to_string(Stats::GetPlayerHighestScore()); return true;
        case Statistic::AverageScore: text = std::to_string(Stats::GetPlayerAverageScore()); return true;
        case Statistic::TotalTricksWon: text = std::to_string(Stats::GetTotalTricksWon()); return true;
        case Statistic::AverageTricksTaken: text = std::to_string(Stats::GetAverageTricksTaken()); return true;
        case Statistic::SuccessfulNilBids: text = std::to_string(Stats::GetPlayerSuccessfulNilBids()); return true;
        case Statistic::MostCommonBid: text = std::to_string(Stats::GetMostCommonBid()); return true;
        case Statistic::LongestWinningStreak: text = std::to_string(Stats::GetPlayerLongestWinStreak()); return true;
        case Statistic::LongestLosingStreak: text = std::to_string(Stats::GetPlayerLongestLoseStreak()); return true;
        case Statistic::SpadesBroken: text = std::to_string(Stats::GetPlayerSpadesBroken()); return true;
        case Statistic::GamesPlayedOverDays: text = DaysText(Stats::GetGamesPlayedOverDays(GraphDays)); return true;
        case Statistic::GamesPlayedTotal: text = std::to_string(Stats::GetTotalGamesPlayed()); return true;
    }
    return false;
}

void PlayerProfileStatTextPopulator::Awake() {
    _text = GetComponent<Runtime::Text>();
    if (_text == nullptr)
        Runtime::PlatformLog::Error("PlayerProfileStatTextPopulator on \"" + Name() +
                                    "\" has no text to write its figure into");
}

void PlayerProfileStatTextPopulator::OnEnable() { PopupateText(_statistic); }

// The argument is not stored, so a figure written by a direct call is replaced by that of
// _statistic the next time the component is enabled.
void PlayerProfileStatTextPopulator::PopupateText(Statistic statistic) {
    std::string text;
    if (_text == nullptr || !TextOf(statistic, text)) return;
    _text->SetText(std::move(text));
}

}  // namespace Tarnwick
