/*
 * Keeps two lists of the same card views in step: the bench's own _cards and the cards of the fan
 * controller, which does the layout. A deal destroys the old views, awaits each new one, adds it
 * to both lists and then lets the fan sort and space them. Removal and legal marking work on
 * _cards and pass the result to the fan. Input fields are read through one strict parser, and text
 * it rejects ends the operation.
 */
#include "devtools/legacy/PlayerCardLab.h"

#include <algorithm>
#include <charconv>

#include "table/cards/CardFactory.h"
#include "table/cards/PlayingCard.h"

namespace Tarnwick::Spades {

// Only spaces around the number are tolerated: " 13 " gives 13, while "13a", blank text and a
// value too large for int give none.
std::optional<int> PlayerCardLab::WholeNumber(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    if (begin == end) return std::nullopt;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    if (*begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

Runtime::Task<> PlayerCardLab::Start() {
    _deck = std::make_shared<Deck>(1, true);
    co_return;
}

Runtime::Task<> PlayerCardLab::GivePlayerCards() {
    SpadesCardFanController* fan = _cardFanController.Get();
    if (!fan) co_return;
    if (!_deck) _deck = std::make_shared<Deck>(1, true);
    // A view usually sits in both _cards and the fan's lists. Sorting the pointers and dropping
    // repeats makes sure Destroy is called once per view.
    std::vector<CardController*> previous;
    for (auto& ref : _cards) previous.push_back(ref.Get());
    for (auto& ref : fan->cards) previous.push_back(ref.Get());
    for (auto& ref : fan->legalCards) previous.push_back(ref.Get());
    std::sort(previous.begin(), previous.end());
    previous.erase(std::unique(previous.begin(), previous.end()), previous.end());
    for (CardController* view : previous)
        if (view) view->Destroy();
    _cards.clear();
    fan->cards.clear();
    fan->legalCards.clear();

    Runtime::InputField* countInput = _numberOfCardsInput.Get();
    if (countInput && countInput->GetText().empty()) countInput->SetText("13");
    const std::optional<int> count = countInput ? WholeNumber(countInput->GetText()) : std::optional<int>(13);
    // The old hand is already gone here, so unreadable text leaves the fan empty. Zero or a
    // negative count also deals nothing, but still runs the layout below.
    if (!count) co_return;
    const int n = std::min(*count, MaximumCards);
    Runtime::GameObject* hand = _playerHandTransform.Get();
    if (!hand) co_return;
    for (int i = 0; i < n; ++i) {
        const Card card = _deck->DealCard();
        // Deck's rank 14 becomes 1 for CardLibrary::PlayingCard; the other ranks pass unchanged.
        const CardLibrary::PlayingCard playing(card.rank == 14 ? 1 : card.rank, card.suit);
        auto making = CardFactory::ControllerForCard(playing, *hand);
        Runtime::Ref<CardController> made = co_await making;
        CardController* view = made.Get();
        // The scene may have changed during the await, so the references are tested again before
        // the raw fan and hand pointers are used further.
        if (!view || !_cardFanController || !_playerHandTransform) co_return;
        view->GetGameObject().SetName("Card (" + card.ToString() + ")");
        _cards.push_back(made);
        fan->cards.push_back(made);
    }
    fan->PopulateCardsTransforms();
    for (auto& ref : _cards)
        if (CardController* view = ref.Get()) {
            view->SetScale(1);
            view->Flip(true, 0);
        }
    SortRectList();
    fan->SortAndRearrange();
    SetLegalCards();
    fan->ArrangeCards();
}

// Puts _cards in the fan's order. Views the fan does not hold get -1 and come first, keeping their
// relative order because the sort is stable.
void PlayerCardLab::SortRectList() {
    SpadesCardFanController* fan = _cardFanController.Get();
    if (!fan) return;
    const auto indexOf = [fan](const Runtime::Ref<CardController>& ref) {
        auto it = std::find_if(fan->cards.begin(), fan->cards.end(),
                               [&ref](const auto& other) { return other.Get() == ref.Get(); });
        return it == fan->cards.end() ? -1L : static_cast<long>(it - fan->cards.begin());
    };
    std::stable_sort(_cards.begin(), _cards.end(),
                     [&indexOf](const auto& a, const auto& b) { return indexOf(a) < indexOf(b); });
}

void PlayerCardLab::RemoveRandomCard() {
    SpadesCardFanController* fan = _cardFanController.Get();
    if (!fan) return;
    // Sorting first makes the typed index count positions in the fan's current order.
    SortRectList();
    Runtime::InputField* indexInput = _numberOfCardsToDeleteInput.Get();
    if (indexInput && indexInput->GetText().empty() && !_cards.empty())
        indexInput->SetText(std::to_string(random->Range(0, static_cast<std::int32_t>(_cards.size()))));
    const std::optional<int> index = indexInput ? WholeNumber(indexInput->GetText()) : std::nullopt;
    // With 13 cards, 12 removes the last one; pressing again with 12 still in the field does
    // nothing, as only 0 to 11 remain.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= _cards.size()) return;
    // A copy of the reference, since the erase below destroys the element it came from.
    const Runtime::Ref<CardController> removed = _cards[static_cast<std::size_t>(*index)];
    _cards.erase(_cards.begin() + *index);
    std::erase_if(fan->cards, [&removed](const auto& ref) { return ref.Get() == removed.Get(); });
    if (CardController* view = removed.Get()) {
        if (Runtime::GameObject* discard = _discardPile.Get())
            view->GetTransform().SetParent(&discard->GetTransform(), true);
        view->GetGameObject().SetActive(false);
    }
    fan->PopulateCardsTransforms();
    fan->SortAndRearrange();
    fan->ArrangeCards();
}

void PlayerCardLab::SetLegalCards() {
    SpadesCardFanController* fan = _cardFanController.Get();
    if (!fan) return;
    Runtime::InputField* suitInput = _setLegalSuitInput.Get();
    if (suitInput && suitInput->GetText().empty()) suitInput->SetText(std::to_string(random->Range(0, 4)));
    const std::optional<int> suitNumber = suitInput ? WholeNumber(suitInput->GetText()) : std::nullopt;
    if (!suitNumber) return;
    // Out-of-range numbers are pulled to the nearest suit value before the cast: 7 becomes 3 and
    // -2 becomes 0.
    const auto legal = static_cast<Suit>(std::clamp(*suitNumber, 0, 3));
    fan->legalCards.clear();
    for (auto& ref : _cards) {
        CardController* view = ref.Get();
        if (!view) continue;
        const bool isLegal = view->Card().GetSuit() == legal;
        if (isLegal) fan->legalCards.push_back(ref);
        view->SetSelectableVisualState(isLegal);
    }
}

void PlayerCardLab::ResetSpacing() {
    if (auto* fan = _cardFanController.Get()) fan->ArrangeCards();
}

void PlayerCardLab::DynamicSpacing() {
    // Forget lets the spacing task run on its own, so this method does not wait for it to end.
    if (auto* fan = _cardFanController.Get()) fan->AdjustCardSpacing().Forget();
}

}  // namespace Tarnwick::Spades
