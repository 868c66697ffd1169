/*
 * Splits the rank-up animation into a decision and a later showing, joined by one process-wide
 * flag. The prepare action reads the remote triggers, compares the new rank with the last one seen
 * and raises the flag when a trigger matches. The showing action does nothing while the flag is
 * down; otherwise it lowers it and opens the leagues window. Prepare therefore has to run first,
 * and several matches before one showing still give a single animation.
 */
#include "content/actions/league/OfflineLeagueRankUpAnimation.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "content/actions/ActionLog.h"
#include "content/actions/ActionSupport.h"
#include "content/actions/league/LeaguePopups.h"
#include "foundation/config/RemoteConfigService.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "runtime/core/TaskCompletionSource.h"
#include "table/GameController.h"

namespace Tarnwick::Actions {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

// True when at least one bit is shared; a flag of None never matches.
bool Has(RankUpAnimationTriggers triggers, RankUpAnimationTriggers flag) {
    return (static_cast<std::int32_t>(triggers) & static_cast<std::int32_t>(flag)) != 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

const char* Verdict(bool result) { return result ? "True" : "False"; }

}  // namespace

// Tries the whole text as a number first, then as a list of names. "33" and "SingleBotPass,
// TopThree" give the same set, 1 | 32. Bits of a number that belong to no trigger are kept, but no
// check looks at them.
RankUpAnimationTriggers OfflineLeagueRankUpAnimationPrepare::ParseTriggers(std::string_view text) {
    text = Trim(text);
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number has to use up the whole text; "4,8" stops at the comma and goes on to the name
    // loop, which refuses it.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        return static_cast<RankUpAnimationTriggers>(number);
    std::int32_t flags = 0;
    while (true) {
        // Without a comma, find gives npos and substr takes all that is left, so the last name
        // needs no special case.
        const std::size_t comma = text.find(',');
        auto name = Trim(text.substr(0, comma));
        auto member = Runtime::EnumParse<RankUpAnimationTriggers>(name, true);
        // A number among names, or a name of no member, makes the whole text unreadable.
        if (!member || (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))))
            return RankUpAnimationTriggers::None;
        flags |= static_cast<std::int32_t>(*member);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return static_cast<RankUpAnimationTriggers>(flags);
}

// Without the container or the remote configuration there are no triggers, so no animation becomes
// owed.
RankUpAnimationTriggers OfflineLeagueRankUpAnimationPrepare::Triggers() const {
    std::shared_ptr<RemoteConfigService> remote;
    auto container = _gameSystems.lock();
    if (!container || !container->TryGet(remote) || !remote) return RankUpAnimationTriggers::None;
    return ParseTriggers(remote->GetVariable<std::string>(std::string(TriggersVariable), "None"));
}

// Without a running game or a board this is false, which keeps the two GameOver triggers quiet.
bool OfflineLeagueRankUpAnimationPrepare::IsGameOver() const {
    const Spades::GameController* game = Spades::GameController::instance();
    return game && game->currentGameBoard && game->currentGameBoard->HasWinner();
}

std::pair<std::int32_t, std::int32_t> OfflineLeagueRankUpAnimationPrepare::ExtractRanks(
    const ContextPtr& context) const {
    std::int32_t newRank = 0;
    if (context && context->TryGetAs("newRank", newRank))
        return {newRank, OfflineLeagueParticipantDataHelper::LastPlayerRank()};
    LogActionError(_gameSystems, "newRank not found in the context");
    // Equal ranks make the number of passed places 0, and -1 is not beyond a promotion zone of 0
    // or more, so no trigger fires.
    return {-1, -1};
}

// The triggers are alternatives: one match is enough, and a later check cannot take back an
// earlier true. A smaller rank is better, so going from 5 to 3 gives passed = 2.
bool OfflineLeagueRankUpAnimationPrepare::ShouldTrigger(std::int32_t newRank, std::int32_t originalRank,
                                                        RankUpAnimationTriggers triggers, bool gameOver,
                                                        std::int32_t promotionZone) const {
    // Wrapping subtraction: with no snapshot the original rank is the largest 32-bit number.
    const auto passed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(originalRank) - static_cast<std::uint32_t>(newRank));
    bool result = false;
    if (Has(triggers, RankUpAnimationTriggers::SingleBotPass) ||
        Has(triggers, RankUpAnimationTriggers::SingleBotPassGameOver)) {
        // The plain flag fires during the game as well; the GameOver flag alone needs a winner.
        // With both set the plain one decides.
        result = passed > 0 && (Has(triggers, RankUpAnimationTriggers::SingleBotPass) || gameOver);
        LogActionLine(_gameSystems, std::string("[OfflineLeagueRankUpAnimation] SingleBotPass: ") + Verdict(result));
    }
    if (Has(triggers, RankUpAnimationTriggers::MultipleBotsPass)) {
        result = result || passed > 1;
        LogActionLine(_gameSystems, std::string("[OfflineLeagueRankUpAnimation] MultipleBotsPass: ") + Verdict(result));
    }
    if (Has(triggers, RankUpAnimationTriggers::TopThree)) {
        // A climb within the top three counts too: 3 to 2 fires, while 2 to 2 does not.
        result = result || (passed > 0 && newRank < 4);
        LogActionLine(_gameSystems, std::string("[OfflineLeagueRankUpAnimation] TopThree: ") + Verdict(result));
    }
    if (Has(triggers, RankUpAnimationTriggers::PromoZone) ||
        Has(triggers, RankUpAnimationTriggers::PromoZoneGameOver)) {
        // The player has to cross the border of the zone. With a zone of 3, going from 5 to 3
        // fires, but 3 to 2 does not, since the player was already inside.
        const bool entered = (Has(triggers, RankUpAnimationTriggers::PromoZone) || gameOver) &&
                             newRank <= promotionZone && promotionZone < originalRank;
        result = result || entered;
        LogActionLine(_gameSystems, std::string("[OfflineLeagueRankUpAnimation] PromoZone: ") + Verdict(result));
    }
    return result;
}

void OfflineLeagueRankUpAnimationPrepare::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    const RankUpAnimationTriggers triggers = Triggers();
    const auto [newRank, originalRank] = ExtractRanks(context);
    const bool promotionTriggers =
        Has(triggers, RankUpAnimationTriggers::PromoZone) || Has(triggers, RankUpAnimationTriggers::PromoZoneGameOver);
    // The league is asked only when a promotion trigger is set; the 0 used otherwise is not looked
    // at by the other triggers.
    const std::int32_t zone = promotionTriggers ? Get<IOfflineLeague>()->GetPromotionZone() : 0;
    // A negative verdict does not clear the flag, so an animation owed from an earlier rank change
    // stays owed.
    if (ShouldTrigger(newRank, originalRank, triggers, IsGameOver(), zone))
        OfflineLeagueRankUpAnimation::SetNeedsToShow();
}

void OfflineLeagueRankUpAnimation::Execute(std::int64_t calculatedValue, std::string_view content,
                                           const ContextPtr& context) {
    ExecuteAwaitable(calculatedValue, std::string(content), context).Forget();
}

Runtime::Task<> OfflineLeagueRankUpAnimation::ExecuteAwaitable(std::int64_t, std::string, ContextPtr context) {
    if (!NeedToShow()) co_return;
    auto showing = ShowLeaguesPopup(std::move(context));
    co_await showing;
}

Runtime::Task<> OfflineLeagueRankUpAnimation::ShowLeaguesPopup(ContextPtr context) {
    // Lowered before the window opens, so that another call made while it is open does not show it
    // a second time.
    NeedToShow() = false;
    ContextPtr data = context ? std::move(context) : MakeContext();
    data->Set("showAnimation", true);
    Runtime::TaskCompletionSource<> closed;
    // This task ends through the close callback; the task of ShowPopup is let go and not waited
    // for.
    auto done = closed.GetTask();
    auto& manager = RequirePopupManager(PopupName);
    auto showing = manager.ShowPopup(
        Spades::PopupType::Window, std::string(PopupName), data, [closed](const ContextPtr&) { closed.TrySetResult(); },
        1.0f);
    showing.Forget();
    co_await done;
}

}  // namespace Tarnwick::Actions
