// The example driver's answer to the board's game events, the waits that pace the game, the seat
// buttons' text and the three questions to a person at the choice buttons.

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "devtools/samples/ExamplePlayers.h"
#include "devtools/samples/SpadesControllerSimpleExample.h"
#include "engine/board/SpadesGameBoard.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Sample {

using Spades::Card;
using Spades::ISpadesPlayer;

namespace {

constexpr Runtime::Color Red{1, 0, 0, 1};
// Stands in for the configured "TrickWon" wait when a person wins the trick.
constexpr auto PersonTrickWait = std::chrono::milliseconds(300);
constexpr auto UnpresentedEventWait = std::chrono::milliseconds(300);

// The cards follow each other without a separator, and an empty list gives an empty text.
std::string CardsText(const std::vector<Card>& cards) {
    std::string text;
    for (const Card& card : cards) text += card.ToString();
    return text;
}

std::shared_ptr<ISpadesPlayer> PlayerOf(const Context& context) {
    std::shared_ptr<ISpadesPlayer> player;
    if (!context.TryGetAs("player", player)) return nullptr;
    return player;
}

}  // namespace

void SpadesControllerSimpleExample::SetMainLine(const std::string& text) {
    if (outputTextBox) outputTextBox->SetText(text);
}

void SpadesControllerSimpleExample::RaiseProgress(std::int32_t score) {
    // A target of zero has no meaningful fraction, so the bar stays where it is.
    if (!notVeryGoodProgressBar || scoreTarget == 0) return;
    const float fill = static_cast<float>(score) / static_cast<float>(scoreTarget);
    // The bar shows the best score so far and never falls. With a target of 500, a score of 250
    // sets 0.5, a later 180 gives 0.36 and changes nothing, and 620 gives 1.24, which is cut to 1.
    if (fill > notVeryGoodProgressBar->FillAmount()) notVeryGoodProgressBar->SetFillAmount(std::min(fill, 1.0f));
}

std::string SpadesControllerSimpleExample::SeatName(std::int32_t seat) const {
    // A seat outside the list still gets a readable name, such as "Seat 7", so callers need no
    // test of their own.
    if (seat < 0 || static_cast<std::size_t>(seat) >= players.size()) return "Seat " + std::to_string(seat);
    return players[static_cast<std::size_t>(seat)];
}

bool SpadesControllerSimpleExample::IsPerson(std::int32_t seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= _seatPlayers.size()) return false;
    // Judged by the type of the player StartNewGame made, not by the name, because any name that
    // is neither a profile nor "Random" becomes a person. A null entry counts as no person.
    return std::dynamic_pointer_cast<SimpleExamplePlayer>(_seatPlayers[static_cast<std::size_t>(seat)]) != nullptr;
}

float SpadesControllerSimpleExample::ConfiguredWait(const std::string& eventName) const {
    // The first entry of a name decides and later ones are ignored, unlike in DrawForDealer, which
    // waits for each of them.
    for (const auto& entry : delayByGameEvents)
        if (entry.key == eventName) return entry.value;
    return 0;
}

// Takes the name by reference: GameEvent holds the string in its own frame while it awaits this
// task.
Runtime::Task<> SpadesControllerSimpleExample::ConfiguredWaitTask(const std::string& eventName) {
    const float seconds = ConfiguredWait(eventName);
    // The fraction is cut off, so 0.0004 seconds becomes 0 and, like a negative value, means no
    // wait.
    const auto milliseconds = static_cast<long long>(seconds * 1000.0f);
    if (milliseconds <= 0) co_return;
    auto wait = Runtime::Delay(std::chrono::milliseconds(milliseconds));
    co_await wait;
}

Runtime::Task<> SpadesControllerSimpleExample::WaitForAnswer(std::function<bool()> answered) {
    auto wait = Runtime::WaitUntil(std::move(answered));
    co_await wait;
}

void SpadesControllerSimpleExample::UpdatePlayerButton(std::int32_t seat) {
    // The text, state and card lists are sized together in StartNewGame, so this one test covers
    // the three.
    if (seat < 0 || static_cast<std::size_t>(seat) >= playerTextBySeat.size()) return;
    const auto s = static_cast<std::size_t>(seat);
    auto& label = playerTextBySeat[s];
    if (!label) return;
    const Context& state = playerStateBySeat[s];
    // The label is built anew each time from the seat's cards and state, so a caller changes those
    // first and then calls this. A value not set leaves its line out: a hand of 13 and a bid of 3
    // alone give the name, "Hand Size 13" and "Bid 3".
    std::string text = SeatName(seat) + "\nHand Size " + std::to_string(cardsBySeat[s].size());
    std::int32_t number = 0;
    if (state.TryGetAs("bid", number)) text += "\nBid " + std::to_string(number);
    if (state.TryGetAs("tricks", number)) text += "\nTricks " + std::to_string(number);
    Card drawn;
    if (state.TryGetAs("drawn", drawn)) text += "\nDrawn " + drawn.ToString();
    // A total of zero bags is left out, as if it had never been set.
    if (state.TryGetAs("bagsTotal", number) && number > 0) text += "\nBags: " + std::to_string(number);
    if (state.TryGetAs("score", number)) text += "\nScore: " + std::to_string(number);
    label->SetText(text);
}

void SpadesControllerSimpleExample::HighlightPlayer(std::int32_t seat) {
    // With -1 no index matches, so each seat goes back to `playerColor`.
    for (std::size_t i = 0; i < playerImageBySeat.size(); ++i)
        if (auto& image = playerImageBySeat[i])
            image->SetColor(static_cast<std::int32_t>(i) == seat ? playerColorTurn : playerColor);
}

Runtime::Task<> SpadesControllerSimpleExample::DrawForDealer(ContextPtr eventContext) {
    // The context is not tested here, because GameEvent has already put an empty one in place of
    // null.
    auto player = PlayerOf(*eventContext);
    Card card;
    // Without a player or a card there is nothing to show, and the configured waits are skipped
    // too.
    if (!player || !eventContext->TryGetAs("card", card)) co_return;
    const std::int32_t seat = player->seat();
    if (seat < 0 || static_cast<std::size_t>(seat) >= playerStateBySeat.size()) {
        iDebug->LogError("The draw for dealer names seat " + std::to_string(seat) + ", which the table lacks");
        co_return;
    }
    // Stored at once but not shown: the label is updated further down, so a person sees the card
    // after pressing the button and not before.
    playerStateBySeat[static_cast<std::size_t>(seat)].Set("drawn", card);
    if (IsPerson(seat)) {
        HighlightPlayer(seat);
        SetMainLine(SeatName(seat) + " needs to draw a card to see if they're the dealer!");
        // Shared by the button's action and the wait, so the flag lives as long as the
        // longer-lived of the two.
        auto pressed = std::make_shared<bool>(false);
        QueueChoice("Draw Card for Dealer", [pressed] { *pressed = true; });
        auto answer = WaitForAnswer([pressed] { return *pressed; });
        co_await answer;
        HighlightPlayer(-1);
    }
    SetMainLine(SeatName(seat) + " drew a card: " + card.ToString());
    UpdatePlayerButton(seat);
    // Every wait keyed to the draw, one after another.
    for (const auto& entry : delayByGameEvents) {
        if (entry.key != "DrawForDealer") continue;
        const auto milliseconds = static_cast<long long>(entry.value * 1000.0f);
        if (milliseconds <= 0) continue;
        auto wait = Runtime::Delay(std::chrono::milliseconds(milliseconds));
        co_await wait;
    }
}

// Shows one board event and then waits, which paces the game. Each branch takes its values from
// the context and changes nothing when one it needs is missing; the wait at the end still follows.
Runtime::Task<> SpadesControllerSimpleExample::GameEvent(std::string eventName, ContextPtr eventContext,
                                                         Runtime::CancellationToken cancellationToken) {
    if (!eventContext) eventContext = MakeContext();
    if (iDebug)
        iDebug->Log(eventName + " triggered, context looks like: \n" + JsonExtensions::ToJsonPretty(*eventContext),
                    EventCategory);
    // The objectives hear of the event before the display changes. There is no system until the
    // first game is set up.
    if (objectiveSystem) objectiveSystem->DataEvent(eventName, eventContext);
    const Context& context = *eventContext;
    auto player = PlayerOf(context);
    const std::int32_t seat = player ? player->seat() : -1;
    const bool seatKnown = seat >= 0 && static_cast<std::size_t>(seat) < playerStateBySeat.size();
    // The 0 merely keeps the index in range; `s` is used in the branches below after a test of
    // `seatKnown`.
    const auto s = static_cast<std::size_t>(seatKnown ? seat : 0);
    Card card;
    std::int32_t number = 0;

    if (eventName == "DrawForDealer") {
        auto draw = DrawForDealer(eventContext);
        co_await draw;
        // Leaves here because DrawForDealer has done its own waiting; going on would add the
        // configured wait a second time.
        co_return;
    }
    if (eventName == "DrawForDealerWinner") {
        // Only the state changes here; a seat's label loses its "Drawn" line at its next update.
        for (auto& state : playerStateBySeat) state.Remove("drawn");
        if (player && context.TryGetAs("card", card))
            SetMainLine(SeatName(seat) + " won the draw for dealer with a " + card.ToString() +
                        "! Play starts to their left");
    } else if (eventName == "CardDealt") {
        if (seatKnown && context.TryGetAs("card", card)) {
            cardsBySeat[s].push_back(card);
            UpdatePlayerButton(seat);
        }
    } else if (eventName == "BidMade") {
        if (seatKnown && context.TryGetAs("bid", number)) {
            // The tricks still stand from the round before, so the new bid removes them and the
            // label shows none until the seat wins a trick.
            playerStateBySeat[s].Remove("tricks");
            playerStateBySeat[s].Set("bid", number);
            UpdatePlayerButton(seat);
            SetMainLine(SeatName(seat) + " has bid " + std::to_string(number));
        }
    } else if (eventName == "CardPlayed") {
        std::vector<Card> trick;
        if (seatKnown && context.TryGetAs("card", card) && context.TryGetAs("trick", trick)) {
            auto& hand = cardsBySeat[s];
            // Takes out one card equal to the played one. A card the driver does not know of
            // leaves the hand as it is.
            if (auto at = std::find(hand.begin(), hand.end(), card); at != hand.end()) hand.erase(at);
            UpdatePlayerButton(seat);
            bool flag = false;
            if (context.TryGetAs("isLead", flag) && flag)
                SetMainLine("Leading Trick Card: " + card.ToString());
            else
                SetMainLine("Current Trick: " + CardsText(trick));
            // The same flag is read again, and its value counts only when the lookup succeeded.
            // The marker is switched on here and hidden again by PresentGameChoices.
            if (context.TryGetAs("spadesBroken", flag) && flag && brokenSpadesWidget) brokenSpadesWidget->SetActive(true);
        }
    } else if (eventName == "TrickWon") {
        if (seatKnown && context.TryGetAs("card", card) && context.TryGetAs("tricksWonTotal", number)) {
            // The board's total is stored as it is, not counted here, so a missed event cannot
            // leave the label behind for long.
            playerStateBySeat[s].Set("tricks", number);
            UpdatePlayerButton(seat);
            std::string line = SeatName(seat) + " won the trick with a " + card.ToString() + "!";
            const bool person = IsPerson(seat);
            if (person) line += " That was YOU! Congrats!";
            SetMainLine(line);
            if (person) {
                auto wait = Runtime::Delay(PersonTrickWait);
                co_await wait;
                // A person's win returns with its fixed wait, so the configured "TrickWon" delay
                // applies to the other seats.
                co_return;
            }
        }
    } else if (eventName == "Scored") {
        std::int32_t added = 0;
        if (seatKnown && context.TryGetAs("scoreAdded", added) && context.TryGetAs("scoreTotal", number)) {
            playerStateBySeat[s].Set("score", number);
            UpdatePlayerButton(seat);
            std::string line = SeatName(seat) + " scored +" + std::to_string(added) + " points for a total of " +
                               std::to_string(number) + "!";
            std::int32_t bags = 0;
            // The two bag values are optional and looked up separately; a score without them is
            // still shown.
            if (context.TryGetAs("bagsEarned", bags)) line += "\nEarned " + std::to_string(bags) + " bags this round";
            if (context.TryGetAs("bagsTotal", bags)) playerStateBySeat[s].Set("bagsTotal", bags);
            SetMainLine(line);
            if (number >= 1) RaiseProgress(number);
        }
    } else if (eventName == "RoundStart" || eventName == "RoundOver") {
        // Nothing to show: the seat buttons already follow the deal and the scores.
    } else if (eventName == "SpadesGameResults") {
        // The board names the winning team; its seats are the winners.
        std::int32_t winningTeam = 0, winningScore = 0;
        if (context.TryGetAs("winningTeam", winningTeam) && context.TryGetAs("winningScore", winningScore)) {
            std::string names;
            // With teams on and the default names, a winning team of 1 matches seats 1 and 3 and
            // gives "easySpades & hardSpades".
            for (std::size_t i = 0; i < _seatPlayers.size(); ++i) {
                if (!_seatPlayers[i] || _seatPlayers[i]->team() != winningTeam) continue;
                if (!names.empty()) names += " & ";
                names += SeatName(static_cast<std::int32_t>(i));
                if (i < playerImageBySeat.size() && playerImageBySeat[i]) playerImageBySeat[i]->SetColor(WinnerColor);
            }
            // No seat of that team was found, so the team's number stands in for the names.
            if (names.empty()) names = "Team " + std::to_string(winningTeam);
            SetMainLine(names + " won the game with a final score of " + std::to_string(winningScore) + "!");
        } else {
            SetMainLine("The game is over.");
        }
        // Whatever the results said, the next game can be chosen.
        PresentGameChoices();
    } else {
        const std::string text =
            context.Contains("player") && player
                ? "Spades Game Event " + eventName + " for seat [" + std::to_string(seat) + "] occured, needs hookin' up!"
                : "Spades Game Event " + eventName + " occured, needs hookin' up!";
        // Read before the text turns red, so the line can get its own colour back after the wait.
        const Runtime::Color remembered = outputTextBox ? outputTextBox->GetColor() : Runtime::Color{1, 1, 1, 1};
        if (outputTextBox) {
            outputTextBox->SetText(text);
            outputTextBox->SetColor(Red);
        }
        if (iDebug) iDebug->LogWarning(text);
        auto wait = Runtime::Delay(UnpresentedEventWait, Runtime::DelayType::Scaled, cancellationToken);
        co_await wait;
        if (outputTextBox) outputTextBox->SetColor(remembered);
        // Returns before the configured wait: an event without a branch above waits 300 ms
        // whatever the list of delays says.
        co_return;
    }
    // The common end of the branches that did not return, including those with nothing to show, so
    // a delay set for "RoundStart" works as well.
    auto wait = ConfiguredWaitTask(eventName);
    co_await wait;
}

Runtime::Task<std::int32_t> SpadesControllerSimpleExample::FetchBidChoice(std::vector<Card> hand, std::int32_t minimum,
                                                                          std::int32_t maximum, std::int32_t seat) {
    HighlightPlayer(seat);
    // -1 stands for no answer yet, which works as long as -1 is not among the bids offered.
    auto answer = std::make_shared<std::int32_t>(-1);
    std::string line = SeatName(seat) + " has a bid to make! Hand: " + CardsText(hand);
    // An empty hand is taken as a bid made before the cards are seen.
    if (hand.empty()) line += " BLIND! (whoa, risk taker!)";
    SetMainLine(line);
    // Both ends are offered: 0 to 13 makes fourteen buttons. Each action copies its own `value`,
    // since the loop variable moves on.
    for (std::int32_t value = minimum; value <= maximum; ++value)
        QueueChoice("Bid " + std::to_string(value), [answer, value] { *answer = value; });
    auto wait = WaitForAnswer([answer] { return *answer != -1; });
    co_await wait;
    HighlightPlayer(-1);
    co_return *answer;
}

// Offers the cards of `hand` as buttons, while the text shows the seat's full hand from
// `cardsBySeat`; the two may differ.
Runtime::Task<Card> SpadesControllerSimpleExample::FetchPlayCardChoice(std::vector<Card> hand, std::vector<Card> trick,
                                                                       std::int32_t, std::int32_t, std::int32_t seat) {
    HighlightPlayer(seat);
    if (trick.empty())
        SetMainLine(SeatName(seat) + " is leading! Choose a new Leading Card for the Trick");
    else
        SetMainLine(SeatName(seat) + " must play a card! Current Trick: " + CardsText(trick) + "\nCurrent Full Hand: " +
                    (seat >= 0 && static_cast<std::size_t>(seat) < cardsBySeat.size()
                         ? CardsText(cardsBySeat[static_cast<std::size_t>(seat)])
                         : std::string()));
    // An empty optional means no answer yet, so no card has to be set aside as a marker.
    auto chosen = std::make_shared<std::optional<Card>>();
    for (const Card& card : hand) QueueChoice(card.ToString(), [chosen, card] { *chosen = card; });
    auto wait = WaitForAnswer([chosen] { return chosen->has_value(); });
    co_await wait;
    HighlightPlayer(-1);
    // The first star reaches through the shared pointer, the second takes the card, which is there
    // because the wait has ended.
    co_return **chosen;
}

Runtime::Task<bool> SpadesControllerSimpleExample::FetchBlindRoundChoice(std::int32_t seat) {
    HighlightPlayer(seat);
    SetMainLine("Blind Bidding Enabled! Does " + SeatName(seat) + " want to bid for Nil without seeing their cards?");
    // Three states are needed, so a plain bool would not do: -1 is unanswered, 0 asks to see the
    // cards and 1 chooses the blind bid.
    auto answer = std::make_shared<std::int32_t>(-1);
    QueueChoice("Show me cards please", [answer] { *answer = 0; });
    QueueChoice("Blind Nil me", [answer] { *answer = 1; });
    auto wait = WaitForAnswer([answer] { return *answer != -1; });
    co_await wait;
    HighlightPlayer(-1);
    co_return *answer == 1;
}

}  // namespace Tarnwick::Sample
