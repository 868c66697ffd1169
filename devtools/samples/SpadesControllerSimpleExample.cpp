/*
 * Plays whole Spades games in a developer scene and keeps the saved ones as JSON in the key-value
 * store. Start reads the saves first and then loads the game data, because the choices queued at
 * the end of the load list those saves. Queued choices become buttons in Update; a press empties
 * the row and runs the choice's action. A game builds one player per name, then a board, and
 * awaits the board's Begin while events come back to GameEvent through a forwarder. The per-seat
 * lists share the index of `players`, so StartNewGame sizes them together before it makes a board.
 */
#include "devtools/samples/SpadesControllerSimpleExample.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/SpadesConditionLibrary.h"
#include "devtools/samples/CoreGameSystems.h"
#include "devtools/samples/ExamplePlayers.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/IGameData.h"
#include "rules/data/TriggerData.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/ObjectiveInstance.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "services/analytics/AnalyticEventsManager.h"
#include "services/analytics/PrefsAnalyticEventsStorage.h"

namespace Tarnwick::Sample {

using Spades::Card;
using Spades::ISpadesPlayer;
using Spades::SpadesGameBoard;
using Spades::SpadesGameBoardConfig;
using Spades::SpadesGameBoardFrame;

namespace {

// Fills "{0}", "{1}" and so on with the values in turn. A later pass also searches text put in by
// an earlier one, so a first value of "{1}" is itself replaced by the second.
std::string Format(std::string pattern, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text; a value that holds its own placeholder
        // would otherwise be replaced without end.
        for (auto at = pattern.find(placeholder); at != std::string::npos; at = pattern.find(placeholder, at + values[i].size()))
            pattern.replace(at, placeholder.size(), values[i]);
    }
    return pattern;
}

// The seat of the context's "player", or -1.
std::int32_t SeatOf(const Context& context) {
    std::shared_ptr<ISpadesPlayer> player;
    // A missing player and a null one both give -1, so the call below has an object to ask.
    if (!context.TryGetAs("player", player) || !player) return -1;
    return player->seat();
}

}  // namespace

// The board keeps its handler by shared pointer; the driver is a component of the scene, which the
// board must not keep alive. A question asked after the scene has gone fails.
class SpadesControllerSimpleExample::EventForwarder final : public Spades::ISpadesGameEventHandler {
public:
    explicit EventForwarder(SpadesControllerSimpleExample& driver) : _driver(driver) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext,
                              Runtime::CancellationToken cancellationToken) override {
        // Tested at each event, since the scene may go between two of them. This function is no
        // coroutine, so the exception leaves the call itself and not a task.
        if (!_driver) throw std::logic_error("The example driver is gone");
        return _driver->GameEvent(std::move(eventName), std::move(eventContext), std::move(cancellationToken));
    }

private:
    Runtime::Ref<SpadesControllerSimpleExample> _driver;
};

// --- Saved games -----------------------------------------------------------------------------------

void SpadesControllerSimpleExampleSaveLoad::Initialize() {
    auto& store = Runtime::KeyValueStore::Shared();
    // Entries are appended below without a look for equal names, so a second call on a filled list
    // would double the saves.
    savedGameByName.clear();
    if (store.HasKey(StoreKey)) {
        const std::string text = store.GetString(StoreKey);
        try {
            // The ordered variant keeps the keys as they stand in the text, which carries the
            // order of first saving over a restart; plain nlohmann::json would sort them by name.
            const auto root = nlohmann::ordered_json::parse(text);
            // A text that parses but has another shape leaves the list empty and logs no error.
            if (root.is_object() && root.contains("savedGameByName") && root["savedGameByName"].is_object()) {
                for (const auto& [name, saved] : root["savedGameByName"].items()) {
                    SavedGame game;
                    // The parsed frame is dumped to text again because FromJson takes text. `at`
                    // throws when "savedFrame" is missing, which ends the reading of the whole
                    // list.
                    game.savedFrame = JsonExtensions::FromJson<SpadesGameBoardFrame>(saved.at("savedFrame").dump());
                    // The names are optional: a save without them is kept with an empty list.
                    if (saved.contains("playerNames"))
                        for (const auto& player : saved["playerNames"]) game.playerNames.push_back(player.get<std::string>());
                    savedGameByName.emplace_back(name, std::move(game));
                }
            }
        } catch (const std::exception& e) {
            // Games read before the bad entry are dropped too, so the list is either the whole
            // stored text or empty.
            savedGameByName.clear();
            Runtime::PlatformLog::Error(std::string("The example driver's saved games could not be read: ") + e.what());
        }
        // Reached after a failed read as well, so the log then holds the error and the text that
        // caused it.
        Runtime::PlatformLog::Info("Simple Example Loaded something!\n" + text);
    }
    store.SetString("testPrefsString", "Test success!");
    store.SetInt("testPrefsInt", 1337);
    store.SetFloat("testPrefsFloat", 3.14f);
}

namespace {

nlohmann::ordered_json SavedGameJson(const SpadesControllerSimpleExampleSaveLoad::SavedGame& game) {
    nlohmann::ordered_json json;
    // ToJson gives text; parsing it nests the frame as an object instead of one long quoted
    // string. Initialize undoes this with its dump.
    json["savedFrame"] = nlohmann::ordered_json::parse(JsonExtensions::ToJson(game.savedFrame));
    json["playerNames"] = game.playerNames;
    return json;
}

}  // namespace

std::string SpadesControllerSimpleExampleSaveLoad::RootJson() const {
    nlohmann::ordered_json root;
    // Set before the loop so that a list without saves gives {"savedGameByName":{}}; an untouched
    // root would be written as null.
    root["savedGameByName"] = nlohmann::ordered_json::object();
    for (const auto& [name, game] : savedGameByName) root["savedGameByName"][name] = SavedGameJson(game);
    return root.dump();
}

// One key holds the whole list, so each save writes all games again and not just the new one.
std::string SpadesControllerSimpleExampleSaveLoad::Save(const SpadesGameBoardFrame& savedFrame,
                                                        const std::vector<std::string>& playerNames,
                                                        const std::string& saveName) {
    std::string name = saveName;
    if (name.empty()) {
        // Two seats A and B with scores 120 and 85 give "A:120\nB:85". Saving again with the same
        // names and scores makes the same name and so replaces the earlier game.
        for (std::size_t seat = 0; seat < playerNames.size(); ++seat) {
            if (seat > 0) name += "\n";
            // Names and frames are separate lists; a name without a frame counts as score 0
            // instead of reading past the end.
            const std::int32_t score = seat < savedFrame.playerFrames.size() ? savedFrame.playerFrames[seat].score : 0;
            name += playerNames[seat] + ":" + std::to_string(score);
        }
    }
    SavedGame game{savedFrame, playerNames};
    const auto same = std::find_if(savedGameByName.begin(), savedGameByName.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    // A replaced game keeps its place in the list, and with it the place of its load button.
    if (same != savedGameByName.end())
        same->second = game;
    else
        savedGameByName.emplace_back(name, game);
    PrefsManager::Save(StoreKey, RootJson());
    Runtime::PlatformLog::Info("Simple Example Saved something!\n" + SavedGameJson(game).dump());
    return name;
}

// Sets both outputs on either way out: a miss empties them, so nothing of an earlier load is left
// in the caller's variables.
bool SpadesControllerSimpleExampleSaveLoad::TryLoad(const std::string& saveName,
                                                    std::optional<SpadesGameBoardFrame>& savedFrame,
                                                    std::vector<std::string>& playerNames) const {
    const auto found = std::find_if(savedGameByName.begin(), savedGameByName.end(),
                                    [&](const auto& entry) { return entry.first == saveName; });
    if (found == savedGameByName.end()) {
        savedFrame.reset();
        playerNames.clear();
        return false;
    }
    savedFrame = found->second.savedFrame;
    playerNames = found->second.playerNames;
    return true;
}

std::vector<std::string> SpadesControllerSimpleExampleSaveLoad::GetAllSavedNames() const {
    std::vector<std::string> names;
    for (const auto& entry : savedGameByName) names.push_back(entry.first);
    return names;
}

void SpadesControllerSimpleExampleSaveLoad::DestroyAllSaves() {
    // The list in memory has to go together with the stored key, since the next Save writes the
    // whole list and would bring the old games back.
    savedGameByName.clear();
    // A save queued this frame would otherwise write the key back at the end of it.
    PrefsManager::InternalSave();
    Runtime::KeyValueStore::Shared().DeleteKey(StoreKey);
}

// --- Start and choices ------------------------------------------------------------------------------

Runtime::Task<> SpadesControllerSimpleExample::Start() {
    // The scene's references may be unset; each is tested before use, here and in the methods
    // below, and the driver then runs without that part of the display.
    if (notVeryGoodProgressBar) notVeryGoodProgressBar->SetFillAmount(0);
    if (outputTextBoxExtra) outputTextBoxExtra->SetText("");
    if (brokenSpadesWidget) brokenSpadesWidget->SetActive(false);
    // Has to come before the load, which ends by queuing a load button for each saved name.
    saveLoad.Initialize();
    auto load = LoadData();
    co_await load;
}

// Ends in one of two states: loaded with the first choices queued, or failed with the error
// logged, `_loaded` still false and no choices from here.
Runtime::Task<> SpadesControllerSimpleExample::LoadData() {
    try {
        // The sample's own services: when the launch's container is installed (the scene was opened
        // from the running game) the driver builds its composition root over it.
        if (!std::dynamic_pointer_cast<CoreGameSystems>(GameSystems::Container())) {
            auto load = CoreGameSystems::LoadAndInstall(nullptr);
            co_await load;
        }
        // Fetched after the container is in place. StartNewGame uses both pointers, so a game
        // needs this step behind it.
        iDebug = GameSystems::Get<IDebug>();
        gameData = GameSystems::Get<IGameData>();
        std::string text = "Available AI Names:";
        for (const auto& profile : gameData->GetAllOfType<DataAIProfile>()) text += " " + profile->name;
        iDebug->Log("Spades AI Profile Data finished loading! " + text);
        auto analytics = std::make_shared<AnalyticEventsManager>(gameData, GameSystems::Get<IObjectiveSystem>(),
                                                                  GameSystems::Get<IValueFetcher>(), iDebug,
                                                                  std::make_shared<PrefsAnalyticEventsStorage>());
        // Kept for its lifetime: a shared_ptr<void> still runs the deleter of the real type, so
        // the manager lives until the driver lets go of it.
        _analyticEvents = analytics;
        auto history = analytics->LoadFromStorage();
        co_await history;
        SetMainLine(text);
        // Set when nothing is left to await, so by the time the first choices are queued IsLoaded
        // already answers true.
        _loaded = true;
        PresentGameChoices();
    } catch (const std::exception& e) {
        // Goes to the platform log because the failure may have come before `iDebug` was fetched.
        Runtime::PlatformLog::Error(std::string("The example driver could not load its data: ") + e.what());
    }
}

// With the container gone, a driver started later fails the cast in LoadData and loads the
// sample's services anew.
void SpadesControllerSimpleExample::OnDestroy() { GameSystems::SetContainer(nullptr); }

void SpadesControllerSimpleExample::Update() {
    // Taken out before the loop, so a choice queued while the buttons are made waits for the next
    // frame instead of changing the list being walked.
    auto queued = std::move(choicesToAdd);
    choicesToAdd.clear();
    for (auto& [label, action] : queued) AddChoice(label, std::move(action));
}

void SpadesControllerSimpleExample::PresentGameChoices() {
    // GameEvent calls this from inside a running game, when the results arrive. Letting go here
    // does not destroy the board, for the game's coroutine holds its own pointer; it does make
    // SaveCurrentGame do nothing from now on.
    currentGameBoard.reset();
    if (brokenSpadesWidget) brokenSpadesWidget->SetActive(false);
    QueueChoice("Start New Game", [this] { StartGame(std::nullopt); });
    for (const std::string& name : saveLoad.GetAllSavedNames()) {
        // The name is captured by copy because the list it comes from ends with this loop.
        QueueChoice("Load\n" + name, [this, name] {
            std::optional<SpadesGameBoardFrame> frame;
            std::vector<std::string> names;
            // The save is looked up at the press, not when the button is queued, so a name deleted
            // in between starts no game.
            if (!saveLoad.TryLoad(name, frame, names) || !frame) return;
            // Must come before StartGame, which takes the number of seats and their kinds from
            // `players`. The names stay set, so a new game started later uses them too.
            players = names;
            StartGame(std::move(frame));
        });
    }
}

void SpadesControllerSimpleExample::QueueChoice(std::string label, std::function<void()> action) {
    choicesToAdd.emplace_back(std::move(label), std::move(action));
}

void SpadesControllerSimpleExample::AddChoice(const std::string& label, std::function<void()> action) {
    // Without a template or a row the choice is dropped in silence, and its action never runs.
    if (!choiceTemplate || !choiceLayoutGroup) return;
    Runtime::Button& button = choiceTemplate(*choiceLayoutGroup);
    auto* text = button.GetGameObject().GetComponentInChildren<Runtime::Text>(true);
    if (!text) {
        if (iDebug)
            iDebug->LogError("Tried to add a choice of " + label +
                             " but couldn't! The Choice Template was missing a Text component");
        return;
    }
    text->SetText(label);
    // The subscription ends with the button, through the button's own destroy token.
    button.OnClick().Subscribe(button.DestroyCancellationToken(),
                               [self = Runtime::Ref<SpadesControllerSimpleExample>(this), action = std::move(action)] {
                                   // The actions queued by PresentGameChoices hold a plain `this`,
                                   // so the driver is tested before one is run.
                                   if (!self) return;
                                   // The whole row goes before the action runs, so a question
                                   // takes one answer and choices the action queues are not swept
                                   // away with the old ones.
                                   self->ClearChoices();
                                   action();
                               });
}

namespace {

void DestroyChildren(Runtime::GameObject* parent) {
    if (!parent) return;
    // Walks from the last child to the first: if a child leaves the list when destroyed, the
    // indexes still to come do not shift.
    for (std::size_t i = parent->ChildCount(); i > 0; --i)
        if (auto* child = parent->GetChild(i - 1)) Runtime::Destroy(*child);
}

}  // namespace

void SpadesControllerSimpleExample::ClearChoices() { DestroyChildren(choiceLayoutGroup.Get()); }
void SpadesControllerSimpleExample::ClearPlayerButtons() { DestroyChildren(playerLayoutGroup.Get()); }

// --- Games -------------------------------------------------------------------------------------------

void SpadesControllerSimpleExample::StartGame(std::optional<SpadesGameBoardFrame> savedFrame) {
    // Nobody awaits the game, so StartNewGame has to report its own exceptions; it catches and
    // logs them.
    StartNewGame(std::move(savedFrame)).Forget();
}

// Sets up the seats, picks a board and stays suspended in the board's Begin for the length of the
// game.
Runtime::Task<> SpadesControllerSimpleExample::StartNewGame(std::optional<SpadesGameBoardFrame> savedFrame) {
    // Kept by this game's coroutine until its board has returned, whatever the driver forgets meanwhile.
    std::shared_ptr<SpadesGameBoard> board;
    try {
        ClearPlayerButtons();
        const std::size_t n = players.size();
        // `assign` replaces the old contents, so no player, button or state of the last game
        // remains. The five lists get the same size here, and later bounds tests on one of them
        // stand for the others.
        _seatPlayers.assign(n, nullptr);
        playerTextBySeat.assign(n, nullptr);
        playerImageBySeat.assign(n, nullptr);
        playerStateBySeat.assign(n, Context());
        cardsBySeat.assign(n, {});
        if (notVeryGoodProgressBar) notVeryGoodProgressBar->SetFillAmount(0);
        // The saved target is taken before the seats are restored, because RaiseProgress divides
        // each score by it. It stays set for later games.
        if (savedFrame) scoreTarget = savedFrame->config.ScoreTarget();

        // One fetcher serves the conditions, the objectives and the computer players of this game.
        auto fetcher = std::make_shared<Spades::ContextValueFetcher>(iDebug);
        auto library = std::make_shared<Conditions::SpadesConditionLibrary>(iDebug, fetcher);
        auto conditions = std::make_shared<ConditionSystem>(gameData, iDebug, library, fetcher);
        // Made anew with its own storage for each game, so GameEvent reports to the objectives of
        // the current game.
        objectiveSystem = std::make_shared<ObjectiveSystem>(gameData, conditions, iDebug, fetcher,
                                                            std::make_shared<EngineObjectiveStorage>());
        auto objectives = objectiveSystem->LoadFromStorage();
        co_await objectives;

        for (std::size_t s = 0; s < n; ++s) {
            const auto seat = static_cast<std::int32_t>(s);
            // With teams on, seats 0 and 2 form team 0 and seats 1 and 3 form team 1; otherwise
            // each seat is a team of its own.
            const std::int32_t team = teams ? seat % 2 : seat;
            const std::string& name = players[s];
            std::shared_ptr<const DataAIProfile> profile;
            // Profiles are asked first, so a profile called "Random" would win over the random
            // player below.
            if (gameData->TryGetData<DataAIProfile>(name, profile)) {
                _seatPlayers[s] = std::make_shared<Spades::SpadesDataDrivenPlayer>(
                    profile, seat, team, std::make_unique<Spades::DataDrivenProcessor>(fetcher, conditions),
                    std::make_shared<Runtime::Random>());
            } else if (name == "Random") {
                _seatPlayers[s] = std::make_shared<RandomPlayer>(std::make_shared<Runtime::Random>(), seat, team);
            } else {
                // A misspelt profile name ends up here too, and the game then waits at the choice
                // buttons for that seat; the log line tells why.
                iDebug->Log("Player [" + name + "] is not an available AI profile, assuming it's a human!");
                _seatPlayers[s] = std::make_shared<SimpleExamplePlayer>(*this, seat, team);
            }
            // Without a template the seat's text and image stay null, which the display code tests
            // for.
            if (playerTemplate && playerLayoutGroup) {
                Runtime::Button& button = playerTemplate(*playerLayoutGroup);
                playerTextBySeat[s] = button.GetGameObject().GetComponentInChildren<Runtime::Text>(true);
                playerImageBySeat[s] = button.GetGameObject().GetComponent<Runtime::Image>();
                if (playerImageBySeat[s]) playerImageBySeat[s]->SetColor(playerColor);
            }
            if (savedFrame) {
                // The saved names set the number of seats, and the frames may be fewer.
                if (s < savedFrame->playerFrames.size()) {
                    const auto& frame = savedFrame->playerFrames[s];
                    // The driver's own copy, from which the seat's button counts the hand; the
                    // board gets its cards from the saved frame below.
                    cardsBySeat[s] = frame.hand;
                    playerStateBySeat[s].Set("bid", frame.bid);
                    playerStateBySeat[s].Set("tricks", frame.tricksWon);
                    playerStateBySeat[s].Set("score", frame.score);
                    // The bar only rises, so after all seats it stands at the leader: 120, 250 and
                    // 90 of 500 leave it at 0.5.
                    RaiseProgress(frame.score);
                } else {
                    iDebug->LogError("The saved game has no seat " + std::to_string(s) + "; it starts empty");
                }
            }
            // Called after the restore, since the label is built from the state as it stands.
            UpdatePlayerButton(seat);
        }

        std::shared_ptr<Spades::IDeck> deck;
        // Left null when the flag is off, and passed to the board like that.
        if (testExampleFTUE) deck = std::make_shared<ExampleSpadesFTUEDeck>();
        if (savedFrame) {
            // A saved game brings its own configuration, so the scene's rule flags are not looked
            // at.
            board = std::make_shared<SpadesGameBoard>(_seatPlayers, *savedFrame, deck);
        } else if (!nilBids && !nilBidBlinds && !bagPenalty && !useBrokenSpades) {
            board = std::make_shared<SpadesGameBoard>(_seatPlayers, SpadesGameBoardConfig(scoreTarget), deck);
        } else {
            // Each flag switches its own values: bagPenalty on passes 10 and -100, off passes 0
            // and 0. The fixed -100, -200 and -1 are passed whichever flag led here.
            const SpadesGameBoardConfig config(scoreTarget, nilBids ? 100 : 0, nilBidBlinds ? 100 : 0, -100,
                                               bagPenalty ? 10 : 0, bagPenalty ? -100 : 0, useBrokenSpades, -200, -1);
            board = std::make_shared<SpadesGameBoard>(_seatPlayers, config, deck);
        }
        // Published before Begin, so that SaveCurrentGame can reach the board while the game runs.
        currentGameBoard = board;
        // The token is a default one that the driver keeps no source for; SaveCurrentGame ends a
        // game through ForceFinish instead.
        auto begin = board->Begin(std::make_shared<EventForwarder>(*this), Runtime::CancellationToken());
        ContextPtr results = co_await begin;
        iDebug->Log("A Spades Game successfully completed! Results!\n" +
                    (results ? JsonExtensions::ToJsonPretty(*results) : std::string("null")));
    } catch (const std::exception& e) {
        if (iDebug)
            iDebug->LogError(std::string("Spades Game Board Exception: ") + e.what() + "\n");
        else
            Runtime::PlatformLog::Error(std::string("Spades Game Board Exception: ") + e.what());
    }
    // Stands behind the catch, so a game that failed during setup counts as ended too.
    ++_gamesEnded;
}

// --- Inspector commands ------------------------------------------------------------------------------

void SpadesControllerSimpleExample::PopulateDefaultDelays() {
    // Replaces the whole list. The keys must match the board's event names exactly, and an event
    // without an entry gets no wait. Seconds become whole milliseconds: 0.05 for "CardDealt" is
    // 50.
    delayByGameEvents = {{"DrawForDealer", 0.4f}, {"DrawForDealerWinner", 1.3f}, {"CardDealt", 0.05f},
                         {"BidMade", 0.6f},       {"CardPlayed", 0.05f},         {"TrickWon", 0.4f},
                         {"Scored", 0.8f},        {"SpadesGameResults", 3.0f}};
}

void SpadesControllerSimpleExample::SaveCurrentGame() {
    if (!currentGameBoard) return;
    // The frame is taken before ForceFinish, while the game still stands as it was played. The
    // empty name asks for one made of names and scores.
    saveLoad.Save(currentGameBoard->GetCurrentSavedFrame(), players, "");
    currentGameBoard->ForceFinish();
    currentGameBoard.reset();
}

void SpadesControllerSimpleExample::DeleteSavedGames() {
    saveLoad.DestroyAllSaves();
    // During a game the row may hold a question the board is waiting on, so it is left alone.
    // Otherwise it is built again, without the load buttons of the deleted games.
    if (currentGameBoard) return;
    ClearChoices();
    PresentGameChoices();
}

// --- Objective provider --------------------------------------------------------------------------------

std::string SpadesControllerSimpleExample::PlayerName(const Context& context) const {
    const std::int32_t seat = context.Contains("player") ? SeatOf(context) : -1;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (seat < 0 || static_cast<std::size_t>(seat) >= players.size()) return "?";
    return players[static_cast<std::size_t>(seat)];
}

void SpadesControllerSimpleExample::ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance,
                                                      const ContextPtr& context) {
    if (outputTextBoxExtra)
        outputTextBoxExtra->SetText("Player " + (context ? PlayerName(*context) : std::string("?")) +
                                    " completed Objective [" + instance->dataName + "]! -> resetting now");
    // Back to zero even when there is no text box, so the objective can count up and complete
    // again.
    instance->value = 0;
}

Runtime::Task<> SpadesControllerSimpleExample::AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                                          ContextPtr context) {
    if (outputTextBoxExtra)
        outputTextBoxExtra->SetText("Player " + (context ? PlayerName(*context) : std::string("?")) +
                                    " completed Awaitable Objective [" + instance->dataName + "]! -> resetting now");
    instance->value = 0;
    // Nothing is awaited; the co_return makes this a coroutine, and its task is finished once the
    // text and value are set.
    co_return;
}

// With "easySpades" taking an objective "x" from 2 to 3 the line reads "Objective [x] made
// progress by easySpades! 2 -> 3".
void SpadesControllerSimpleExample::ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>& instance,
                                                      std::int32_t previousValue, const ContextPtr& context) {
    if (!outputTextBoxExtra) return;
    outputTextBoxExtra->SetText(Format("Objective [{0}] made progress by {1}! {2} -> {3}",
                                       {instance->dataName, context ? PlayerName(*context) : std::string("?"),
                                        std::to_string(previousValue), std::to_string(instance->value)}));
}

void SpadesControllerSimpleExample::RegisterAllObjectives(IObjectiveSystem& system, IGameData& data) {
    // Registers this driver as the provider under each trigger's own name, so the three callbacks
    // above receive their news.
    for (const auto& trigger : data.GetAllOfType<TriggerData>()) system.RegisterObjective(*this, *trigger, trigger->name);
}

}  // namespace Tarnwick::Sample
