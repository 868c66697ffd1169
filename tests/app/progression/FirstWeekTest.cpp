// A new player's first week: from a fresh data folder and key-value store, the first launch at the full
// table with the first game's guide (the opt-in, the how-to-play pages, the onboarding bid, the scripted
// cards), the first game played to its end and the first daily deal; then six more days, each one launch
// of the game on the same data folder and store, where the computer plays the player's seat on the
// headless table (many games a day), the league's unlock and the player's name, a daily deal each day
// across the end of March, and the league's first season closed with its promotion's news. The test only
// plays as a player does (taps the bid button and a playable card, answers the onboarding's popups, taps
// what a tutorial points at, closes the results); at the end every figure the game keeps must be the sum
// of what it announced over the week, nothing may be left open, nothing logged as an error, and no
// onboarding step may have run twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/launch/LaunchScenes.h"
#include "content/ftue/FtueOnboardingBidScreen.h"
#include "content/ftue/FtueOptInPopup.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/powerups/ChangeBidWidgetController.h"
#include "meta/IOfflineLeague.h"
#include "meta/unlock/UniversalUnlockPopup.h"
#include "meta/username/UsernameSelectionPopup.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/io/DataFolders.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/players/HumanPlayer.h"
#include "table/powerups/HotHandButtonController.h"
#include "tests/app/launch/CachedRemoteVariables.h"
#include "tests/app/launch/HeadlessTable.h"
#include "tests/app/launch/LaunchWorld.h"
#include "tests/app/launch/ScopedCalendar.h"
#include "tests/app/table/TablePlayer.h"
#include "tests/runtime/io/TempFolder.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace {

using namespace Tarnwick;
using AppTests::LaunchWorld;
using AppTests::ScopedCalendar;
using AppTests::TablePlayer;
using Spades::GameController;
using Spades::HumanPlayer;

constexpr int Days = 7;
// Regular games finished on each headless day, besides the day's deal.
constexpr int HeadlessGamesPerDay = 8;
// Frame steps: the full table's twentieth of a second (TablePlayer), the headless table's quarter.
constexpr auto HeadlessFrame = std::chrono::milliseconds(250);
// Game time a day's play may take at most.
constexpr long long FullTableFrameLimit = 20LL * 60 * 60 * 2;
constexpr long long HeadlessFrameLimit = 4LL * 60 * 60 * 6;

const char* const TutorialNotifications[] = {"SuperSpadeTutorialTime", "HotHandTutorialTime", "ChangeBidTutorialTime"};
const char* const OnboardingPopups[] = {"Popup.FTUEOptInPopup", "Popup.HowToPlayTutorial",
                                        "Popup.UniversalUnlockPopup/offlineLeague", "Popup.UsernameSelection"};

// What the game announced over the whole week, summed across the restarts.
struct Heard {
    int roundsOver = 0;
    // Games the board ended ("SpadesGameResults"), and those whose end the table went on to present.
    int gameResults = 0;
    int gamesOver = 0;
    int levelUps = 0;
    std::int32_t lastLevel = 0;
    std::int64_t experience = 0;
    std::int64_t dailyGoals = 0;
    int dealsJudged = 0;
    int stamps = 0;
    int trophies = 0;
    std::int64_t leaguePointsThisSeason = 0;
    std::vector<ContextPtr> seasonsClosed;
    // The day each season closed on and the day its promotion's news showed.
    std::vector<int> closedOnDay;
    std::vector<int> promotionShownOnDay;
    std::map<std::string, int> popupsOpened;
    std::map<std::string, int> tutorials;
    int tutorialsPointedAt = 0;
    std::map<std::string, std::int64_t> lastItemAmount;
};

std::string UnlockKind(const ContextPtr& context) {
    std::string kind;
    if (context && !context->TryGetAs("UnlockableType", kind)) {
        std::int32_t number = 0;
        if (context->TryGetAs("UnlockableType", number)) kind = std::to_string(number);
    }
    return kind;
}

template <class T>
T* OpenPopup() {
    if (auto* popups = Spades::PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (auto* found = dynamic_cast<T*>(popup.Get()); found && !found->IsClosing()) return found;
    return nullptr;
}

std::int64_t Stat(std::string_view name) { return GameSystems::Get<IStatistics>()->Get(name); }

bool Ready(const Runtime::Ref<Runtime::Button>& button) {
    return button && button->IsInteractable() && button->GetGameObject().ActiveInHierarchy();
}

// One launch of the game, one day's session: built on the week's data folder and store, quit at night.
class Session {
public:
    Session(int day, std::shared_ptr<Runtime::MemoryKeyValueStore> store, const std::filesystem::path& folder,
            Heard& heard)
        : world(true, std::move(store)), _day(day), _heard(heard) {
        // The week's own data folder, not the fresh one the world made: the stamps, the saved game and
        // the cached remote variables stay from one launch to the next.
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(folder / "persistent", SPADES_RESOURCES_DIR, folder / "temp"));
        // As the device cached them at its first launch: the shipped variables, the first game's guide
        // on, the promotion's news at the next session's start (shipped: never).
        if (day == 1)
            AppTests::CacheRemoteVariables(
                {{{"name", "offlineLeague.promotionDialogTriggers"}, {"type", "String"}, {"value", "OnSessionStart"}}});
        Listen();
        SceneManagement::Loading::LaunchScenes::Settings settings;
        // Adverts play out by themselves, as a player who watches them to the end.
        settings.placeholderAdScreen = false;
        if (FullTable()) {
            world.Start(settings);
        } else {
            AppTests::RegisterHeadlessTableScenes(world.loop.Scenes(), settings, static_cast<std::uint64_t>(day));
            world.loop.Scenes().LoadScene(SceneManagement::Loading::LaunchScenes::LaunchSceneName);
        }
    }

    bool FullTable() const { return _day == 1; }
    bool Launch() { return world.RunUntilLaunched(20000) > 0 && world.GameScene(); }

    void Quit() {
        world.loop.RequestQuit();
        for (int frame = 0; frame < 20; ++frame) world.Step(std::chrono::milliseconds(50));
    }

    // The onboarding's popups, answered as a new player does: the opt-in accepted, the onboarding's bid
    // played, the league's unlock seen and a name chosen. True when it acted.
    static bool AnswerOnboarding() {
        if (auto* optIn = OpenPopup<Spades::FtueOptInPopup>()) {
            optIn->AcceptOnboarding();
            return true;
        }
        if (auto* bid = OpenPopup<Spades::FtueOnboardingBidScreen>(); bid && Ready(bid->playButton)) {
            bid->playButton->Click();
            return true;
        }
        if (auto* unlock = OpenPopup<Spades::UniversalUnlockPopup>(); unlock && Ready(unlock->_continueButton)) {
            unlock->_continueButton->Click();
            return true;
        }
        if (auto* username = OpenPopup<Spades::UsernameSelectionPopup>();
            username && username->_inputField && Ready(username->_submitButton)) {
            username->_inputField->SetText("Wren");
            username->_submitButton->Click();
            return true;
        }
        return false;
    }

    // At the full table: a power-up tutorial's hand shows the power-up over the dim, and the player taps
    // what it shows (the Super Spade is TablePlayer's own answer).
    bool AnswerTutorial(TablePlayer& person) {
        if (tutorialAsking.empty()) return false;
        auto pointers = GameSystems::TryGet<Spades::IUIPointerManager>();
        if (!pointers || pointers->PointersSpawned() == 0) return false;
        if (!_pointedAt) {
            _pointedAt = true;
            ++_heard.tutorialsPointedAt;
        }
        Runtime::Button* target = nullptr;
        if (tutorialAsking == "HotHandTutorialTime") {
            if (auto* offer = AppTests::FindInGame<Spades::HotHandButtonController>(world); offer && Ready(offer->_button))
                target = offer->_button.Get();
        } else if (tutorialAsking == "ChangeBidTutorialTime") {
            if (auto* widget = AppTests::FindInGame<Spades::ChangeBidWidgetController>(world);
                widget && widget->IsShowAnimationCompleted() && Ready(widget->_button))
                target = widget->_button.Get();
        }
        if (!target || person.Pressing()) return false;
        person.TapObject(target->GetGameObject());
        return true;
    }

    LaunchWorld world;
    int dealsJudgedToday = 0;
    int gamesOverToday = 0;
    bool regularCardPlayed = false;
    // A tutorial's notification heard and not yet ended.
    std::string tutorialAsking;

private:
    void Listen() {
        const auto inDeal = [] {
            auto service = GameSystems::TryGet<IDailyDealService>();
            return service && service->IsActive();
        };
        NotificationManager::AddObserver("RoundOver", _anchor, [this](const NotificationPtr&) { ++_heard.roundsOver; });
        NotificationManager::AddObserver("SpadesGameResults", _anchor,
                                         [this](const NotificationPtr&) { ++_heard.gameResults; });
        NotificationManager::AddObserver("PostGameOver", _anchor, [this, inDeal](const NotificationPtr&) {
            ++_heard.gamesOver;
            if (!inDeal()) ++gamesOverToday;
        });
        NotificationManager::AddObserver("CardPlayed", _anchor,
                                         [this, inDeal](const NotificationPtr&) { regularCardPlayed = !inDeal(); });
        NotificationManager::AddAwaitableListener(_anchor, "LevelUp", [this](NotificationPtr n) {
            ++_heard.levelUps;
            if (n->data) n->data->TryGetAs("value", _heard.lastLevel);
            return Runtime::CompletedTask();
        });
        NotificationManager::AddAwaitableListener(_anchor, "ExperienceEarned", [this](NotificationPtr n) {
            std::int64_t delta = 0;
            if (n->data && n->data->TryGetAs("delta", delta)) _heard.experience += delta;
            return Runtime::CompletedTask();
        });
        NotificationManager::AddObserver("DailyDealGameOver", _anchor, [this](const NotificationPtr&) {
            ++_heard.dealsJudged;
            ++dealsJudgedToday;
        });
        NotificationManager::AddObserver("DailyDealStampGranted", _anchor,
                                         [this](const NotificationPtr&) { ++_heard.stamps; });
        NotificationManager::AddObserver("TrophyEarned", _anchor,
                                         [this](const NotificationPtr&) { ++_heard.trophies; });
        NotificationManager::AddObserver("OfflineLeaguePlayerScoreAdded", _anchor, [this](const NotificationPtr& n) {
            std::int64_t score = 0;
            if (n->data && n->data->TryGetAs("score", score)) _heard.leaguePointsThisSeason += score;
        });
        NotificationManager::AddObserver("OfflineLeagueClosed", _anchor, [this](const NotificationPtr& n) {
            _heard.seasonsClosed.push_back(n->data ? n->data : MakeContext());
            _heard.closedOnDay.push_back(_day);
            _heard.leaguePointsThisSeason = 0;
        });
        NotificationManager::AddObserver("PopupOpened", _anchor, [this](const NotificationPtr& n) {
            std::string name;
            if (!n->data || !n->data->TryGetAs("popupName", name)) return;
            if (name == "Popup.UniversalUnlockPopup") {
                const std::string kind = UnlockKind(n->data);
                if (kind != "offlineLeague") _heard.promotionShownOnDay.push_back(_day);
                name += "/" + kind;
            }
            ++_heard.popupsOpened[name];
        });
        for (const char* tutorial : TutorialNotifications)
            NotificationManager::AddObserver(tutorial, _anchor, [this, tutorial](const NotificationPtr&) {
                ++_heard.tutorials[tutorial];
                tutorialAsking = tutorial;
                _pointedAt = false;
            });
        for (const char* used : {"HotHandUsed", "SuperSpadeUsed", "PlayerRequestChangedBid", "ChangeBidButtonHide"})
            NotificationManager::AddObserver(used, _anchor, [this](const NotificationPtr&) { tutorialAsking.clear(); });
        NotificationManager::AddObserver("InventoryUpdated", _anchor, [this](const NotificationPtr& n) {
            std::string type;
            std::int64_t amount = 0;
            if (n->data && n->data->TryGetAs("itemType", type) && n->data->TryGetAs("itemAmount", amount))
                _heard.lastItemAmount[type] = amount;
        });
    }

    int _day;
    Heard& _heard;
    bool _pointedAt = false;
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
};

// The day's deal, started as the calendar window's Play does: in the middle of a regular game, once
// the calendar is unlocked, the first game is over, and nothing is open.
void StartTheDealWhenDue(Session& session, std::optional<Runtime::Task<>>& starting) {
    if (session.dealsJudgedToday > 0 || starting || !session.regularCardPlayed) return;
    if (OpenPopup<Spades::PopupBase>()) return;
    auto* controller = GameController::instance();
    if (!controller || !controller->currentGameBoard) return;
    // Early in a round, well before a game's end: Play during the results would put a finished game
    // aside.
    if (controller->currentGameBoard->HandBySeat().front().size() < 10) return;
    if (session.FullTable() && !(HumanPlayer::isAwaitingInput() && session.gamesOverToday > 0)) return;
    if (!GameSystems::Get<IConditionSystem>()->Evaluate("dailyCalendarUnlocked", Context())) return;
    auto service = GameSystems::Get<IDailyDealService>();
    if (service->IsActive()) return;
    starting = service->StartDailyDealGame(service->GetAvailableDay());
}

TEST(FirstWeek, ANewPlayerIsGuidedThroughTheFirstGameAndPlaysAWeekOfGamesAndDeals) {
    const auto started = std::chrono::steady_clock::now();
    // A Saturday: the week runs over the end of March.
    ScopedCalendar calendar(Runtime::DateTime(2027, 3, 27, 10, 0, 0, Runtime::DateTimeKind::Local));
    RuntimeTests::TempFolder folder;
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    Heard heard;
    std::vector<std::string> errors;
    long long frames = 0;
    std::string leagueStartedOn;
    int firstGameRounds = 0;
    std::int64_t level = 0, experience = 0, goals = 0, goalsByDay = 0, rounds = 0, games = 0;
    std::string tierAtEnd, nameAtEnd;
    std::int64_t seasonScoreAtEnd = 0;
    std::int32_t stampsMarch = 0, stampsApril = 0;
    std::size_t trophiesMarch = 0, trophiesApril = 0;
    std::map<std::string, std::int64_t> inventoryAtEnd;

    for (int day = 1; day <= Days; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        Session session(day, store, folder.Path(), heard);
        ASSERT_TRUE(session.Launch()) << "the start-up did not reach the game scene";
        std::optional<Runtime::Task<>> starting;
        const int gamesWanted = session.FullTable() ? 1 : HeadlessGamesPerDay;
        const auto dayDone = [&] {
            return session.dealsJudgedToday > 0 && session.gamesOverToday >= gamesWanted && !starting &&
                   !OpenPopup<Spades::PopupBase>();
        };
        const auto watchTheLeague = [&] {
            if (leagueStartedOn.empty() && GameSystems::Get<IOfflineLeague>()->IsActive())
                leagueStartedOn =
                    "day " + std::to_string(day) + ", after " + std::to_string(heard.roundsOver) + " rounds";
        };
        long long frame = 0;
        if (session.FullTable()) {
            TablePlayer person(session.world);
            person.intercept = [&session](TablePlayer& p) {
                return Session::AnswerOnboarding() || session.AnswerTutorial(p);
            };
            for (; frame < FullTableFrameLimit && !(dayDone() && HumanPlayer::isAwaitingInput()); ++frame) {
                person.Step();
                if (heard.gamesOver == 0) firstGameRounds = heard.roundsOver;
                StartTheDealWhenDue(session, starting);
                if (starting && starting->IsCompleted()) starting.reset();
                watchTheLeague();
                ASSERT_FALSE(person.Stalled())
                    << person.StallReport() << "; tutorial asking: " << session.tutorialAsking;
            }
            // The first game's guide holds nothing back once it is over.
            EXPECT_FALSE(Spades::CardSelectController::IsLocked());
        } else {
            long long quietSince = 0;
            const int roundsAtStart = heard.roundsOver;
            int roundsSeen = roundsAtStart;
            for (; frame < HeadlessFrameLimit && !dayDone(); ++frame) {
                session.world.Step(HeadlessFrame);
                // The player closes the results and rewards as they come, and answers the onboarding.
                if (!Session::AnswerOnboarding())
                    if (auto* popups = Spades::PopupManager::Resolve())
                        for (const auto& popup : popups->CurrentOpenPopups())
                            if (popup && !popup->IsClosing()) popup->Close().Forget();
                StartTheDealWhenDue(session, starting);
                if (starting && starting->IsCompleted()) starting.reset();
                watchTheLeague();
                if (heard.roundsOver != roundsSeen) {
                    roundsSeen = heard.roundsOver;
                    quietSince = frame;
                }
                ASSERT_LT(frame - quietSince, 4 * 60 * 10) << "no round ended in ten minutes of game time";
            }
        }
        frames += frame;
        ASSERT_TRUE(dayDone()) << "the day's play did not end within its game time: " << session.gamesOverToday
                               << " games, " << session.dealsJudgedToday << " deals judged";
        if (starting) starting->Result();

        // Nothing the day opened is left behind.
        if (auto* popups = Spades::PopupManager::Resolve()) {
            EXPECT_TRUE(popups->CurrentOpenPopups().empty());
        }
        if (auto pointers = GameSystems::TryGet<Spades::IUIPointerManager>()) {
            EXPECT_EQ(pointers->PointersSpawned(), 0) << "a tutorial left its hand on the table";
        } else {
            ADD_FAILURE() << "no tutorial pointer manager is registered";
        }

        goalsByDay += Stat("DailyGoalsCompletedToday");
        if (day == Days) {
            level = Stat("level");
            experience = Stat("experience");
            goals = Stat("DailyGoalsCompleted");
            rounds = Stat("lifetimeRoundCount");
            games = Stat("lifetimeGameCount");
            auto league = GameSystems::Get<IOfflineLeague>();
            tierAtEnd = league->GetCurrentLeagueTier().name;
            seasonScoreAtEnd = league->GetCurrentPlayerState().score;
            nameAtEnd = league->GetCurrentPlayerState().name;
            auto deals = GameSystems::Get<IDailyDealService>();
            const Runtime::DateTime march(2027, 3, 15, 12, 0, 0, Runtime::DateTimeKind::Local);
            const Runtime::DateTime april(2027, 4, 15, 12, 0, 0, Runtime::DateTimeKind::Local);
            auto inMarch = deals->GetCurrentStampCount(march);
            auto inApril = deals->GetCurrentStampCount(april);
            for (int wait = 0; wait < 200 && !(inMarch.IsCompleted() && inApril.IsCompleted()); ++wait)
                session.world.Step(HeadlessFrame);
            ASSERT_TRUE(inMarch.IsCompleted() && inApril.IsCompleted());
            stampsMarch = inMarch.Result();
            stampsApril = inApril.Result();
            trophiesMarch = deals->GetGrantedTrophies(march).size();
            trophiesApril = deals->GetGrantedTrophies(april).size();
            auto inventory = GameSystems::Get<IInventory>();
            for (const auto& [type, amount] : heard.lastItemAmount)
                inventoryAtEnd[type] = inventory->GetCurrentAmount(type);
        }
        session.Quit();
        errors.insert(errors.end(), session.world.errors.begin(), session.world.errors.end());
        // The night between two sessions.
        if (day < Days) calendar.clock->Advance(Runtime::TimeSpan::FromDays(1));
    }

    // The kept figures are the sums of what the game announced over the week.
    EXPECT_EQ(rounds, heard.roundsOver);
    EXPECT_EQ(games, heard.gameResults);
    EXPECT_LE(heard.gamesOver, heard.gameResults);
    EXPECT_EQ(experience, heard.experience);
    EXPECT_GT(heard.levelUps, 0);
    EXPECT_EQ(level, 1 + heard.levelUps);
    EXPECT_EQ(level, heard.lastLevel);
    EXPECT_GT(goals, 0);
    EXPECT_EQ(goals, goalsByDay) << "the daily goals of each day add up to the lifetime count";
    for (const auto& [type, amount] : heard.lastItemAmount) EXPECT_EQ(inventoryAtEnd[type], amount) << type;
    // A deal each day, across the month's end.
    EXPECT_EQ(heard.dealsJudged, Days);
    EXPECT_EQ(stampsMarch + stampsApril, heard.stamps);
    EXPECT_EQ(static_cast<int>(trophiesMarch + trophiesApril), heard.trophies);
    // The league: started by its onboarding, a season closed with a promotion, its news at the next
    // session's start and only then.
    EXPECT_FALSE(leagueStartedOn.empty()) << "the league never started";
    EXPECT_EQ(nameAtEnd, "Wren") << "the name chosen at the league's unlock, kept on the device";
    ASSERT_FALSE(heard.seasonsClosed.empty()) << "no league season closed in " << Days << " days";
    bool promoted = false;
    std::string closedTier;
    heard.seasonsClosed.front()->TryGetAs("promoted", promoted);
    heard.seasonsClosed.front()->TryGetAs("tierName", closedTier);
    EXPECT_TRUE(promoted) << "the season closed in " << closedTier << " without a promotion";
    std::string seasons;
    std::vector<int> promotedOnDay;
    for (std::size_t i = 0; i < heard.seasonsClosed.size(); ++i) {
        bool up = false;
        std::string tier;
        heard.seasonsClosed[i]->TryGetAs("promoted", up);
        heard.seasonsClosed[i]->TryGetAs("tierName", tier);
        seasons += " day " + std::to_string(heard.closedOnDay[i]) + " " + tier + (up ? " promoted;" : " not promoted;");
        if (up) promotedOnDay.push_back(heard.closedOnDay[i]);
    }
    // Each promotion's news once, at a session's start on or after the day its season closed.
    EXPECT_EQ(heard.promotionShownOnDay.size(), promotedOnDay.size()) << "seasons closed:" << seasons;
    for (std::size_t i = 0; i < std::min(promotedOnDay.size(), heard.promotionShownOnDay.size()); ++i)
        EXPECT_GE(heard.promotionShownOnDay[i], promotedOnDay[i]);
    if (promoted) {
        EXPECT_NE(tierAtEnd, closedTier);
    }
    EXPECT_EQ(seasonScoreAtEnd, heard.leaguePointsThisSeason);
    // Each onboarding step ran once over the week; each power-up tutorial at most once, with its hand.
    for (const char* popup : OnboardingPopups) EXPECT_EQ(heard.popupsOpened[popup], 1) << popup;
    int tutorialsHeard = 0;
    for (const char* tutorial : TutorialNotifications) {
        EXPECT_LE(heard.tutorials[tutorial], 1) << tutorial;
        tutorialsHeard += heard.tutorials[tutorial];
    }
    // Nothing was logged as an error in any session.
    for (const std::string& error : errors) ADD_FAILURE() << "logged: " << error.substr(0, 600);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream summary;
    summary << Days << " days from 2027-03-27: " << heard.gameResults << " games (" << heard.roundsOver
            << " rounds; the guided first game " << firstGameRounds << "), " << heard.dealsJudged << " deals, "
            << heard.stamps << " stamps (March " << stampsMarch << ", April " << stampsApril << "), " << heard.trophies
            << " trophies; level " << level << " (" << experience << " xp, " << heard.levelUps
            << " level-ups); daily goals " << goals << "; power-up tutorials " << tutorialsHeard << " ("
            << heard.tutorialsPointedAt << " pointed at the table); league from " << leagueStartedOn
            << ", seasons closed:" << seasons << " now " << tierAtEnd << " with " << seasonScoreAtEnd
            << " points; promotion news on days";
    for (const int shown : heard.promotionShownOnDay) summary << " " << shown;
    summary << "; " << frames << " frames, " << seconds << " s";
    std::cout << "[first week] " << summary.str() << std::endl;
    ::testing::Test::RecordProperty("firstWeek", summary.str());
}

}  // namespace
