#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "rules/objectives/ActionLibrary.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

namespace VorlundVariables {
// Which rank changes of the player open the leagues window with its rank-up animation. Flags.
enum class RankUpAnimationTriggers : std::int32_t {
    None = 0,
    SingleBotPass = 1,
    SingleBotPassGameOver = 2,
    MultipleBotsPass = 4,
    PromoZone = 8,
    PromoZoneGameOver = 16,
    TopThree = 32,
};
}  // namespace VorlundVariables

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::VorlundVariables::RankUpAnimationTriggers,
                   "Tarnwick.VorlundVariables.RankUpAnimationTriggers", None, SingleBotPass, SingleBotPassGameOver,
                   MultipleBotsPass, PromoZone, PromoZoneGameOver, TopThree)

namespace Tarnwick::Actions {

using VorlundVariables::RankUpAnimationTriggers;

// Decides, after a rank change of the player, whether the leagues window owes the player its rank-up
// animation; the decision waits (across games, not across a restart) until the window is opened by
// OfflineLeagueRankUpAnimation.
class OfflineLeagueRankUpAnimationPrepare final : public ImmediateAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view TriggersVariable = "offlineLeague.rankUpAnimationTriggers";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

    // (newRank, originalRank): the context's "newRank" and the player's rank when the leaderboard was
    // last seen; (-1, -1), logged, without "newRank".
    std::pair<std::int32_t, std::int32_t> ExtractRanks(const ContextPtr& context) const;
    // Ranks count from 1. `gameOver`: the running game has a winner; `promotionZone`: the last rank
    // that is promoted. Each trigger family that is set logs its verdict so far.
    bool ShouldTrigger(std::int32_t newRank, std::int32_t originalRank, RankUpAnimationTriggers triggers, bool gameOver,
                       std::int32_t promotionZone) const;
    // The remote switch: names (any letter case) separated by commas, or a number; None when it does
    // not read.
    static RankUpAnimationTriggers ParseTriggers(std::string_view text);

private:
    RankUpAnimationTriggers Triggers() const;
    bool IsGameOver() const;
};

// Opens the leagues window with its rank-up animation when one is owed; otherwise nothing. Plain, the
// window is opened without waiting for it to close.
class OfflineLeagueRankUpAnimation final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view PopupName = "Popup.LeaguesPopup";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

    // Ends when the window has closed. The context gets "showAnimation" = true (written over a value
    // already there: the same context travels through several rows).
    Runtime::Task<> ShowLeaguesPopup(ContextPtr context);

    static void SetNeedsToShow() { NeedToShow() = true; }
    static bool NeedsToShow() { return NeedToShow(); }

private:
    // The owed animation waits from the game that earned it to the next opening of the window, through
    // any number of scene loads; only a restart forgets it.
    struct PendingState {
        static constexpr std::string_view Name = "OfflineLeagueRankUpAnimation";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        bool needToShow = false;
    };
    static bool& NeedToShow() { return ProcessState::Of<PendingState>().needToShow; }
};

}  // namespace Tarnwick::Actions
