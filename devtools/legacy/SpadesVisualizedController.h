#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/legacy/CardFanController.h"
#include "devtools/legacy/SeatWidgets.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/decks/Deck.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "engine/savedgames/SavedGame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/Notification.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/cards/CardController.h"
#include "table/controller/BoardEventTable.h"
#include "table/model/ActiveGameTimeTracker.h"

class IDebug;

namespace Tarnwick::Spades {

// The older, self-contained table driver: plays whole games of the rules board on a simple table with
// one human seat and three computer seats, plain card rows, seat widgets and a results panel, and keeps
// the game in progress under its own save name. Each board event is presented before the board goes on.
class SpadesVisualizedController : public Runtime::Component {
public:
    static constexpr const char* RealHumanName = "Real Human";
    static constexpr const char* GameSpeedNotification = "SetSpadesGameSpeed";
    static constexpr const char* ForfeitNotification = "RequestForfeit";
    // A speed at or below 0 would stop (or reverse) every timing: speeds are held at least this high.
    static constexpr float MinimumGameSpeed = 0.05f;

    std::int32_t tempFakeDifficulty = 6;
    bool tempFakeTeamsEnabled = true;
    // Game Settings
    std::int32_t scoreTarget = 500;
    bool nilBids = false;
    bool nilBidBlinds = false;
    bool bagPenalty = false;
    bool useBrokenSpades = false;
    // Presentation Setup
    std::vector<Runtime::Ref<CardFanController>> handControllerBySeat;
    std::vector<Runtime::Ref<SpadesPlayerGameWidget>> playerWidgetBySeat;
    std::vector<Runtime::Ref<CardFanController>> tricksWonControllerBySeat;
    Runtime::Ref<CardFanController> trickCardController;
    Runtime::Ref<CardFanController> deckCardController;
    Runtime::Ref<Runtime::GameObject> visualCardsHolder;
    std::shared_ptr<const Runtime::Sprite> cardBackSprite;
    // Related to Quick-Job Hacks
    Runtime::Ref<Runtime::GameObject> bidLayoutGroup;
    Runtime::Ref<Runtime::GameObject> bidChoiceWidget;
    Runtime::Ref<SpadesResultsPopup> resultsWidget;
    // Animation Timings (seconds)
    float drawForDealerSeconds = 0.2f;
    float cardDealtSeconds = 0.1f;
    float bidMadeSeconds = 1.2f;
    float cardPlayedSeconds = 0.66f;
    float trickWonSeconds = 1.2f;
    float scoredSeconds = 1.2f;
    // Variables for Viewing
    std::string gameGuid;
    std::vector<std::string> playerNameBySeat;
    std::shared_ptr<SpadesGameBoard> currentGameBoard;
    std::map<std::string, Runtime::Ref<CardController>> cardControllerByName;
    float timingMultiplier = 1;
    Runtime::Ref<ActiveGameTimeTracker> activeGameTimeTracker;
    SpadesGameBoardConfig currentConfig;
    bool forfeitRequested = false;
    SpadesGameEndStatsTracker gameEndStatsTracker;
    // The process's one saved-game store: a second store over the same stored map would write back a
    // copy that misses the table's later saves.
    std::shared_ptr<SpadesVisualizedSaveLoad> saveLoad = SpadesVisualizedSaveLoad::Shared();
    std::shared_ptr<Deck> currentDeck;
    std::shared_ptr<IDebug> iDebug;
    std::map<std::int32_t, std::string> lazyDifficultyMap = {{1, "easySpades"},       {2, "mediumSpades"},
                                                             {3, "mediumSpadesPlus"}, {4, "hardSpades"},
                                                             {5, "hardSpadesPlus"},   {6, "expertlikeSpades"}};

    // The shipped profile table names its difficulties otherwise: a name of the map above that the table
    // lacks plays the shipped profile of about that strength.
    std::map<std::string, std::string, std::less<>> shippedProfileByName = {
        {"easySpades", "easyAi"},       {"mediumSpades", "casualAi"},   {"mediumSpadesPlus", "casualAi"},
        {"hardSpades", "newAwesomeAi"}, {"hardSpadesPlus", "expertAi"}, {"expertlikeSpades", "expertAi"}};
    // The profile a seat of that name plays, or null when neither the table nor the map above knows it.
    std::shared_ptr<const DataAIProfile> ResolveProfile(const std::string& profileName) const;

    static constexpr const char* saveGameKey = "deprecated visualization save game key";

    using Players = std::vector<std::shared_ptr<ISpadesPlayer>>;

    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken);
    void StartGame(bool newGame, Players players);
    Runtime::Task<> PrepareVisualCards(std::shared_ptr<IDeck> deck);
    CardController* GetCardController(const Card& card) const;
    SpadesGameBoardConfig CreateConfig() const;
    Players GetPlayers(std::int32_t numPlayers);
    Players GetPlayers(const SavedGame& savedGame);
    void PreparePlayerWidgets(const Players& players, const SpadesGameBoardFrame* savedGameFrame);
    void SetPlayerWidget(const ISpadesPlayer& player, const SpadesGameBoardPlayerFrame& playerSavedFrame);
    Runtime::Rect ToRect(const CardFanController& cardController) const;
    void MoveCard(CardFanController& origin, CardFanController& destination, CardController& cardController,
                  float duration, std::function<void(CardController&)> completionHandler = {});
    void MoveAllCards(CardFanController& origin, CardFanController& destination, float duration, bool flipMove);
    void OnSetSpadesGameSpeed(const NotificationPtr& notification);
    void OnRequestForfeit(const NotificationPtr& notification);
    void SaveForRecovery();

    // True once the start-up stages have run and the first game has been started.
    bool HasStarted() const { return _started; }
    // The number of games started so far (the first included).
    int GamesStarted() const { return _gamesStarted; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    Runtime::Task<> RunGame(bool newGame, Players players);
    void InjectEngineContext(Context& context) const;
    std::shared_ptr<ISpadesPlayer> MakeComputerPlayer(const std::string& profileName, std::int32_t seat,
                                                      std::int32_t team);
    CardFanController* HandOf(std::int32_t seat) const;
    CardFanController* WonPileOf(std::int32_t seat) const;
    SpadesPlayerGameWidget* WidgetOf(std::int32_t seat) const;
    // A wait of `seconds` in whole milliseconds of scaled game time.
    static Runtime::Task<> WaitSeconds(float seconds);

    // An event's seat with its card's view and that seat's hand row.
    struct SeatCard {
        std::shared_ptr<ISpadesPlayer> player;
        CardController* view = nullptr;
        CardFanController* hand = nullptr;
    };
    // None when the event names no seat or card, or the table has no view or hand row for them.
    std::optional<SeatCard> ReadSeatCard(const Context& context) const;

    Runtime::Task<> DrawForDealer(ContextPtr context);
    Runtime::Task<> DrawForDealerWinner(ContextPtr context);
    Runtime::Task<> CardDealt(ContextPtr context);
    Runtime::Task<> BidMade(ContextPtr context);
    Runtime::Task<> CardPlayed(ContextPtr context);
    Runtime::Task<> TrickWon(ContextPtr context);
    Runtime::Task<> Scored(ContextPtr context);
    Runtime::Task<> RoundOver(ContextPtr context);
    void SpadesGameResults(const ContextPtr& context);
    void BuildEventTable();

    std::shared_ptr<ISpadesGameEventHandler> _eventForwarder;
    BoardEventTable _events;
    Runtime::CancellationTokenSource _lifetime;
    bool _started = false;
    int _gamesStarted = 0;
    bool _gameOver = false;
};

}  // namespace Tarnwick::Spades
