#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// Registers the league, win-streak and progression actions under their names: every one in `plain`,
// and those with an awaitable meaning also in `awaitable`, as the same object.
void RegisterLeagueActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                           AwaitableActionMap& awaitable);

// The actions below fetch their services each time they run, as the library's do.
using LeagueServiceAction = ActionLibrary::ServiceAction;

// Moves the league's bots to the present.
class OfflineLeagueTryBotProgress final : public ImmediateAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Adds calculatedValue league points to the player; awaited, until the rank posts have been heard.
class OfflineLeagueAddPlayerScore final : public IAction, public IAwaitableAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// The unlock popup of the tier in the context's "nextTier", for the unlockable type named by the
// content. A context without "nextTier" is logged and shows nothing; a "nextTier" that is not a tier
// shows nothing. Awaited, until the popup closes.
class PushLeaguePromotionPopup final : public IAction, public IAwaitableAction, LeagueServiceAction {
public:
    static constexpr std::string_view PopupName = "Popup.UniversalUnlockPopup";

    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

private:
    // False when there is nothing to show; otherwise the context holds the popup's keys.
    bool Prepare(std::string_view content, const ContextPtr& context) const;
};

// The information popup of the win streak; awaited only (the plain form is a programming error).
class WinStreakUnlocked final : public IAction, public IAwaitableAction, LeagueServiceAction {
public:
    static constexpr std::string_view PopupName = "Popup.WinStreakInfoPopup";

    using LeagueServiceAction::LeagueServiceAction;
    // Throws std::logic_error.
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;
};

// "PlayersPassedThisLeague" back to 0.
class ResetPlayersPassedThisLeague final : public IAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Adds the context's "rankDelta" to a players-passed statistic: "TrackPlayersPassedThisLeague" and
// "TrackPlayersPassedThisGame" are this class with their statistic.
class TrackPlayersPassed final : public IAction, LeagueServiceAction {
public:
    TrackPlayersPassed(std::weak_ptr<IGameSystemsContainer> systems, std::string statistic)
        : LeagueServiceAction(std::move(systems)), _statistic(std::move(statistic)) {}
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

private:
    std::string _statistic;
};

// Starts a new day of the games-by-day record, or counts a game for today.
class PlayerGamesByDay final : public ImmediateAction {
public:
    enum class Step { PromoteDay, IncrementToday };
    explicit PlayerGamesByDay(Step step) : _step(step) {}
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

private:
    Step _step;
};

// Counts a completed daily goal, named by the content for the log.
class DailyGoalComplete final : public IAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// One more free advert skip ("freeAds"), counted up from at least 0.
class ReplayRoundTriggered final : public IAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// Posts the notification named by the content with the new level ("value") and the experience the
// next level needs ("newLevelLimit") written into the context.
class LevelUpNotification final : public IAction, public IAwaitableAction, LeagueServiceAction {
public:
    using LeagueServiceAction::LeagueServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

private:
    ContextPtr Prepare(std::int64_t level, const ContextPtr& context) const;
};

}  // namespace Tarnwick::Actions
