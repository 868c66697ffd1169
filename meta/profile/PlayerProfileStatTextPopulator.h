#pragma once

#include <cstdint>
#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick {

// Writes one figure of the player profile into the label on its object each time the view is shown; it
// does not follow later changes while it stays shown.
class PlayerProfileStatTextPopulator : public Runtime::Component {
public:
    // The numbers are authored on the views, so they never change.
    enum class Statistic : std::int32_t {
        RoundsPlayed = 0,
        GamesWon = 1,
        GamesLost = 2,
        WinRate = 3,
        TotalPoints = 4,
        HighestScore = 5,
        AverageScore = 6,
        TotalTricksWon = 7,
        AverageTricksTaken = 8,
        SuccessfulNilBids = 9,
        MostCommonBid = 10,
        LongestWinningStreak = 11,
        LongestLosingStreak = 12,
        SpadesBroken = 13,
        GamesPlayedOverDays = 14,
        GamesPlayedTotal = 15,
    };

    void SetStatistic(Statistic statistic) { _statistic = statistic; }
    Statistic GetStatistic() const { return _statistic; }

    // Writes the figure into the label; a value outside the enumeration leaves the label as it is.
    void PopupateText(Statistic statistic);
    // The label's text for the figure, or none for a value outside the enumeration.
    static bool TextOf(Statistic statistic, std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Statistic _statistic = Statistic::RoundsPlayed;
    // The label beside it on the view, which may be taken off before this component is.
    Runtime::Ref<Runtime::Text> _text;
};

}  // namespace Tarnwick
