#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/SpadesGameBoard.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskOwner.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupType.h"

class IDebug;

namespace Runtime {
class GameObject;
}

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick {
class IConditionSystem;
class IDailyDealService;
class IFtueService;
class IGameData;
class IObjectiveSystem;
class IOfflineLeague;
class IReplayRoundService;
class IStatistics;
}  // namespace Tarnwick

namespace Tarnwick::ThemeSystem {
class ThemeIdentifierSO;
}

namespace Tarnwick::Spades {

class ActiveGameTimeTracker;
class AiProfilesProvider;
class CardSelectController;
class IAvatarWidget;
class IDeck;
class IOnTheRailsManager;
class ITeamWidget;
class TableCardChoreographer;

// The services the table takes from the locator when it wakes.
struct TableServices {
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
    std::shared_ptr<IOnTheRailsManager> _onTheRailsManager;
    std::shared_ptr<IDailyDealService> _dailyDealService;
    std::shared_ptr<IFtueService> _ftueService;
    std::shared_ptr<IReplayRoundService> _replayRoundService;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IOfflineLeague> _offlineLeagueService;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<AiProfilesProvider> _aiProfilesProvider;
};

// What the controller's collaborators read and write of the table: references into the controller's
// own fields (whose names the rest of the game uses), so that a presenter changes the same state the
// controller's callers see. The controller owns every collaborator, so the references never outlive it.
struct TableContext {
    // The controller: its coroutines' owner and the sender of what the table posts.
    const Runtime::TaskOwner& owner;
    const void* sender;
    Runtime::CancellationToken destroyToken;
    TableServices& services;

    Runtime::Ref<TableCardChoreographer>& choreographer;
    Runtime::Ref<ITeamWidget>& blueTeamScoreWidget;
    Runtime::Ref<ITeamWidget>& redTeamScoreWidget;
    std::array<Runtime::Ref<IAvatarWidget>, 4>& avatarWidgetBySeat;
    std::vector<Runtime::Ref<Runtime::GameObject>>& playerWidgetBySeat;
    Runtime::Ref<CardSelectController>& cardSelectController;
    std::shared_ptr<const ThemeSystem::ThemeIdentifierSO>& gameOverIdentifier;
    float& bidMadeSeconds;

    std::string& gameGuid;
    std::vector<std::string>& playerNameBySeat;
    std::vector<std::string>& currentAiProfileGroup;
    std::vector<std::int32_t>& overTricksBySeat;
    std::shared_ptr<SpadesGameBoard>& currentGameBoard;
    SpadesGameBoardConfig& currentConfig;
    std::shared_ptr<IDeck>& currentDeck;
    Runtime::Ref<ActiveGameTimeTracker>& activeGameTimeTracker;
    float& gameStartTimeStamp;
    float& roundStartTimeStamp;
    float& gameStartRealTimeStamp;
    float& roundStartRealTimeStamp;
    bool& forfeitRequested;
    bool& playingDailyDeal;
    bool& bidWidgetsOutOfScreen;
    bool& avatarsOutOfScreen;
    std::int32_t& playersBid;
    bool& hasPlayerBid;
    bool& blueTeamBidAlreadyMet;
    bool& redTeamBidAlreadyMet;
    std::array<bool, 4>& nilBidBySeat;
    float& _defaultCardScale;
    std::int32_t& _roundOverScoreBuffer;
    ContextPtr& _leagueClosedData;
    std::function<void()>& beforeCheckpointCommit;
};

// The base of the controller's collaborators: the table's context under the controller's own names,
// and the small operations on the HUD that every presenter shares (the controller forwards its
// specified ones here). A collaborator's coroutines take `Bound()` so that they end with the table.
class TablePart : protected TableContext {
public:
    explicit TablePart(const TableContext& context) : TableContext(context) {}

    void SetSafeForHudButtons(bool isSafe);
    void SlideScoreBoards(bool slideIn);
    void TransitionSeatPanels(bool intoScreen);
    void ShowAvatars();
    void HideAvatars();
    void ShowBidBubble(std::int32_t seat, std::int32_t bid);
    void TurnTo(std::int32_t seat);
    void RefreshTricksAndBids();
    ITeamWidget* TeamWidget(std::int32_t team) const;

    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t playerIndex);
    // Without a popup layer (a headless tool) the popup counts as shown and closed.
    Runtime::Task<> ShowPopup(std::string popupName, ContextPtr context, std::function<void()> onClose,
                              PopupType type = PopupType::StandardPopup);
    // Shows the popup and waits until it has closed, or has failed to show (logged); cancelled with the token.
    Runtime::Task<> ShowPopupAndWait(std::string popupName, PopupType type, ContextPtr context,
                                     Runtime::CancellationToken token);
    // The win-streak replay offer, when the replay round may be offered and the team missed its bid.
    Runtime::Task<> ReplayOffer(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context);
    void DataEvent(std::string_view eventName, const ContextPtr& context);

    bool DailyDealActive() const;
    bool DailyDealCalendarActive() const;
    std::string PlayerName(std::int32_t seat) const;
    float RealTime() const;
    float ActiveTime() const;
    void Log(const std::string& text, std::string_view category = "GameController") const;
    void LogWarning(const std::string& text, std::string_view category = "GameController") const;
    void LogError(const std::string& text, std::string_view category = "GameController") const;

protected:
    Runtime::BoundTo Bound() const { return Runtime::BoundTo{owner}; }
    // A remote-configuration value, or the fallback without the service.
    bool RemoteFlag(const std::string& name, bool fallback) const;
    std::string RemoteText(const std::string& name, const std::string& fallback) const;

private:
    Runtime::Task<> ShowPopupAndWait(Runtime::BoundTo, std::string popupName, PopupType type, ContextPtr context,
                                     Runtime::CancellationToken token);
    Runtime::Task<> ShowPopup(Runtime::BoundTo, std::string popupName, ContextPtr context, std::function<void()> onClose,
                              PopupType type);
    Runtime::Task<> ReplayOffer(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);
};

}  // namespace Tarnwick::Spades
