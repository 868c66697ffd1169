/*
 * Leads the player into the first league through a chain of popups, where the close of one opens
 * the next. An awaited run creates a completion source, and the steps after it are callbacks that
 * share it through the field; completing it lets the waiting caller go on. The league starts only
 * once a user name is known, and its first points are added straight after. The plain form shows
 * the unlock popup and starts no chain.
 */
#include "content/actions/league/StartOfflineLeagueOnboarding.h"

#include <utility>

#include "content/actions/ActionLog.h"
#include "content/actions/ActionSupport.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "content/actions/league/LeaguePopups.h"
#include "foundation/config/RemoteConfigService.h"
#include "meta/IOfflineLeague.h"
#include "meta/cosmetics/IAvatarManager.h"

namespace Tarnwick::Actions {

using Dovrekant::Application::Configuration::RemoteConfigService;

void StartOfflineLeagueOnboarding::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    ContextPtr data = context ? context : MakeContext();
    data->Set("UnlockableType", std::string(content));
    RequirePopupManager(UnlockPopupName)
        .ShowPopup(Spades::PopupType::PriorityPopup, std::string(UnlockPopupName), data, {}, 1.0f)
        .Forget();
}

namespace {

// The round's end awaits the onboarding: a popup of it that cannot be shown ends the onboarding, or
// the game would wait for a close that never comes.
Runtime::Task<> EndIfNotShown(Runtime::Task<> showing, Runtime::TaskCompletionSource<bool> done,
                              std::weak_ptr<IGameSystemsContainer> systems, std::string popupName) {
    // The text of the exception doubles as the sign of failure: while it stays empty, the popup
    // counts as shown and its close callback carries the onboarding on.
    std::string failure;
    try {
        co_await showing;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) co_return;
    LogActionError(systems, "The league onboarding could not show " + popupName + " (" + failure +
                                "); the onboarding ends without a league");
    // The completion source came in by value, so a failure ends the run it belongs to even when
    // the field already holds another.
    done.TrySetResult(false);
}

}  // namespace

Runtime::Task<> StartOfflineLeagueOnboarding::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    // A completion source can finish only once, so each run needs a new one. It is set before the
    // popup opens because the callbacks and EndIfNotShown use it.
    _tcs = Runtime::TaskCompletionSource<bool>();
    auto done = _tcs.GetTask();
    ContextPtr data = context ? context : MakeContext();
    data->Set("UnlockableType", content);
    auto& manager = RequirePopupManager(UnlockPopupName);
    // The callback holds a bare pointer to this action, which therefore has to exist until the
    // popup closes. The same goes for the user-name popup.
    auto showing = manager.ShowPopup(
        Spades::PopupType::StandardPopup, std::string(UnlockPopupName), data,
        [this](const ContextPtr&) { StartOfflineLeagueOnboadringSequence(); }, 1.0f);
    EndIfNotShown(std::move(showing), _tcs, _gameSystems, std::string(UnlockPopupName)).Forget();
    // The bool of the result is dropped here; the caller learns only that the onboarding has
    // ended.
    co_await done;
}

void StartOfflineLeagueOnboarding::StartOfflineLeagueOnboadringSequence() {
    auto showing = RequirePopupManager(UsernamePopupName)
                       .ShowPopup(
                           Spades::PopupType::StandardPopup, std::string(UsernamePopupName), nullptr,
                           [this](const ContextPtr&) { OnUsernameChosen(); }, 1.0f);
    EndIfNotShown(std::move(showing), _tcs, _gameSystems, std::string(UsernamePopupName)).Forget();
}

void StartOfflineLeagueOnboarding::OnUsernameChosen() {
    const std::optional<std::string> name = Get<IPlayerProfileName>()->PlayerName();
    // Only an absent name stops here; an empty string would pass as a name. The run is still
    // completed, or its caller would wait on.
    if (!name) {
        LogActionWarning(_gameSystems, "no username found: . We will not show leagues popup and not start the league",
                         "Actions");
        _tcs.TrySetResult(true);
        return;
    }
    auto league = Get<IOfflineLeague>();
    // The league shows the player with the avatar chosen now.
    auto avatar = Get<IAvatarManager>()->GetAvatar(IAvatarManager::AvatarType::Player);
    // The league is started before the points are added, so that they count in the new league.
    // Without an avatar it gets an empty avatar name.
    league->StartLeague(*name, avatar ? avatar->name : std::string());
    league->AddPlayerScore(RoundOverPoints());
    // The completion source of this run, even if a later run has replaced the field by the time the
    // window closes.
    auto tcs = _tcs;
    RequirePopupManager(LeaguesPopupName)
        .ShowPopup(
            Spades::PopupType::Window, std::string(LeaguesPopupName), nullptr,
            [tcs](const ContextPtr&) { tcs.TrySetResult(true); }, 1.0f)
        .Forget();
}

// Falls back to 10 points when the container or the remote configuration is not there, and hands
// the same 10 over as the default for the variable. The value is read as 32 bits and widened on
// return.
std::int64_t StartOfflineLeagueOnboarding::RoundOverPoints() const {
    std::shared_ptr<RemoteConfigService> remote;
    auto container = _gameSystems.lock();
    if (!container || !container->TryGet(remote) || !remote) return DefaultRoundOverPoints;
    return remote->GetVariable<std::int32_t>(std::string(RoundOverPointsVariable),
                                             static_cast<std::int32_t>(DefaultRoundOverPoints));
}

}  // namespace Tarnwick::Actions
