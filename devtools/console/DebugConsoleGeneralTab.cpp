/*
 * Turns taps on the console's general page into calls on the running game, the adverts, the scene
 * service and the offline league. Services are looked up at the moment of use, first in the
 * injected container and then in the global GameSystems, so an action whose service is absent logs
 * a line or does nothing. Score actions read the two team inputs, work on GameController's current
 * board and finish by posting "DebugChangeScore". Work that has to wait runs in private tasks,
 * which the public methods start and forget. Start subscribes the page to notifications and
 * OnDestroy withdraws it; the end of a round or game switches the page off and on, so that
 * OnEnable rebuilds the played-cards line.
 */
#include "devtools/console/DebugConsoleGeneralTab.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "devtools/SampleSceneNames.h"
#include "devtools/console/DebugConsoleParse.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "engine/tracking/ICardTracker.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/scenes/SceneManagementService.h"
#include "meta/league/OfflineLeague.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "services/ads/AdManager.h"
#include "services/ads/StandInMediationSdk.h"
#include "table/GameController.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericButtonsPopup.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LaunchTargetScene = GameController::GameSceneName;

// fmt would print a bool as "true" or "false"; the log lines here use the capitalised words.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The league is registered under its interface, but the tools below work on the concrete class,
// hence the cast. Null comes back both when no league is registered and when the registered one is
// another implementation, so callers test the result before using it.
std::shared_ptr<OfflineLeague> League(const std::shared_ptr<IGameSystemsContainer>& systems) {
    std::shared_ptr<IOfflineLeague> league;
    if (systems) systems->TryGet(league);
    if (!league) league = GameSystems::TryGet<IOfflineLeague>();
    return std::dynamic_pointer_cast<OfflineLeague>(league);
}

// For each team (the player's, then the opponents') whose input holds a number `read` takes: `change`
// that team's score on the running game's board by it, log `lines[team]` with the number and the
// result, and empty the input. An input whose text is no number keeps it.
template <class Read, class Change>
void ChangeTeamScores(const std::array<Runtime::InputField*, 2>& inputs, const std::shared_ptr<IDebug>& debug,
                      const std::array<const char*, 2>& lines, Read read, Change change) {
    GameController* controller = GameController::instance();
    for (std::int32_t team = 0; team < 2; ++team) {
        Runtime::InputField* input = inputs[static_cast<std::size_t>(team)];
        if (!input) continue;
        const auto value = read(input->GetText());
        // The input is emptied only after a change has gone through. With no game running the
        // typed number therefore stays and can be used again once there is a board.
        if (!value || !controller || !controller->currentGameBoard) continue;
        const std::int32_t result = change(*controller->currentGameBoard, team, *value);
        // The format string is picked at run time, so fmt cannot check it while compiling and a
        // bad one throws here instead. Each line may use two placeholders, the typed number first
        // and the new score second: adding 50 to reach 310 logs "Successfully added 50 to the
        // Player Team for a resulting score of: 310".
        const std::string line = fmt::format(fmt::runtime(lines[static_cast<std::size_t>(team)]), *value, result);
        if (debug) debug->Log(line); else Runtime::PlatformLog::Info(line);
        input->SetText("");
    }
}

}  // namespace

// Looks in the injected container and falls back to the global registry, giving null when neither
// has the service. The body is in this source file, so only code in this file can instantiate it.
template <class T>
std::shared_ptr<T> DebugConsoleGeneralTab::Service() const {
    std::shared_ptr<T> service;
    if (_gameSystems) _gameSystems->TryGet(service);
    if (!service) service = GameSystems::TryGet<T>();
    return service;
}

void DebugConsoleGeneralTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) {
    // The base class gets its copy first; after the move below, `gameSystems` is empty.
    TabPanel::Inject(gameSystems, popup);
    _gameSystems = std::move(gameSystems);
    popupBase = Runtime::Ref<PopupBase>(popup);
}

// Not a coroutine: nothing is awaited, so the whole body runs within the call and an empty task is
// returned.
Runtime::Task<> DebugConsoleGeneralTab::Start() {
    // The end of a round or game makes the played-cards line stale. Cycling the page runs
    // OnEnable, which is the one place that line is rebuilt.
    for (const char* name : {"RoundOver", "SpadesGameResults"})
        NotificationManager::AddObserver(name, *this, [this](const NotificationPtr&) { TurnOffAndOnAgain(); });
    for (const char* name : {"OfflineLeagueStarted", "OfflineLeagueClosed", "OfflineLeaguePlayerRankUp",
                             "OfflineLeaguePlayerRankDown"})
        NotificationManager::AddObserver(name, *this, [this](const NotificationPtr&) { RefreshPlayerOfflineLeagueInfo(); });
    if (Runtime::Toggle* toggle = drawScenarioToggle.Get())
        toggle->OnValueChanged().Subscribe(*this, [this](bool value) { ToggleScoreInputs(value); });
    // Fills the league labels once at the start; otherwise they would keep the text they were
    // built with until the first league notification or league action.
    RefreshPlayerOfflineLeagueInfo();
    return {};
}

// Runs each time the page is switched on and reads the tracker afresh. The cards' texts are joined
// without a separator, and a missing tracker reads the same as an empty list: "Cards played:
// none".
void DebugConsoleGeneralTab::OnEnable() {
    Runtime::Text* text = cardsPlayedText.Get();
    if (!text) return;
    std::string played;
    if (auto tracker = Service<ICardTracker>())
        for (const Card& card : tracker->GetPlayedCards()) played += card.ToString();
    text->SetText("Cards played: " + (played.empty() ? std::string("none") : played));
}

void DebugConsoleGeneralTab::OnDestroy() {
    // The page registered its observers under its own identity, so this one call withdraws both
    // groups from Start. Their callbacks capture `this` and must not run once the page is gone.
    // The observers of a score override have an identity of their own and are not touched.
    NotificationManager::RemoveObserver(ObserverIdentity(this));
    if (Runtime::Toggle* toggle = drawScenarioToggle.Get()) toggle->OnValueChanged().Clear();
}

// --- Adverts ---------------------------------------------------------------------------------------------

void DebugConsoleGeneralTab::ShowInterstitialAd() { RunInterstitial().Forget(); }
void DebugConsoleGeneralTab::ShowRewardedAd() { RunRewarded().Forget(); }

// Both services are fetched before the wait and held by the coroutine, and nothing after the wait
// uses the page. The result is therefore still logged if the console is closed while the advert is
// on screen.
Runtime::Task<> DebugConsoleGeneralTab::RunInterstitial() {
    auto ads = Service<Ads::AdManager>();
    auto debug = Service<IDebug>();
    if (!ads) {
        Runtime::PlatformLog::Warning("No ad manager is running; no interstitial was requested");
        co_return;
    }
    auto show = ads->ShowInterstitial(Ads::InterstitialPlacements::All);
    const bool watched = co_await show;
    const std::string line = fmt::format("Debug interstitial requested, watched? {}", TrueFalse(watched));
    if (debug) debug->Log(line); else Runtime::PlatformLog::Info(line);
}

// Follows the same pattern as RunInterstitial, with the services held across the wait; a rewarded
// video takes no placement.
Runtime::Task<> DebugConsoleGeneralTab::RunRewarded() {
    auto ads = Service<Ads::AdManager>();
    auto debug = Service<IDebug>();
    if (!ads) {
        Runtime::PlatformLog::Warning("No ad manager is running; no rewarded video was requested");
        co_return;
    }
    auto show = ads->ShowRewardedVideo();
    const bool watched = co_await show;
    const std::string line = fmt::format("Debug rewarded video requested, watched? {}", TrueFalse(watched));
    if (debug) debug->Log(line); else Runtime::PlatformLog::Info(line);
}

void DebugConsoleGeneralTab::ShowMediationDebugger() {
    // The desktop's ads come from the stand-in SDK, which has no screen of its own: its state goes to
    // the log instead.
    auto sdk = Service<Ads::StandInMediationSdk>();
    if (!sdk) {
        Runtime::PlatformLog::Info("Mediation debugger: no ad SDK is running");
        return;
    }
    // With an SDK that is initialized but has no consent, the line ends "initialized True, user
    // consent False".
    Runtime::PlatformLog::Info(fmt::format("Mediation debugger (stand-in SDK): initialized {}, user consent {}",
                                           TrueFalse(sdk->IsInitialized()), TrueFalse(sdk->HasUserConsent())));
}

// --- Scenes ----------------------------------------------------------------------------------------------

bool DebugConsoleGeneralTab::LoadSceneByName(const std::string& name) {
    // The scene service loads by index, so the name is translated first. A negative index means an
    // unknown name, which is reported before the service is even looked up.
    const int index = Runtime::SceneManager::Current().BuildIndexOf(name);
    if (index < 0) {
        Runtime::PlatformLog::Warning("Scene selector: no scene \"" + name + "\" is registered; nothing was loaded");
        return false;
    }
    // This method is static and has no injected container to ask, so only the global registry is
    // searched.
    auto scenes = GameSystems::TryGet<SceneManagement::SceneManagementService>();
    if (!scenes) {
        Runtime::PlatformLog::Warning("Scene selector: no scene management service is running");
        return false;
    }
    // True means that the load was started, not that it has finished: the task is left to run by
    // itself.
    scenes->LoadScene(index).Forget();
    return true;
}

void DebugConsoleGeneralTab::ShowSceneSelector() {
    using Info = GenericButtonsPopup::ButtonInfo;
    // The callbacks capture nothing and call a static method, so the popup's buttons do not depend
    // on this page still existing when they are pressed. The result of LoadSceneByName is dropped,
    // and a failed load shows only in the log.
    std::vector<Info> buttons{
        {"Launch Target", [] { LoadSceneByName(LaunchTargetScene); }},
        {SampleSceneNames::OlderTable, [] { LoadSceneByName(SampleSceneNames::OlderTable); }},
        {"Bad Art Spades", [] { LoadSceneByName(SampleSceneNames::ExampleDriver); }},
        {"Generic Display Data", [] { LoadSceneByName(SampleSceneNames::DisplayData); }},
    };
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) return;
    popups->ShowPopup(PopupType::StandardPopup, GenericButtonsPopup::PopupName,
                      MakeContext({{GenericButtonsPopup::keyDescription, std::string(SceneSelectorDescription)},
                                   {GenericButtonsPopup::keyButtons, std::move(buttons)}}),
                      {}, 1.0f)
        .Forget();
}

// --- The running game ------------------------------------------------------------------------------------

void DebugConsoleGeneralTab::ResetGame() {
    // The console closes before the forfeit is requested, so it is not left open over the game's
    // ending. Nothing here checks that a game is running; the forfeit is just a posted request.
    if (PopupBase* popup = popupBase.Get()) popup->CloseAsVoid();
    NotificationManager::Post(this, "RequestForfeit");
}

// Puts the player back to level 1 with 0 experience, both written under one context. The page is
// cycled even when no statistics service was found.
void DebugConsoleGeneralTab::ResetProgress() {
    if (auto statistics = Service<IStatistics>()) {
        const ContextPtr context = MakeContext();
        statistics->Set("level", 1, context);
        statistics->Set("experience", 0, context);
    }
    TurnOffAndOnAgain();
}

// While the draw scenario is on, both inputs are locked and hold "500". That number is only a
// filler: OverrideGameScore refuses to run unless both inputs parse, yet in draw mode it writes
// 560 and ignores them. Switching the scenario off empties and unlocks the inputs.
void DebugConsoleGeneralTab::ToggleScoreInputs(bool value) {
    for (Runtime::InputField* input : {playerScoreInput.Get(), opponentScoreInput.Get()}) {
        if (!input) continue;
        input->SetText(value ? "500" : "");
        input->SetInteractable(!value);
    }
}

void DebugConsoleGeneralTab::OverrideGameScore() {
    // An input that is not set counts as empty text, so it ends in the same "values missing" error
    // as one left blank.
    const auto player = DebugConsoleParse::Int(playerScoreInput ? playerScoreInput->GetText() : std::string());
    const auto opponent = DebugConsoleParse::Int(opponentScoreInput ? opponentScoreInput->GetText() : std::string());
    GameController* controller = GameController::instance();
    if (!player || !opponent) {
        Runtime::PlatformLog::Error("Attempted to override the score with one or more score override values missing.");
    } else if (!controller || !controller->currentGameBoard) {
        Runtime::PlatformLog::Warning("No game is in progress; there is no score to override");
    } else {
        // Saving under a separate name and loading it back gives a SavedGame that can be edited
        // apart from the live board. The running game itself is not changed by the edits below.
        controller->Save(scoreOverrideSaveName);
        SavedGame game;
        if (!GameController::saveLoad()->TryLoad(scoreOverrideSaveName, game)) {
            Runtime::PlatformLog::Error("if this ever shows up something really wild has gone wrong, please investigate");
        } else {
            const bool draw = drawScenarioToggle && drawScenarioToggle->IsOn();
            // In the draw scenario each player has 560 points, a bid of 1 and one spade left: seat
            // 0 gets Card(10), seat 1 Card(9), and so on down. Only seat 0 starts with no trick
            // won, so it is still one short of its bid when that last trick is played.
            for (SpadesGameBoardPlayerFrame& frame : game.savedFrame.playerFrames) {
                if (draw) {
                    frame.hand = {Card(10 - frame.seat, Suit::Spade)};
                    frame.score = 560;
                    frame.bid = 1;
                    frame.tricksWon = frame.seat == 0 ? 0 : 1;
                    frame.bags = 0;
                } else {
                    // Scores are stored per player frame, so both members of a team get the same
                    // number. With 300 and 250 typed in, team 1's frames get 250 and the others
                    // 300.
                    frame.score = frame.team == 1 ? *opponent : *player;
                }
            }
            if (PopupBase* popup = popupBase.Get()) popup->CloseAsVoid();
            // The overridden game becomes the recovery save once the forfeit has deleted the old one: at
            // "PostGameOver" where the forfeited game ends with one, else at the "RestartGame" the forfeit
            // posts before the table is loaded again, which then takes it up. Whichever comes first
            // writes it, once. The observers are the override's, not the page's: they outlive it.
            auto anchor = std::make_shared<int>(0);
            // Each override makes a new anchor, so its observers can be removed without touching
            // the page's or another override's. The callback keeps a copy of the anchor, which
            // lives as long as the callback does.
            const ObserverIdentity identity(anchor);
            // The callback is registered twice and so exists in copies. The flag is shared between
            // them; a plain captured bool would be separate in each copy and the save could be
            // written twice.
            auto written = std::make_shared<bool>(false);
            const auto resume = [anchor, game, identity, written](const NotificationPtr&) {
                if (*written) return;
                *written = true;
                // The edited frame is stored with the game's own guid, names, times and profile
                // group, so apart from the frame it is still the same game.
                GameController::saveLoad()->Save(game.savedFrame, game.playerNames, GameController::recoverySaveGameKey,
                                                 game.guid, game.activeGameTime, game.realGameTime,
                                                 game.aiProfileGroup);
                // Comes last because removing the observers may destroy this callback along with
                // what it captured.
                NotificationManager::RemoveObserver(identity);
            };
            // Both observers must be in place before the forfeit is posted below, or a
            // notification sent during that call would be missed.
            NotificationManager::AddObserver("PostGameOver", anchor, resume);
            NotificationManager::AddObserver("RestartGame", anchor, resume);
            NotificationManager::Post(this, "RequestForfeit");
        }
    }
    // Posted on every path, including those that only logged why nothing was overridden.
    NotificationManager::Post(this, "DebugChangeScore");
}

// Changes the live board at once, with no save and no forfeit. The teams are independent, unlike
// in OverrideGameScore: with only "50" in the player's input, team 0 gains 50 and team 1 is left
// alone.
void DebugConsoleGeneralTab::ActiveGameScoreAdd() {
    ChangeTeamScores(
        {playerScoreInput.Get(), opponentScoreInput.Get()}, Service<IDebug>(),
        {"Successfully added {} to the Player Team for a resulting score of: {}",
         "Successfully added {} to the Opponent Team for a resulting score of: {}"},
        DebugConsoleParse::Int,
        [](SpadesGameBoard& board, std::int32_t team, std::int32_t value) { return board.TeamPointAdditive(team, value); });
    NotificationManager::Post(this, "DebugChangeScore");
}

// Works like ActiveGameScoreAdd but reads a real number, so 1.5 is accepted. The log shows the
// number as it was parsed, while the board gets it narrowed to a float.
void DebugConsoleGeneralTab::ActiveGameScoreMultiply() {
    ChangeTeamScores({playerScoreInput.Get(), opponentScoreInput.Get()}, Service<IDebug>(),
                     {"Successfully multiplied x{} to the Player Team Score for a resulting score of: {}",
                      "Successfully multiplied x{} to the Opponent Team Score for a resulting score of: {}"},
                     DebugConsoleParse::Real, [](SpadesGameBoard& board, std::int32_t team, double value) {
                         return board.TeamPointMultiply(team, static_cast<float>(value));
                     });
    NotificationManager::Post(this, "DebugChangeScore");
}

// --- Offline league --------------------------------------------------------------------------------------

void DebugConsoleGeneralTab::OfflineLeagueAddDays(double days) {
    // Parts of a day are allowed: 0.25 moves the league on by six hours. The next update is read
    // after the advance, so the log shows the time that now applies.
    auto league = League(_gameSystems);
    if (!league) return;
    league->AdvanceDays(days);
    Runtime::PlatformLog::Info(fmt::format("Days added to OfflineLeague +{}, next automatic update: {}", days,
                                           league->GetNextAutomaticUpdate()));
    RefreshPlayerOfflineLeagueInfo();
}

void DebugConsoleGeneralTab::OfflineLeagueIncrementTier() {
    if (auto league = League(_gameSystems)) league->IncrementTierLevel(league->GetCurrentLeagueTier().name);
}

void DebugConsoleGeneralTab::OfflineLeagueDeleteTierData() {
    auto league = League(_gameSystems);
    // The store is written directly below, so this needs the shared store to exist as well as the
    // league.
    if (!league || !Runtime::KeyValueStore::HasShared()) return;
    const std::string tier = league->GetCurrentLeagueTier().name;
    // Read before the write, so that the log can show both values: a tier that stood at 3 logs
    // "to: 0 from: 3". The stored entry is set to 0, not removed.
    const std::int32_t former = league->GetTierIncrementData(tier);
    Runtime::KeyValueStore::Shared().SetInt(OfflineLeague::GetTierIncrementSaveKey(tier), 0);
    Runtime::PlatformLog::Info(fmt::format("Resetting tier: {} increment value to: {} from: {}", tier, 0, former));
}

void DebugConsoleGeneralTab::OfflineLeaguePrintIncrementTierValue() {
    auto league = League(_gameSystems);
    if (!league) return;
    const std::string tier = league->GetCurrentLeagueTier().name;
    Runtime::PlatformLog::Info(fmt::format("increment value: {} for tier: {}", league->GetTierIncrementData(tier), tier));
}

void DebugConsoleGeneralTab::OfflineLeagueAddScore(std::int64_t score) { RunAddScore(score).Forget(); }

Runtime::Task<> DebugConsoleGeneralTab::RunAddScore(std::int64_t score) {
    auto league = League(_gameSystems);
    if (!league) co_return;
    // A league that is not running is started with a placeholder name and icon, so the points have
    // a league to go to. One already running keeps its player.
    if (!league->IsActive()) league->StartLeague("Debug Player", "iconSallowmere");
    auto add = league->AddPlayerScoreAwaitable(score);
    co_await add;
    RefreshPlayerOfflineLeagueInfo();
}

// The labels are refreshed even without a league, in which case they show the locked texts.
void DebugConsoleGeneralTab::OfflineLeagueScoreForBots() {
    if (auto league = League(_gameSystems)) league->CalculateBotProgression();
    RefreshPlayerOfflineLeagueInfo();
}

void DebugConsoleGeneralTab::OfflineLeagueResetAll() {
    if (auto league = League(_gameSystems)) league->ResetAll();
    RefreshPlayerOfflineLeagueInfo();
}

// `active` implies that a league was found, so the tier and the player state are read only behind
// it. A missing league and an inactive one look the same: "Offline League" and "Feature Not
// Unlocked".
void DebugConsoleGeneralTab::RefreshPlayerOfflineLeagueInfo() {
    auto league = League(_gameSystems);
    const bool active = league && league->IsActive();
    if (Runtime::Text* status = offlineLeagueStatusLabel.Get())
        status->SetText(active ? "Offline League (" + league->GetCurrentLeagueTier().name + ")" : "Offline League");
    if (Runtime::Text* stats = offlineLeaguePlayerStatsLabel.Get())
        stats->SetText(active ? league->GetCurrentPlayerState().ToString() : "Feature Not Unlocked");
}

void DebugConsoleGeneralTab::TurnOffAndOnAgain() {
    // A page that is not shown refreshes anyway when it is next selected.
    if (!GetGameObject().ActiveSelf()) return;
    RunTurnOffAndOnAgain().Forget();
}

// The wait keeps the page off for a whole frame instead of switching it back within the same call.
// While it is off, TurnOffAndOnAgain returns early, so a second notification in that time does not
// start another cycle.
Runtime::Task<> DebugConsoleGeneralTab::RunTurnOffAndOnAgain() {
    GetGameObject().SetActive(false);
    co_await Runtime::DelayFrames(1);
    GetGameObject().SetActive(true);
}

}  // namespace Tarnwick::Spades
