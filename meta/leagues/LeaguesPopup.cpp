/*
 * Runs the leagues window while it is open: it places the streak flame, decides whether a rank
 * move is played, and handles closing and the tutorial. ShowImpl drives the opening; the flame and
 * the rank move each drop out on their own when their data is absent, so the window still opens.
 * The rank move takes its old rank and row count from the stored snapshot and its new rank from
 * the live league, then waits in a coroutine before the leaderboard view moves the row. The league
 * read in Awake is shared by both steps and may be null, so each tests it first.
 */
#include "meta/leagues/LeaguesPopup.h"

#include <chrono>
#include <exception>
#include <string>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/winstreak/WinStreakWidgetController.h"
#include "meta/league/OfflineLeagueParticipantDataHelper.h"
#include "meta/leagues/LeagueLeaderboard.h"
#include "meta/leagues/LeagueReads.h"
#include "runtime/core/Awaitables.h"
#include "table/GameController.h"

namespace Tarnwick::Spades {

void LeaguesPopup::Awake() {
    // A manager that is already wired in is kept; the lookup only fills an empty reference.
    if (!popupManager) popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    _offlineLeague = LeagueReads::League();
}

// onShow is raised last, so its listeners run after the flame is placed and after isAnim has been
// set for a rank move.
void LeaguesPopup::ShowImpl() {
    PopupBase::ShowImpl();
    CreateFlameWidget();
    TryStartRankUp();
    onShow.Invoke();
}

void LeaguesPopup::CreateFlameWidget() {
    if (!_offlineLeague || !_offlineLeague->IsActive()) return;
    if (!_offlineLeague->IsStreakWidgetActiveLadderLeaderboard()) return;
    const std::int32_t multiplier = _offlineLeague->GetCurrentMultiplier();
    // A multiplier of 0 or less means there is no streak to show, so no asset is looked up.
    if (multiplier < 1) return;
    auto assets = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto reference = assets ? assets->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, FlameWidgetId)
                            : nullptr;
    if (!reference || !instantiator) {
        LeagueReads::LogError(std::string("the leagues window has no ") + FlameWidgetId + " to show the streak with");
        return;
    }
    Runtime::GameObject* flame = instantiator->Instantiate(reference, winStreakWidgetTarget.Get()).Get();
    if (auto* widget = flame ? flame->GetComponent<WinStreakWidgetController>() : nullptr)
        widget->SetupWidget(multiplier, winStreakWidgetPreset);
}

void LeaguesPopup::TryStartRankUp() {
    const ContextPtr& context = CurrentContext();
    // Stays false when the window is opened without a context, which skips the rank move.
    bool showAnimation = false;
    try {
        if (context) context->TryGetAs(ShowAnimationKey, showAnimation);
    } catch (const std::exception& e) {
        LeagueReads::LogError(std::string("the leagues window's \"showAnimation\" does not read as a switch: ") +
                              e.what());
        // Set again because the read may have thrown after touching the variable.
        showAnimation = false;
    }
    if (!showAnimation || !_offlineLeague || !OfflineLeagueParticipantDataHelper::IsSnapshotAvailable()) return;

    const auto snapshot = OfflineLeagueParticipantDataHelper::GetLastSeenParticipants();
    const auto live = _offlineLeague->GetCurrentTierParticipants();
    const std::int32_t oldRank = OfflineLeagueParticipantDataHelper::LastPlayerRank();
    // Stays 0 when no live participant is the player, and the range check below then rejects it.
    std::int32_t newRank = 0;
    for (const auto& participant : live)
        if (participant.isPlayer) newRank = participant.rank;
    // The move is played on the snapshot's rows: both ranks must be rows of it, or the live tier is
    // shown as it is.
    const auto rows = static_cast<std::int64_t>(snapshot.size());
    // With 20 rows, a move from 12 to 9 passes; 12 to 0 or 21 to 9 is logged and dropped. Ranks
    // count from 1, so the last valid one equals the row count.
    if (oldRank < 1 || oldRank > rows || newRank < 1 || newRank > rows) {
        LeagueReads::LogError("the rank move from " + std::to_string(oldRank) + " to " + std::to_string(newRank) +
                              " falls outside the " + std::to_string(rows) +
                              " rows last seen; the leaderboard shows the tier as it is");
        return;
    }
    // Raised before the wait begins and lowered again in ClosePopup.
    if (auto* controller = _leagueContainerController.Get()) controller->isAnim = true;
    // Not awaited, so opening the window is not held up by the delay; the ranks are passed by
    // value and live in the coroutine.
    StartDelayRankUpAnimation(oldRank, newRank).Forget();
}

Runtime::Task<> LeaguesPopup::StartDelayRankUpAnimation(std::int32_t oldRank, std::int32_t newRank) {
    // Delay takes whole milliseconds: 2.0 seconds becomes 2000.
    auto wait = Runtime::Delay(std::chrono::milliseconds(static_cast<int>(RankUpDelay * 1000)));
    co_await wait;
    NotificationManager::Post(this, RankUpNotification, GameController::externalContext());
    // The view is looked up only after the wait, and an empty reference skips the move.
    if (auto* view = _leagueContainerView.Get()) view->MoveToRank(oldRank, newRank);
}

void LeaguesPopup::ShowTutorial() {
    PopupManager* manager = popupManager.Get();
    // The fallback serves this call only and is not stored in popupManager.
    if (!manager) manager = PopupManager::Resolve();
    if (!manager) {
        LeagueReads::LogError(std::string(PopupId) + ": no popup manager to show " + std::string(TutorialPopupId));
        return;
    }
    manager->ShowPopup(PopupType::PriorityPopup, std::string(TutorialPopupId), nullptr, [](const ContextPtr&) {}, 1.0f)
        .Forget();
}

void LeaguesPopup::ClosePopup() {
    // Keeps a second press during closing from raising onClose twice.
    if (IsClosing()) return;
    if (auto* controller = _leagueContainerController.Get()) controller->isAnim = false;
    onClose.Invoke();
    CloseAsVoid();
}

}  // namespace Tarnwick::Spades
