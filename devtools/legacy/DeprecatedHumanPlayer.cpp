/*
 * Puts the board's three questions, a bid, a card and the blind-nil choice, to a person and
 * returns the answers as tasks. Each question gets its own shared `Choice`: the button callbacks,
 * card taps and forfeit observer hold it weakly and write the answer into it, while a waiting
 * coroutine holds it strongly and polls it. Once an answer is there, the coroutine undoes what the
 * question set up on the scene and returns the result. If the row or its buttons cannot show a
 * question, a logged default is returned without waiting.
 */
#include "devtools/legacy/DeprecatedHumanPlayer.h"

#include <algorithm>
#include <optional>

#include "devtools/legacy/CardFanController.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "table/CardSelectController.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

namespace {

// Answers whichever question is open in the person's place: a bid of 1 fitted to the allowed
// range, the first playable card, or no to blind nil.
constexpr const char* ForfeitNotification = "RequestForfeit";
const Runtime::Color DisabledGrey(0.5f, 0.5f, 0.5f, 1);

// Goes to the platform log when no `IDebug` is registered, so the fallback answers below still
// leave a trace.
void LogError(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}

void PlayBidClick() {
    if (auto* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.bidButtonClick, false);
}

}  // namespace

// BidChoiceButton ----------------------------------------------------------------------------------------------

std::string BidChoiceButton::CaptionFor(std::int32_t num) {
    // Only 0 needs the lookup. The caption is "0" both when the service is not registered and, as
    // the default handed to it, when the variable has no value.
    if (num != 0) return std::to_string(num);
    using Dovrekant::Application::Configuration::RemoteConfigService;
    if (auto remote = GameSystems::TryGet<RemoteConfigService>())
        return remote->GetVariable<std::string>(NilCaptionVariable, std::string("0"));
    return "0";
}

void BidChoiceButton::KeepColours() {
    // The colours are read once, before anything here changes them. A second reading after
    // `DisableButton` would keep the grey as the authored colour, and `SetupWithCaption` would
    // then restore grey.
    if (_coloursKept) return;
    _coloursKept = true;
    // The image is looked up on the button's own object, which need not be this component's
    // object. White stands in for a missing image or text.
    Runtime::Image* image = button ? button->GetGameObject().GetComponent<Runtime::Image>() : nullptr;
    _imageColour = image ? image->GetColor() : Runtime::Color(1, 1, 1, 1);
    _textColour = displayText ? displayText->GetColor() : Runtime::Color(1, 1, 1, 1);
}

void BidChoiceButton::Show(std::int32_t num, const std::string& caption) {
    // Must come before any recolouring. Both callers run `Show` first and only then write colours,
    // so the kept ones are the authored ones.
    KeepColours();
    GetGameObject().SetActive(true);
    value = num;
    if (auto* text = displayText.Get()) text->SetText(caption);
}

void BidChoiceButton::Setup(std::int32_t num, std::function<void(std::int32_t)> onButtonPress) {
    SetupWithCaption(num, CaptionFor(num), std::move(onButtonPress));
}

void BidChoiceButton::SetupWithCaption(std::int32_t num, const std::string& caption,
                                       std::function<void(std::int32_t)> onButtonPress) {
    Show(num, caption);
    if (auto* control = button.Get()) {
        // Undoes `DisableButton`, since the same button object serves one question after another
        // and may have been greyed and locked before.
        control->SetInteractable(true);
        if (auto* image = control->GetGameObject().GetComponent<Runtime::Image>()) image->SetColor(_imageColour);
    }
    if (auto* text = displayText.Get()) text->SetColor(_textColour);
    // Replaces the callback of the previous question, so a press reports to the question now on
    // show.
    _onButtonPress = std::move(onButtonPress);
}

void BidChoiceButton::DisableButton(std::int32_t num) {
    Show(num, CaptionFor(num));
    if (auto* control = button.Get()) {
        if (auto* image = control->GetGameObject().GetComponent<Runtime::Image>()) image->SetColor(DisabledGrey);
        // This is what blocks presses: the callback of an earlier setup stays in place and is not
        // cleared here.
        control->SetInteractable(false);
    }
    if (auto* text = displayText.Get()) text->SetColor(DisabledGrey);
}

Runtime::Task<> BidChoiceButton::Start() {
    // Subscribes once for the button's life. `OnClick` looks up the callback at press time, so
    // setups may come before or after this and need no new subscription.
    if (auto* control = button.Get()) control->OnClick().Subscribe(*this, [this] { OnClick(); });
    co_return;
}

void BidChoiceButton::OnClick() {
    if (!_onButtonPress) return;
    // Runs a copy, because the callback may lead to another setup that replaces `_onButtonPress`
    // while it is still executing.
    const auto press = _onButtonPress;
    press(value);
    PlayBidClick();
}

// BidChoiceButtonTwoTap ------------------------------------------------------------------------------------------

void BidChoiceButtonTwoTap::Setup(std::int32_t num, std::function<void(std::int32_t)> onButtonPress) {
    GetGameObject().SetActive(true);
    value = num;
    if (auto* text = displayText.Get()) text->SetText(BidChoiceButton::CaptionFor(num));
    _onButtonPress = std::move(onButtonPress);
}

void BidChoiceButtonTwoTap::DisableButton(std::int32_t num) {
    GetGameObject().SetActive(true);
    value = num;
    if (auto* text = displayText.Get()) {
        text->SetText(BidChoiceButton::CaptionFor(num));
        text->SetColor(DisabledGrey);
    }
    if (auto* control = button.Get()) {
        if (auto* image = control->GetGameObject().GetComponent<Runtime::Image>()) image->SetColor(DisabledGrey);
        control->SetInteractable(false);
    }
}

// Selection is only a colour here: neither the value nor the callback changes, and a click does
// not call this, so whoever handles the press has to move the border.
void BidChoiceButtonTwoTap::SetBorderColor(bool selected) {
    if (auto* border = borderReference.Get()) border->SetColor(selected ? selectedBorderColor : unselectedBorderColor);
}

Runtime::Task<> BidChoiceButtonTwoTap::Start() {
    if (auto* control = button.Get())
        control->OnClick().Subscribe(*this, [this] {
            if (!_onButtonPress) return;
            // Copied for the same reason as in `BidChoiceButton::OnClick`: the handler may assign
            // a new callback during the call.
            const auto press = _onButtonPress;
            press(value);
            PlayBidClick();
        });
    co_return;
}

// SpadesVisualizedDeprecatedPlayer ----------------------------------------------------------------------------------

namespace {

// A question stops being watched once the hand row it belongs to is gone with its scene.
template <class Choice>
Runtime::CancellationToken HandGone(const Choice& choice) {
    return choice.hand ? choice.hand->DestroyCancellationToken() : Runtime::CancellationToken();
}

}  // namespace

// One open question to the person: what the buttons or the cards answered, and what to undo afterwards.
struct SpadesVisualizedDeprecatedPlayer::Choice {
    // -1 means unanswered and is what the waits test for, so it can't be offered as a button
    // value. Bids use their own number; blind nil uses 1 for yes and 0 for no.
    std::int32_t number = -1;
    std::optional<CardLibrary::PlayingCard> card;
    // The views this question changed, kept so that `AwaitCard` restores exactly those, whatever
    // the row holds by then.
    std::vector<Runtime::Ref<CardController>> playable;
    std::vector<Runtime::Ref<CardController>> nonPlayable;
    // Kept from the time of asking, so views are unregistered from the same reader they were
    // registered with.
    Runtime::Ref<CardSelectController> reader;
    Runtime::Ref<Runtime::GameObject> panel;
    // Supplies the token that ends the wait, and for blind nil the cards to flip after the answer.
    Runtime::Ref<CardFanController> hand;
    // The forfeit observer lives as long as this anchor.
    std::shared_ptr<int> forfeitAnchor = std::make_shared<int>(0);
};

SpadesVisualizedDeprecatedPlayer::SpadesVisualizedDeprecatedPlayer(Runtime::Ref<CardFanController> hand,
                                                                   std::int32_t seat, std::int32_t team,
                                                                   Runtime::Ref<Runtime::GameObject> bidGroup)
    : SettableSeatPlayer(seat, team), handController(std::move(hand)), bidLayoutGroup(std::move(bidGroup)) {}

bool SpadesVisualizedDeprecatedPlayer::HandContains(const std::vector<Card>& hand,
                                                    const CardLibrary::PlayingCard& visualizedCard) {
    return std::any_of(hand.begin(), hand.end(), [&visualizedCard](const Card& card) {
        // An ace may be 14 in the board's hand and 1 on the view, so that pair matches too: a hand
        // ace of 14 equals a view of rank 1 in the same suit. Other ranks must be equal.
        return card.suit == visualizedCard.GetSuit() &&
               (card.rank == visualizedCard.Rank() || (card.rank == 14 && visualizedCard.Rank() == 1));
    });
}

CardSelectController* SpadesVisualizedDeprecatedPlayer::TapReaderOf(const Runtime::GameObject& object) {
    // Climbs to the topmost object first, as the reader may sit in a different branch from the
    // cards. The result is null when the whole tree has none.
    const Runtime::GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    if (auto* found = root->GetComponent<CardSelectController>()) return found;
    return root->GetComponentInChildren<CardSelectController>(true);
}

bool SpadesVisualizedDeprecatedPlayer::ShowButtons(const std::vector<std::int32_t>& values,
                                                   const std::function<std::string(std::int32_t)>& caption,
                                                   const std::shared_ptr<Choice>& choice) {
    Runtime::GameObject* group = bidLayoutGroup.Get();
    if (!group) return false;
    if (Runtime::GameObject* panel = group->Parent()) {
        // The panel is shown before it is known whether a button can be, so a caller that gets
        // false has to hide it again.
        panel->SetActive(true);
        choice->panel = Runtime::Ref<Runtime::GameObject>(*panel);
    }
    // A copy taken before the loop: buttons added below don't change `n`, so "reuse" and "copy"
    // stay clearly divided.
    const std::vector<Runtime::GameObject*> children = group->Children();
    const std::size_t n = children.size();
    BidChoiceButton* templateButton = nullptr;
    std::size_t shown = 0;
    // Buttons keep their callback after the question ends. A weak reference stops them from
    // keeping the old question alive and turns a late press into nothing.
    const std::weak_ptr<Choice> answer = choice;
    const auto callback = [answer](std::int32_t number) {
        if (auto open = answer.lock()) open->number = number;
    };
    std::size_t i = 0;
    for (; i < values.size(); ++i) {
        BidChoiceButton* button = nullptr;
        if (i < n) {
            button = children[i]->GetComponent<BidChoiceButton>();
            // The template comes from the children already in the row, so the row needs at least
            // one button there before more can be made.
            if (button && !templateButton) templateButton = button;
        } else if (templateButton && templateButton->makeCopy) {
            button = templateButton->makeCopy(*group);
        }
        if (!button) continue;
        if (caption)
            button->SetupWithCaption(values[i], caption(values[i]), callback);
        else
            button->Setup(values[i], callback);
        ++shown;
    }
    // Removes the children left over from a longer question. After 14 buttons for bids 0 to 13,
    // the two blind-nil values reuse the first two, and `k` runs from 14 down to 3, destroying the
    // other twelve.
    for (std::size_t k = n; k > i; --k) Runtime::Destroy(*children[k - 1]);
    return shown > 0;
}

void SpadesVisualizedDeprecatedPlayer::HidePanel() {
    if (Runtime::GameObject* group = bidLayoutGroup.Get())
        if (Runtime::GameObject* panel = group->Parent()) panel->SetActive(false);
}

Runtime::Task<std::int32_t> SpadesVisualizedDeprecatedPlayer::Bid(const std::vector<Card>&, std::int32_t minimum,
                                                                  std::int32_t maximum, ContextPtr) {
    auto choice = std::make_shared<Choice>();
    choice->hand = handController;
    std::vector<std::int32_t> values;
    for (std::int32_t bid = minimum; bid <= maximum; ++bid) values.push_back(bid);
    CardFanController* hand = handController.Get();
    if (!ShowButtons(values, {}, choice) || !hand) {
        // Without a button to press the board would wait for ever.
        LogError("The bid row has no bid button to ask seat " + std::to_string(_seat) + " with; bidding " +
                 std::to_string(minimum));
        // `ShowButtons` may have opened the panel before failing, and `AwaitNumber`, which
        // normally closes it, does not run on this path.
        HidePanel();
        return Runtime::FromResult(minimum);
    }
    // With a range of 0 to 13 a forfeit bids 1, with 2 to 13 it bids 2, and with 0 to 0 it bids 0.
    // The inner `max` keeps the bounds in the order `std::clamp` requires.
    const std::int32_t forfeitBid = std::clamp<std::int32_t>(1, minimum, std::max(minimum, maximum));
    const std::weak_ptr<Choice> open = choice;
    NotificationManager::AddObserver(ForfeitNotification, NotificationOwner(choice->forfeitAnchor),
                                     [open, forfeitBid](const NotificationPtr&) {
                                         if (auto answer = open.lock()) answer->number = forfeitBid;
                                     });
    return AwaitNumber(Runtime::BoundTo{*hand}, std::move(choice));
}

// Static, with all it needs in `choice`, so it doesn't touch the player object after suspending.
Runtime::Task<std::int32_t> SpadesVisualizedDeprecatedPlayer::AwaitNumber(Runtime::BoundTo,
                                                                          std::shared_ptr<Choice> choice) {
    auto answered = Runtime::WaitUntil([choice] { return choice->number != -1; }, HandGone(*choice));
    co_await answered;
    // Ends the forfeit observer first, so a forfeit sent later cannot write into a question that
    // is already answered.
    choice->forfeitAnchor.reset();
    if (auto* panel = choice->panel.Get()) panel->SetActive(false);
    co_return choice->number;
}

// `hand` holds the cards that may be played: matching views become tappable, the others are shown
// as not selectable. It is read only before this returns, so the coroutine keeps no reference to
// the caller's vector.
Runtime::Task<Card> SpadesVisualizedDeprecatedPlayer::PlayCard(const std::vector<Card>& hand, const std::vector<Card>&,
                                                               std::int32_t, std::int32_t, ContextPtr) {
    playableControllers.clear();
    nonPlayableControllers.clear();
    auto choice = std::make_shared<Choice>();
    CardFanController* row = handController.Get();
    if (row) {
        choice->hand = Runtime::Ref<CardFanController>(*row);
        if (auto* reader = TapReaderOf(row->GetGameObject()))
            choice->reader = Runtime::Ref<CardSelectController>(*reader);
        const std::weak_ptr<Choice> open = choice;
        for (auto& ref : row->cards) {
            CardController* view = ref.Get();
            if (!view) continue;
            if (HandContains(hand, view->Card())) {
                view->SetHilightOnHover(true);
                view->CardSelected = [open](CardController& tapped) {
                    // The first tap wins; further taps before the coroutine removes the handlers
                    // are ignored.
                    if (auto answer = open.lock(); answer && !answer->card) answer->card = tapped.Card();
                };
                if (auto* reader = choice->reader.Get()) reader->RegisterCard(view->GetGameObject(), *view);
                choice->playable.push_back(ref);
            } else {
                view->SetSelectableVisualState(false);
                choice->nonPlayable.push_back(ref);
            }
        }
    }
    // Copies for outside readers. They stay filled after the answer until the next call, while the
    // cleanup works from the lists in `choice`.
    playableControllers = choice->playable;
    nonPlayableControllers = choice->nonPlayable;
    if (!row || choice->playable.empty()) {
        // Nothing to tap: the row does not show the playable cards, so the first of them is played.
        LogError("Seat " + std::to_string(_seat) +
                 " has no playable card view to tap; playing the first playable card");
        // Thrown straight from this call and not through the task, as `PlayCard` is no coroutine.
        // Without it `front()` on an empty vector would be undefined.
        if (hand.empty()) throw std::logic_error("The board asked for a card from an empty hand");
        return Runtime::FromResult(hand.front());
    }
    const std::weak_ptr<Choice> open = choice;
    NotificationManager::AddObserver(ForfeitNotification, NotificationOwner(choice->forfeitAnchor),
                                     [open](const NotificationPtr&) {
                                         auto answer = open.lock();
                                         if (!answer || answer->card) return;
                                         // Takes the first playable view, in row order, that still
                                         // exists. A tap already made stands.
                                         for (auto& ref : answer->playable)
                                             if (CardController* view = ref.Get()) {
                                                 answer->card = view->Card();
                                                 return;
                                             }
                                     });
    return AwaitCard(Runtime::BoundTo{*row}, std::move(choice));
}

Runtime::Task<Card> SpadesVisualizedDeprecatedPlayer::AwaitCard(Runtime::BoundTo, std::shared_ptr<Choice> choice) {
    auto tapped = Runtime::WaitUntil([choice] { return choice->card.has_value(); }, HandGone(*choice));
    co_await tapped;
    choice->forfeitAnchor.reset();
    for (auto& ref : choice->playable)
        if (CardController* view = ref.Get()) {
            view->SetHilightOnHover(false);
            view->CardSelected = nullptr;
            if (auto* reader = choice->reader.Get()) reader->UnregisterCard(view->GetGameObject());
        }
    for (auto& ref : choice->nonPlayable)
        if (CardController* view = ref.Get()) view->SetSelectableVisualState(true);
    const CardLibrary::PlayingCard& chosen = *choice->card;
    // Turns the view's ace back into the board's form, the reverse of `HandContains`: rank 1
    // becomes 14, and a 12 stays 12.
    co_return Card(chosen.Rank() == 1 ? 14 : chosen.Rank(), chosen.GetSuit());
}

Runtime::Task<bool> SpadesVisualizedDeprecatedPlayer::PromptBlindRound() {
    // The question is asked on the bid row: one button bids blind nil, the other looks at the cards.
    auto choice = std::make_shared<Choice>();
    choice->hand = handController;
    CardFanController* hand = handController.Get();
    const auto caption = [](std::int32_t value) { return std::string(value == 1 ? BlindNilCaption : SeeCardsCaption); };
    // The order puts "Blind Nil" on the first button. Without a hand row `ShowButtons` is not even
    // called, as there would be nothing to bind the wait to.
    if (!hand || !ShowButtons({1, 0}, caption, choice)) {
        LogError("The bid row cannot ask seat " + std::to_string(_seat) + " about blind nil; answering no");
        HidePanel();
        // `AwaitBlind` flips the cards after either answer; since it doesn't run here, the same
        // flip is done at once.
        if (hand)
            for (auto& ref : hand->cards)
                if (CardController* view = ref.Get()) view->Flip(true, 0.25f);
        return Runtime::FromResult(false);
    }
    const std::weak_ptr<Choice> open = choice;
    NotificationManager::AddObserver(ForfeitNotification, NotificationOwner(choice->forfeitAnchor),
                                     [open](const NotificationPtr&) {
                                         // Counts as "See Cards", but only while nothing has been
                                         // pressed.
                                         if (auto answer = open.lock(); answer && answer->number == -1)
                                             answer->number = 0;
                                     });
    return AwaitBlind(Runtime::BoundTo{*hand}, std::move(choice));
}

Runtime::Task<bool> SpadesVisualizedDeprecatedPlayer::AwaitBlind(Runtime::BoundTo, std::shared_ptr<Choice> choice) {
    auto answered = Runtime::WaitUntil([choice] { return choice->number != -1; }, HandGone(*choice));
    co_await answered;
    choice->forfeitAnchor.reset();
    if (auto* panel = choice->panel.Get()) panel->SetActive(false);
    // Looked up again after the wait and flipped whatever the answer, so the cards are turned for
    // a blind-nil bidder as well.
    if (CardFanController* hand = choice->hand.Get())
        for (auto& ref : hand->cards)
            if (CardController* view = ref.Get()) view->Flip(true, 0.25f);
    co_return choice->number == 1;
}

}  // namespace Tarnwick::Spades
