/*
 * Turns the end of a round into at most one change of the league's win streak. The checks run in a
 * fixed order and the first that applies ends the call: a replayed round, then a change of league,
 * and last the score of the first seat. The streak itself is kept by IOfflineLeague, which is only
 * asked to raise or reset it.
 */
#include "content/actions/league/OfflineLeagueHandleWinStreak.h"

#include <cctype>
#include <string>
#include <string_view>

#include "content/actions/ActionLog.h"
#include "content/actions/ActionSupport.h"
#include "meta/IOfflineLeague.h"

namespace Tarnwick::Actions {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void OfflineLeagueHandleWinStreak::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    bool replayRound = false;
    if (context && context->TryGetAs("replayRound", replayRound) && replayRound) {
        LogActionLine(_gameSystems, "replay round RV success: True, will not me modifying the win streak", LogCategory);
        return;
    }
    // Only the presence of "promoted" or "demoted" counts, so a stored false resets too. When the
    // league does not reset on a new league, the score below decides.
    auto league = Get<IOfflineLeague>();
    if (context && (context->Contains("promoted") || context->Contains("demoted")) &&
        league->IsResetStreakOnNewLeague()) {
        league->ResetWinStreak();
        league->SendWinStreakUpdatedNotification();
        return;
    }
    const Value* bySeat = context ? context->Find("scoreContextBySeat") : nullptr;
    if (!bySeat || EqualsIgnoringCase(content, "gameOver")) {
        LogActionError(_gameSystems, "could not find data for key: 'scoreContextBySeat' in: " + ContextText(context),
                       LogCategory);
        return;
    }
    std::shared_ptr<ContextArray> seats;
    bySeat->TryConvert(seats);
    // No seat to read is the same data fault as a seat without its score: the streak is left alone.
    const ContextPtr seatZero = seats && !seats->empty() ? seats->front() : nullptr;
    std::int32_t scoreAdded = 0;
    if (!seatZero || !seatZero->TryGetAs("scoreAdded", scoreAdded)) {
        LogActionWarning(
            _gameSystems,
            "could not find data for key: 'scoreAdded' in: " + ContextText(seatZero) + ". Leaving win streak as is",
            LogCategory);
        return;
    }
    // A scoreAdded of 1 is enough to advance the streak; 0 or a negative number resets it.
    if (scoreAdded >= 1)
        league->TryIncrementWinStreak();
    else
        league->ResetWinStreak();
}

}  // namespace Tarnwick::Actions
