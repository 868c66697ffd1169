#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/objectives/ActionLibrary.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::Actions {

// The first league: the unlock popup of the unlockable type named by the content and, awaited, then
// the choice of a user name, the league's start and the leagues window, in that order. Plain, only the
// unlock popup shows.
class StartOfflineLeagueOnboarding final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view UnlockPopupName = "Popup.UniversalUnlockPopup";
    static constexpr std::string_view UsernamePopupName = "Popup.UsernameSelection";
    static constexpr std::string_view LeaguesPopupName = "Popup.LeaguesPopup";
    static constexpr std::string_view RoundOverPointsVariable = "offlineLeague.playerRoundOverPoints";
    static constexpr std::int64_t DefaultRoundOverPoints = 10;

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

    // After the unlock popup: the user-name popup, whose close starts the league and opens the leagues
    // window (or, without a name, ends the onboarding with a warning).
    void StartOfflineLeagueOnboadringSequence();

private:
    void OnUsernameChosen();
    std::int64_t RoundOverPoints() const;

    // The onboarding run in progress; a later run takes its place.
    Runtime::TaskCompletionSource<bool> _tcs;
};

}  // namespace Tarnwick::Actions
