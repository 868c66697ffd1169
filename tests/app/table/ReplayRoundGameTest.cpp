#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/GameSystems.h"
#include "hud/winstreak/WinStreakSaveMePopup.h"
#include "meta/IOfflineLeague.h"
#include "rules/values/IStatistics.h"
#include "runtime/io/DataFolders.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using namespace AppTests;
using namespace Tarnwick::Spades;
using Tarnwick::GameSystems;

// The remote variables of an installation with the replay round switched on: the shipped ones and the
// switch, cached as the game finds them after an earlier session.
void CacheRemoteVariablesWithTheReplayRoundOn() {
    const std::filesystem::path shipped =
        std::filesystem::path(SPADES_RESOURCES_DIR) / "Orrenvale" / "clientConfiguration.json";
    std::ifstream in(shipped);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str());
    nlohmann::json variables = nlohmann::json::array();
    for (const auto& variable : json["variables"])
        if (variable["name"] != "replayRound.active") variables.push_back(variable);
    variables.push_back({{"name", "replayRound.active"}, {"type", "Bool"}, {"value", true}});
    json["variables"] = variables;
    const std::filesystem::path cached = Runtime::DataFolders::Current().PersistentData() / "Orrenvale";
    std::filesystem::create_directories(cached);
    std::ofstream(cached / "clientConfiguration.json") << json.dump();
}

std::int64_t Stat(std::string_view name) { return GameSystems::Get<Tarnwick::IStatistics>()->Get(name); }

// A round as the table dealt it: which round of the game, the seats' scores and bags before it, and the
// person's hand.
struct DealtRound {
    std::int32_t round = 0;
    std::vector<std::int32_t> scores;
    std::vector<std::int32_t> bags;
    std::vector<Card> hand;
};

int HighCards(const std::vector<Card>& hand) {
    return static_cast<int>(std::count_if(hand.begin(), hand.end(), [](const Card& card) {
        return (card.suit == Suit::Spade && card.rank >= 8) || card.rank >= 12;
    }));
}

// What the person does with the save-me offer.
enum class Answer { Close, WatchVideo };

// The game from the launch with the replay round on and a league running. The first round is played as
// usual; from the second on, the person stakes a streak of 3 and loses the round on purpose (a high bid,
// then the weakest card every trick), answering the save-me offer as `answers` say, one per offer.
class ReplayRoundGame {
public:
    explicit ReplayRoundGame(std::vector<Answer> offerAnswers) : answers(std::move(offerAnswers)) {
        CacheRemoteVariablesWithTheReplayRoundOn();
        // The stand-in network plays every video out to its end by itself.
        Tarnwick::SceneManagement::Loading::LaunchScenes::Settings settings;
        settings.placeholderAdScreen = false;
        world.Start(settings);
        launched = world.RunUntilLaunched(20000) > 0;
        if (!launched) return;
        person = std::make_unique<TablePlayer>(world);
        GameSystems::Get<Tarnwick::IOfflineLeague>()->StartLeague("Replay Player", "");
        NotificationManager::AddObserver("BidMade", _anchor, [this](const NotificationPtr&) { OnBid(); });
        // The person loses on purpose, so no streak builds by play: from the second round on, a streak of
        // 3 is at stake while the round is played. The league's own row settles it only after the offer.
        NotificationManager::AddObserver("BidMade", _anchor, [this](const NotificationPtr&) {
            if (rounds.size() < 2) return;
            auto statistics = GameSystems::Get<Tarnwick::IStatistics>();
            statistics->Set("offlineLeagueWinStreak", 3, nullptr);
            statistics->Set("previousOfflineLeagueWinStreak", 1, nullptr);
        });
        NotificationManager::AddObserver("ReplayRoundTriggered", _anchor, [this](const NotificationPtr&) { ++replays; });
        person->intercept = [this](TablePlayer& p) { return Intercept(p); };
    }

    // Steps until `done`, the table never stalled, at most `limit` frames; false when it did not come.
    template <class Done>
    bool PlayUntil(Done done, int limit = 200000) {
        for (int frame = 0; frame < limit && !done(); ++frame) {
            person->Step();
            if (person->Stalled()) {
                ADD_FAILURE() << person->StallReport();
                return false;
            }
        }
        return done();
    }

    LaunchWorld world;
    std::unique_ptr<TablePlayer> person;
    bool launched = false;
    std::vector<Answer> answers;
    std::vector<DealtRound> rounds;
    // The streak statistics as the offer opened, the rounds at which each offer came.
    std::vector<std::int64_t> streakAtOffer;
    std::vector<std::int64_t> previousStreakAtOffer;
    std::vector<std::size_t> offeredAfterRound;
    std::vector<std::int64_t> streakAfterOffer;
    int replays = 0;

private:
    void OnBid() {
        auto* controller = GameController::instance();
        if (!controller || !controller->currentGameBoard) return;
        const auto& board = *controller->currentGameBoard;
        // Four bids a round: the first one of each dealt hand counts.
        if (!rounds.empty() && rounds.back().round == board.GetCurrentRound() &&
            rounds.back().hand == board.HandBySeat().front())
            return;
        rounds.push_back({board.GetCurrentRound(), board.ScoreBySeat(), board.BagsBySeat(), board.HandBySeat().front()});
    }

    bool Intercept(TablePlayer& p) {
        if (auto* offer = OpenOffer()) return AnswerOffer(p, *offer);
        if (_offerOpen) {
            // The offer has closed: what it left of the streak.
            _offerOpen = false;
            streakAfterOffer.push_back(Stat("offlineLeagueWinStreak"));
        }
        if (rounds.size() < 2) return false;
        GameController* controller = GameController::instance();
        if (auto* bidding = controller->_bidPopupController.Get(); bidding && bidding->IsOpen()) {
            if (bidding->GetCurrentBidValue() < 9 && _moves < 13) {
                ++_moves;
                bidding->MoveRight();
                return true;
            }
            return false;
        }
        _moves = 0;
        if (!HumanPlayer::isAwaitingInput() || !controller->currentGameBoard) return false;
        auto human = SeatZero();
        if (!human || human->PlayableCards().empty()) return false;
        const CardController* weakest = nullptr;
        // The table's cards count the ace as 1.
        const auto strength = [](const CardController& c) {
            const std::int32_t rank = c.Card().Rank() == 1 ? 14 : c.Card().Rank();
            return (c.Card().GetSuit() == Suit::Spade ? 100 : 0) + rank;
        };
        for (const auto& ref : human->PlayableCards())
            if (const auto* view = ref.Get(); view && (!weakest || strength(*view) < strength(*weakest))) weakest = view;
        if (!weakest) return false;
        p.TapObject(weakest->GetGameObject());
        return true;
    }

    static WinStreakSaveMePopup* OpenOffer() {
        if (auto* popups = PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (auto* offer = dynamic_cast<WinStreakSaveMePopup*>(popup.Get()); offer && !offer->IsClosing())
                    return offer;
        return nullptr;
    }

    // Once the cross has landed, the person taps the answer of this offer; until the popup has gone the
    // person does nothing else (the usual answer would close it).
    bool AnswerOffer(TablePlayer& p, WinStreakSaveMePopup& offer) {
        if (!_offerOpen) {
            _offerOpen = true;
            _tapped = false;
            streakAtOffer.push_back(Stat("offlineLeagueWinStreak"));
            previousStreakAtOffer.push_back(Stat("previousOfflineLeagueWinStreak"));
            offeredAfterRound.push_back(rounds.size());
        }
        if (_tapped || !offer.redCross || !offer.redCross->ActiveSelf() || p.Pressing()) return true;
        const Answer answer = _offersAnswered < answers.size() ? answers[_offersAnswered] : Answer::Close;
        Runtime::Button* button = answer == Answer::WatchVideo ? offer.saveMeRegularButton.Get() : offer.closeButton.Get();
        if (!button || !button->IsInteractable()) return true;
        p.TapObject(button->GetGameObject());
        _tapped = true;
        ++_offersAnswered;
        return true;
    }

    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
    bool _offerOpen = false;
    bool _tapped = false;
    std::size_t _offersAnswered = 0;
    int _moves = 0;
};

// A round lost with a streak of 3 at stake brings the save-me offer, which breaks the streak as it opens.
// Closed, the game goes on to the next round with the streak broken. Next time a finished video mends the
// streak, and the lost round is dealt again: the same round of the game, the scores and bags as before it,
// and a hand rich in high cards.
TEST(ReplayRoundGame, TheSaveMeOfferClosedLetsTheGameGoOnAndAPaidVideoReplaysTheLostRound) {
    ReplayRoundGame game({Answer::Close, Answer::WatchVideo});
    ASSERT_TRUE(game.launched);

    ASSERT_TRUE(game.PlayUntil([&] { return game.streakAfterOffer.size() == 1; })) << "no save-me offer after a lost round";
    const std::size_t closedAfter = game.offeredAfterRound[0];
    EXPECT_GE(closedAfter, 2u);
    EXPECT_EQ(game.streakAtOffer[0], 1) << "the streak breaks as the offer opens";
    EXPECT_EQ(game.previousStreakAtOffer[0], 3);
    EXPECT_EQ(game.streakAfterOffer[0], 1);
    ASSERT_TRUE(game.PlayUntil([&] { return game.rounds.size() > closedAfter; }));
    EXPECT_EQ(game.rounds[closedAfter].round, game.rounds[closedAfter - 1].round + 1) << "the game went on";
    EXPECT_EQ(game.replays, 0);

    ASSERT_TRUE(game.PlayUntil([&] { return game.streakAfterOffer.size() == 2; })) << "no second save-me offer";
    const std::size_t paidAfter = game.offeredAfterRound[1];
    EXPECT_EQ(game.streakAfterOffer[1], 3) << "the finished video mends the streak";
    ASSERT_TRUE(game.PlayUntil([&] { return game.rounds.size() > paidAfter; }));
    EXPECT_EQ(game.replays, 1);
    const DealtRound& lost = game.rounds[paidAfter - 1];
    const DealtRound& replayed = game.rounds[paidAfter];
    EXPECT_EQ(replayed.round, lost.round) << "the lost round is dealt again";
    EXPECT_EQ(replayed.scores, lost.scores) << "the scores are back as before the round";
    EXPECT_EQ(replayed.bags, lost.bags);
    EXPECT_GE(HighCards(replayed.hand), 5);
    EXPECT_EQ(game.world.store->GetInt("replayRoundTriggered", -1), 0) << "the replay is loaded once";
}

}  // namespace
