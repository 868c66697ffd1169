#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/SpadesGameBoard.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/Context.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
}

namespace Tarnwick {
class IDailyDealPopup;
}

namespace Tarnwick::ThemeSystem {
class ThemeIdentifierSO;
}

namespace Tarnwick::Spades {

class ActiveGameTimeTracker;
class CardSelectController;
class CarouselBidPopup;
class IAvatarWidget;
class IDeck;
class ITeamWidget;
class TableCardChoreographer;

// The game controller's public fields: the scene references the game scene sets and the state of the
// game in progress, which conditions, actions, power-ups and popups read through the controller, and
// which its collaborators share (see TableContext).
struct GameTableState {
    // Scene references, set by the game scene ----------------------------------------------------------

    Runtime::Ref<TableCardChoreographer> choreographer;
    Runtime::Ref<ITeamWidget> blueTeamScoreWidget;
    Runtime::Ref<ITeamWidget> redTeamScoreWidget;
    // Seats 0 (the player), 1 (left opponent), 2 (partner), 3 (right opponent).
    std::array<Runtime::Ref<IAvatarWidget>, 4> avatarWidgetBySeat;
    Runtime::Ref<Runtime::GameObject> totalScoreWidgetParent;
    Runtime::Ref<CardSelectController> cardSelectController;
    std::vector<Runtime::Ref<Runtime::GameObject>> playerWidgetBySeat;
    Runtime::Ref<Runtime::GameObject> bidLayoutGroup;
    Runtime::Ref<CarouselBidPopup> _bidPopupController;
    std::shared_ptr<IDailyDealPopup> _dailyDealPopupController;
    // The theme slot of the game-over announcement.
    std::shared_ptr<const ThemeSystem::ThemeIdentifierSO> gameOverIdentifier;
    bool tempFakeTeamsEnabled = true;
    // Seat 0's player when set: a headless tool or test lets the computer play the local seat (the
    // player it makes should be an ISpadesLocalPlayer, so the game still counts that seat as the
    // player's). Otherwise the table's human player.
    std::function<std::shared_ptr<ISpadesPlayer>(std::int32_t seat, std::int32_t team)> localSeatPlayer;
    float bidMadeSeconds = 1.2f;

    // The game -------------------------------------------------------------------------------------------

    std::string gameGuid;
    std::vector<std::string> playerNameBySeat;
    std::vector<std::string> currentAiProfileGroup{"", "", ""};
    std::vector<std::int32_t> overTricksBySeat;
    std::shared_ptr<SpadesGameBoard> currentGameBoard;
    SpadesGameBoardConfig currentConfig;
    std::shared_ptr<IDeck> currentDeck;
    Runtime::Ref<ActiveGameTimeTracker> activeGameTimeTracker;
    float gameStartTimeStamp = 0.0f;
    float roundStartTimeStamp = 0.0f;
    float gameStartRealTimeStamp = 0.0f;
    float roundStartRealTimeStamp = 0.0f;
    bool forfeitRequested = false;
    // The board is a daily deal's own game (dealt from its deck or taken up from its save): only then do
    // the checkpoints save it under the deal's key.
    bool playingDailyDeal = false;
    bool bidWidgetsOutOfScreen = false;
    bool avatarsOutOfScreen = false;
    std::int32_t playersBid = 0;
    bool hasPlayerBid = false;
    bool blueTeamBidAlreadyMet = false;
    bool redTeamBidAlreadyMet = false;
    std::array<bool, 4> nilBidBySeat{};
    float _defaultCardScale = 1.0f;
    std::int32_t _roundOverScoreBuffer = 75;
    ContextPtr _leagueClosedData = MakeContext();

    // Called once when the game scene has loaded (the launch reports the frame rate with it).
    std::function<void()> onGameSceneLoaded;
    // Called at each checkpoint right before its commit, so that what a tool writes there lands in the
    // same commit (the crash test's ledger).
    std::function<void()> beforeCheckpointCommit;
};

}  // namespace Tarnwick::Spades
