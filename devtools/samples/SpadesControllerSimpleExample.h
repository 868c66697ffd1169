#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/board/SpadesGameBoardFrame.h"
#include "foundation/core/Context.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Runtime

class IDebug;

namespace Tarnwick {
class IGameData;
class IObjectiveSystem;
}  // namespace Tarnwick

namespace Tarnwick::Spades {
class SpadesGameBoard;
}

namespace Tarnwick::Sample {

// A wait after a game event: the event's name and seconds.
struct KeyFloatPair {
    std::string key;
    float value = 0;
};

// The example driver's saved games, by name, stored whole as JSON under "exampleSpadesSaveLoad".
class SpadesControllerSimpleExampleSaveLoad {
public:
    static constexpr const char* StoreKey = "exampleSpadesSaveLoad";

    struct SavedGame {
        Spades::SpadesGameBoardFrame savedFrame;
        std::vector<std::string> playerNames;
    };

    // Reads what is stored (an unreadable text is logged and leaves no saves); writes the three test
    // entries of the key-value store.
    void Initialize();
    // Stores the game under `saveName`, or under a name made of the seats' names and scores when it is
    // empty, replacing a save of that name; returns the name used.
    std::string Save(const Spades::SpadesGameBoardFrame& savedFrame, const std::vector<std::string>& playerNames,
                     const std::string& saveName);
    bool TryLoad(const std::string& saveName, std::optional<Spades::SpadesGameBoardFrame>& savedFrame,
                 std::vector<std::string>& playerNames) const;
    // In the order the names were first saved.
    std::vector<std::string> GetAllSavedNames() const;
    void DestroyAllSaves();

    std::vector<std::pair<std::string, SavedGame>> savedGameByName;

private:
    std::string RootJson() const;
};

// A developer scene's component that plays whole games of the rules engine with plain UI: a main text
// line, a line for objective messages, a button per seat showing its state, a row of choice buttons
// through which a person at the scene answers the board's questions, a progress bar toward the score
// target and a broken-spades marker. A seat named after a difficulty profile is a computer player,
// "Random" a random player, any other name a person at the choice buttons.
class SpadesControllerSimpleExample : public Runtime::Component, public IObjectiveProvider {
public:
    static constexpr const char* ProviderId = "SpadesControllerSimpleExample";
    static constexpr const char* EventCategory = "CoreGameEvent";
    static constexpr Runtime::Color WinnerColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // Makes a button with a text child under the parent: the scene's templates of a choice and a seat.
    using ButtonTemplate = std::function<Runtime::Button&(Runtime::GameObject& parent)>;

    // Set in the scene.
    std::int32_t scoreTarget = 500;
    std::vector<std::string> players{"spadesTeamPlayer", "easySpades", "mediumSpades", "hardSpades"};
    Runtime::Color playerColor{0, 1, 0, 1};
    Runtime::Color playerColorTurn{0, 1, 1, 1};
    std::vector<KeyFloatPair> delayByGameEvents;
    bool testExampleFTUE = false;
    bool nilBids = false;
    bool nilBidBlinds = false;
    bool bagPenalty = false;
    bool useBrokenSpades = false;
    bool teams = true;
    Runtime::Ref<Runtime::Text> outputTextBox;
    Runtime::Ref<Runtime::Text> outputTextBoxExtra;
    ButtonTemplate choiceTemplate;
    Runtime::Ref<Runtime::GameObject> choiceLayoutGroup;
    ButtonTemplate playerTemplate;
    Runtime::Ref<Runtime::GameObject> playerLayoutGroup;
    Runtime::Ref<Runtime::Image> notVeryGoodProgressBar;
    Runtime::Ref<Runtime::GameObject> brokenSpadesWidget;

    // Run time.
    SpadesControllerSimpleExampleSaveLoad saveLoad;
    std::shared_ptr<Spades::SpadesGameBoard> currentGameBoard;
    std::vector<Runtime::Ref<Runtime::Text>> playerTextBySeat;
    std::vector<Runtime::Ref<Runtime::Image>> playerImageBySeat;
    std::vector<std::vector<Spades::Card>> cardsBySeat;
    std::vector<Context> playerStateBySeat;
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<IDebug> iDebug;
    std::shared_ptr<IObjectiveSystem> objectiveSystem;
    std::vector<std::pair<std::string, std::function<void()>>> choicesToAdd;

    // The board's handler operation (the driver hands the board a forwarder to it).
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken cancellationToken);

    // The questions to a person, asked by SimpleExamplePlayer.
    Runtime::Task<std::int32_t> FetchBidChoice(std::vector<Spades::Card> hand, std::int32_t minimum, std::int32_t maximum,
                                               std::int32_t seat);
    Runtime::Task<Spades::Card> FetchPlayCardChoice(std::vector<Spades::Card> hand, std::vector<Spades::Card> trick,
                                                    std::int32_t bidCommitment, std::int32_t tricksWon, std::int32_t seat);
    Runtime::Task<bool> FetchBlindRoundChoice(std::int32_t seat);

    void UpdatePlayerButton(std::int32_t seat);
    // The seat's button in `playerColorTurn`, the others in `playerColor`; -1 for none.
    void HighlightPlayer(std::int32_t seat);

    // IObjectiveProvider.
    std::string_view id() const override { return ProviderId; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance, ContextPtr context) override;
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>& instance, std::int32_t previousValue,
                           const ContextPtr& context) override;
    void RegisterAllObjectives(IObjectiveSystem& system, IGameData& data);

    // The inspector's commands.
    void PopulateDefaultDelays();
    void SaveCurrentGame();
    void DeleteSavedGames();

    void PresentGameChoices();
    void QueueChoice(std::string label, std::function<void()> action);
    void ClearChoices();
    void ClearPlayerButtons();
    // Starts a game (from a saved frame when given); runs until the board ends.
    Runtime::Task<> StartNewGame(std::optional<Spades::SpadesGameBoardFrame> savedFrame);

    // Whether the background data load has ended (false while it runs or after it failed).
    bool IsLoaded() const { return _loaded; }
    // The seats' players of the current game.
    const std::vector<std::shared_ptr<Spades::ISpadesPlayer>>& SeatPlayers() const { return _seatPlayers; }
    // Games whose board has returned (or failed) since the scene started.
    int GamesEnded() const { return _gamesEnded; }

protected:
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    class EventForwarder;

    Runtime::Task<> LoadData();
    void AddChoice(const std::string& label, std::function<void()> action);
    void StartGame(std::optional<Spades::SpadesGameBoardFrame> savedFrame);
    Runtime::Task<> ConfiguredWaitTask(const std::string& eventName);
    void SetMainLine(const std::string& text);
    void RaiseProgress(std::int32_t score);
    std::string SeatName(std::int32_t seat) const;
    std::string PlayerName(const Context& context) const;
    float ConfiguredWait(const std::string& eventName) const;
    bool IsPerson(std::int32_t seat) const;
    Runtime::Task<> DrawForDealer(ContextPtr eventContext);
    // Waits until `answered` holds, checking once per frame.
    Runtime::Task<> WaitForAnswer(std::function<bool()> answered);

    std::vector<std::shared_ptr<Spades::ISpadesPlayer>> _seatPlayers;
    std::shared_ptr<void> _analyticEvents;
    int _gamesEnded = 0;
    bool _loaded = false;
};

}  // namespace Tarnwick::Sample
