/*
 * Runs the leagues button: its taps, its lock look and its win-streak badge. A tap toggles the
 * window while a league is active, asks for a player name when leagues are unlocked but none is
 * active, and otherwise shows the unlock tooltip. The name path leads back to the window:
 * RunSetName waits for the username popup, OnUsernameClosed starts the league and then calls
 * HandleLeagueWindowOpen. _offlineLeague, fetched once in Awake, may be null, and the code then
 * acts as if no league were active. UpdateWinStreakWidget alone decides whether the badge shows.
 */
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"

#include <string>

#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/GameSystems.h"
#include "meta/IOfflineLeague.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"

namespace Tarnwick::Spades {

namespace {

// The name the player chose, none while there is none.
std::optional<std::string> PlayerName() {
    auto profile = GameSystems::TryGet<Actions::IPlayerProfileName>();
    if (!profile) return std::nullopt;
    std::optional<std::string> name = profile->PlayerName();
    // An empty name counts as no name, so callers have just one case to test.
    if (name && name->empty()) return std::nullopt;
    return name;
}

}  // namespace

void ActionBar_LeaguesButton::Awake() {
    // Fetched before the lock is observed, because ApplyRoundLock reads it through
    // UpdateWinStreakWidget.
    _offlineLeague = GameSystems::TryGet<IOfflineLeague>();
    ActionBarButtonSupport::ObserveRoundLock(*this, [this](bool locked) { ApplyRoundLock(locked); });
}

// Paired with OnDisable, so clicks are heard only while the component is enabled and enabling it
// again does not leave two subscriptions.
void ActionBar_LeaguesButton::OnEnable() {
    if (Runtime::Button* button = leaguesButton.Get())
        _clickSubscription = button->OnClick().Subscribe([this] { OnLeaguesClicked(); });
}

void ActionBar_LeaguesButton::OnDisable() { _clickSubscription.Unsubscribe(); }

Runtime::Task<> ActionBar_LeaguesButton::Start() {
    NotificationManager::AddObserver("OfflineLeagueWinStreakUpdated", *this,
                                     [this](const NotificationPtr& notification) { OnWinStreakUpdated(notification); });
    // The observer reports only later changes, so the badge's first state is set here.
    UpdateWinStreakWidget();
    // An active league keeps the feature open even when the unlock condition is not met.
    ActionBarButtonSupport::FollowFeatureLock(*this, [this] { return AreLeaguesActive() || AreLeaguesUnlocked(); });
    co_return;
}

void ActionBar_LeaguesButton::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    _tooltipClosed.Unsubscribe();
}

bool ActionBar_LeaguesButton::IsOpen() const { return ActionBarButtonSupport::IsWindowOpen(WindowName); }

bool ActionBar_LeaguesButton::AreLeaguesUnlocked() const {
    return ActionBarButtonSupport::IsConditionMet(UnlockedCondition);
}

bool ActionBar_LeaguesButton::AreLeaguesActive() const { return _offlineLeague && _offlineLeague->IsActive(); }

void ActionBar_LeaguesButton::OnLeaguesClicked() {
    if (isAnimating) return;
    RunClick().Forget();
}

Runtime::Task<> ActionBar_LeaguesButton::RunClick() {
    if (AreLeaguesActive()) {
        auto toggled = HandleLeagueWindowOpen();
        co_await toggled;
    } else if (AreLeaguesUnlocked()) {
        HandleSetName();
    } else {
        ShowUnlockTooltip();
    }
}

Runtime::Task<> ActionBar_LeaguesButton::HandleLeagueWindowOpen() {
    if (IsOpen()) {
        isAnimating = true;
        auto closing = ActionBarButtonSupport::CloseCurrentWindow(Runtime::BoundTo{*this});
        co_await closing;
        isAnimating = false;
        co_return;
    }
    auto showing = HandlePopupDisplay();
    co_await showing;
}

Runtime::Task<> ActionBar_LeaguesButton::HandlePopupDisplay() {
    // An active league without a player name leads to the username popup instead of the window.
    if (!PlayerName()) {
        HandleSetName();
        co_return;
    }
    isAnimating = true;
    auto shown = ShowLeaguesPopup();
    co_await shown;
    isAnimating = false;
}

Runtime::Task<> ActionBar_LeaguesButton::ShowLeaguesPopup() {
    auto shown = ActionBarButtonSupport::ShowPopup(Runtime::BoundTo{*this}, PopupType::Window, WindowName);
    co_await shown;
}

void ActionBar_LeaguesButton::HandleSetName() { RunSetName().Forget(); }

Runtime::Task<> ActionBar_LeaguesButton::RunSetName() {
    // The shared wait ends the same way for a username popup that never showed (no template yet) as for
    // one the player closed: only one the player saw may start the league.
    ContextPtr context = MakeContext();
    // The flag is shared because the observer's lambda keeps its own pointer to it, independent of
    // this coroutine's frame.
    auto opened = std::make_shared<bool>(false);
    // Has to be in place before the popup is requested, or its opening could be missed. Comparing
    // the context filters out other popups.
    NotificationManager::AddObserver("PopupOpened", *this, [context, opened](const NotificationPtr& notification) {
        if (notification->data == context) *opened = true;
    });
    auto closed = ActionBarButtonSupport::ShowPopupAndWaitForClose(Runtime::BoundTo{*this}, PopupType::StandardPopup,
                                                                   UsernamePopupName, context);
    co_await closed;
    // Removes just this notification; the win-streak observer of the same component has to stay.
    NotificationManager::RemoveObserver(this, "PopupOpened");
    if (*opened) OnUsernameClosed();
}

void ActionBar_LeaguesButton::OnUsernameClosed() {
    std::optional<std::string> name = PlayerName();
    // The popup may close without a name having been chosen; no league starts then.
    if (!name || !_offlineLeague) return;
    std::string avatar;
    // Without an avatar manager or a current avatar the league starts with an empty avatar name.
    if (auto avatars = GameSystems::TryGet<IAvatarManager>())
        if (auto current = avatars->GetAvatar(IAvatarManager::AvatarType::Player)) avatar = current->name;
    _offlineLeague->StartLeague(*name, avatar);
    // Comes after StartLeague so that the points go to the league just started.
    _offlineLeague->AddPlayerScore(ActionBarButtonSupport::RemoteInt("offlineLeague.playerRoundOverPoints", 10));
    HandleLeagueWindowOpen().Forget();
}

void ActionBar_LeaguesButton::ShowUnlockTooltip() {
    const std::int32_t roundsLeft =
        ActionBarButtonSupport::LeftToUnlock(ActionBarButtonSupport::RemoteThreshold("offlineLeague.roundUnlocked", 7),
                                             ActionBarButtonSupport::Statistic("lifetimeRoundCount"));
    const bool byLevel = ActionBarButtonSupport::RemoteBool("offlineLeague.useLevelUnlock", false);
    // With one round left the singular text is used. Under level unlocking the tooltip shows the
    // level to reach, by default 6, rather than a count of rounds.
    const LocalizedString& text =
        byLevel ? levelsToUnlockLocKey : (roundsLeft == 1 ? roundsToUnlockLocKeySingular : roundsToUnlockLocKey);
    const std::int32_t number =
        byLevel ? ActionBarButtonSupport::RemoteThreshold("offlineLeague.levelUnlocked", 6) : roundsLeft;
    ActionBarButtonSupport::ToggleUnlockTooltip(currentTooltip, _tooltipClosed, text, &GetTransform(), number,
                                                showDuration);
}

void ActionBar_LeaguesButton::CloseTooltip() { ActionBarButtonSupport::CloseTooltip(currentTooltip, _tooltipClosed); }

void ActionBar_LeaguesButton::ResetTooltip() {
    _tooltipClosed.Unsubscribe();
    currentTooltip = nullptr;
}

void ActionBar_LeaguesButton::ApplyRoundLock(bool locked) {
    ActionBarButtonSupport::ApplyLock(locked, leaguesIconText.Get(), leaguesButton.Get(), lockedStateColour,
                                      unlockedStateColour);
    const Runtime::Color& colour = locked ? lockedStateColour : unlockedStateColour;
    if (Runtime::Image* image = winStreakImage.Get()) image->SetColor(colour);
    if (Runtime::Text* text = winStreakText.Get()) text->SetColor(colour);
    // Locking changes only the colours; on unlocking, the badge's state and number are read
    // afresh.
    if (!locked) UpdateWinStreakWidget();
}

void ActionBar_LeaguesButton::UpdateWinStreakWidget() {
    const bool active = AreLeaguesActive();
    const bool widgetActive = _offlineLeague && _offlineLeague->IsStreakWidgetActiveActionBar();
    const std::int32_t multiplier = _offlineLeague ? _offlineLeague->GetCurrentMultiplier() : 0;
    auto bool_text = [](bool value) { return value ? std::string("True") : std::string("False"); };
    ActionBarButtonSupport::Log("League is Active " + bool_text(active) + " || IsStreakWidgetActiveActionBar = " +
                                bool_text(widgetActive) + " || GetCurrentMultiplier = " + std::to_string(multiplier));
    // All three must hold: a multiplier of 3 in an active league with the widget on shows "3",
    // while 0, also the value used without a league service, hides the badge.
    const bool shown = active && widgetActive && multiplier > 0;
    if (Runtime::GameObject* badge = winStreakWidget.Get()) badge->SetActive(shown);
    if (shown)
        if (Runtime::Text* text = winStreakText.Get()) text->SetText(std::to_string(multiplier));
}

void ActionBar_LeaguesButton::OnWinStreakUpdated(const NotificationPtr&) { UpdateWinStreakWidget(); }

}  // namespace Tarnwick::Spades
