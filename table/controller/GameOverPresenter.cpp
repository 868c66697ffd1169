/*
 * Closes a finished game: it clears what the game saved, takes the table's widgets off the screen,
 * plays an announcement chosen from remote settings and offers a replay. The replay answer, read
 * from the shared event context, decides between starting the round again and showing the
 * game-over popup followed by an interstitial request. The same context is passed to listeners,
 * popup and advert request, so values must be written into it before the step that reads them.
 */
#include <memory>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/replay/IReplayRoundService.h"
#include "runtime/core/Awaitables.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameController.h"
#include "table/TableIds.h"
#include "table/controller/InterstitialPlacements.h"
#include "table/controller/TablePresenters.h"
#include "table/model/UIHelper.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemeService.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

namespace Announcements = TableIds::Announcements;

Runtime::Task<> GameOverPresenter::GameOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    return GameOver(Bound(), std::move(eventContext), std::move(token));
}

Runtime::Task<> GameOverPresenter::GameOver(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token) {
    // Removed before anything is awaited, so that leaving during the announcement does not bring
    // the finished game back from its recovery save.
    GameController::saveLoad()->DeleteSave(GameController::recoverySaveGameKey);
    if (auto* helper = UIHelper::Instance()) {
        helper->SetGameContext(eventContext);
        helper->ResetGameData();
    }
    if (Runtime::KeyValueStore::HasShared()) {
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::BlueTeamTotalBags, 0);
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::RedTeamTotalBags, 0);
    }
    if (auto* tooltips = ToolTipSystem::Instance()) tooltips->DismissActiveToolTip();
    SlideScoreBoards(false);
    HideAvatars();
    const std::string display = RemoteText("gameOverAnnouncement.display", "Standard");
    const std::string loseStyle = RemoteText("gameOverAnnouncementLose.style", "Fireworks");
    TransitionSeatPanels(false);
    // Records for the other users of the table state that the seat panels have been moved away.
    avatarsOutOfScreen = true;

    std::int32_t winningTeam = 0;
    // Both parts are required, since the popup needs the winner as well as the seat scores. When
    // one is missing, the method returns before any announcement.
    const bool complete = eventContext->TryGetAs("winningTeam", winningTeam) && eventContext->Contains("scoreContextBySeat");
    if (!complete) {
        // The board reported no result to show; the player still needs a game to play.
        LogError("The game's results lack the winning team or the scores: no game-over popup; starting the next game");
        co_return;
    }
    // Shared with the popup's close callback, which may run after this coroutine's locals have
    // gone.
    auto waitingForPopup = std::make_shared<bool>(true);
    eventContext->Set("gameScoreTarget", currentConfig.ScoreTarget());
    const bool won = winningTeam == 0;
    std::string announcement;
    // With both defaults, "Standard" and "Fireworks", a win and a loss both use the theme's
    // announcement. A loss with style "GameOverText" gets that text instead, and an unknown style
    // falls back to the plain one.
    if (display == "Standard") {
        if (won || loseStyle == "Fireworks")
            announcement = ThemeGameOverAnnouncement();
        else if (loseStyle == "GameOverText")
            announcement = Announcements::GameOverText;
        else if (loseStyle == "BetterLuckNextTimeText")
            announcement = Announcements::GameOverBetterLuckNextTime;
        else
            announcement = Announcements::GameOver;
    } else if (display == "WinOnly") {
        // A loss under "WinOnly" leaves the name empty, as "Disabled" does, and an empty name
        // skips the announcement. An unrecognised display value plays the plain one.
        if (won) announcement = Announcements::GameOver;
    } else if (display != "Disabled") {
        announcement = Announcements::GameOver;
    }
    if (!announcement.empty()) {
        auto announcing = PlayAnnouncement(announcement, -1);
        co_await announcing;
    }
    auto postAnnouncement = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(sender, "PostAnnoucementGameOver", eventContext));
    // Listeners finish their work on the result before the replay is offered.
    co_await postAnnouncement;
    auto offering = ReplayOffer(eventContext, token);
    co_await offering;
    bool replay = false;
    if (eventContext->TryGetAs("replayRound", replay) && replay) {
        auto reviving = PlayAnnouncement(Announcements::WinStreakReviveAnimation, -1);
        co_await reviving;
        if (services._replayRoundService) services._replayRoundService->StartReplayRound(eventContext);
    } else {
        // League data held back until now is copied in ahead of the event and the popup that read
        // it, then cleared so it is not shown a second time.
        for (const auto& [key, value] : *_leagueClosedData) eventContext->Set(key, value);
        DataEvent("PrePopupGameOver", eventContext);
        _leagueClosedData->Clear();
        auto showing = ShowPopup(TableIds::Popups::GameOver, eventContext, [waitingForPopup] { *waitingForPopup = false; });
        co_await showing;
        // The placement is read from the context, so it has to be set before the request goes out.
        eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::OverGameOver));
        auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
        co_await interstitial;
    }
    auto waiting = Runtime::WaitUntil([waitingForPopup] { return !*waitingForPopup; }, token);
    co_await waiting;
}

// Takes the name from the current theme's slot. With no theme service, theme, identifier or slot,
// or with an empty name in the slot, the standard announcement is used, so the result can always
// be played.
std::string GameOverPresenter::ThemeGameOverAnnouncement() const {
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    auto theme = themes ? themes->CurrentTheme() : nullptr;
    if (theme && gameOverIdentifier)
        if (auto slot = theme->GetIdentifierObject<ThemeAnnouncementSO>(*gameOverIdentifier); slot && !slot->announcementName.empty())
            return slot->announcementName;
    return Announcements::GameOver;
}

}  // namespace Tarnwick::Spades
