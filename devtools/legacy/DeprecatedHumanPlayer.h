#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/samples/SettableSeatPlayer.h"
#include "engine/board/ISpadesPlayer.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/cards/CardController.h"
#include "table/cards/PlayingCard.h"

namespace Tarnwick::Spades {

class CardFanController;
class CardSelectController;

// One number button of the older table's bid row.
class BidChoiceButton : public Runtime::Component {
public:
    static constexpr const char* NilCaptionVariable = "bidding.NilBidButton";

    Runtime::Ref<Runtime::Text> displayText;
    Runtime::Ref<Runtime::Button> button;
    std::function<void(std::int32_t)> _onButtonPress;
    std::int32_t value = 0;
    // Builds another button like this one under a parent; the scene that authors the row supplies it.
    std::function<BidChoiceButton*(Runtime::GameObject& parent)> makeCopy;

    void Setup(std::int32_t num, std::function<void(std::int32_t)> onButtonPress);
    // Shows `caption` instead of the number (the blind-nil question asks with two such buttons).
    void SetupWithCaption(std::int32_t num, const std::string& caption,
                          std::function<void(std::int32_t)> onButtonPress);
    void DisableButton(std::int32_t num);
    // The caption of a bid: the number, or the remote caption of nil for 0.
    static std::string CaptionFor(std::int32_t num);

protected:
    Runtime::Task<> Start() override;

private:
    void Show(std::int32_t num, const std::string& caption);
    void OnClick();
    // The authored colours, which a disabled button greys and Setup restores.
    void KeepColours();
    bool _coloursKept = false;
    Runtime::Color _imageColour;
    Runtime::Color _textColour;
};

// A bid button with a border that can show it selected. Nothing creates it; scenes may author it.
class BidChoiceButtonTwoTap : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> displayText;
    Runtime::Ref<Runtime::Button> button;
    Runtime::Ref<Runtime::Image> borderReference;
    Runtime::Color unselectedBorderColor = Runtime::Color(1, 1, 1, 1);
    Runtime::Color selectedBorderColor = Runtime::Color(1, 0.85f, 0.2f, 1);
    std::function<void(std::int32_t)> _onButtonPress;
    std::int32_t value = 0;

    void Setup(std::int32_t num, std::function<void(std::int32_t)> onButtonPress);
    void DisableButton(std::int32_t num);
    void SetBorderColor(bool selected);

protected:
    Runtime::Task<> Start() override;
};

// The older table's human seat: bids with the bid row's number buttons, plays by a tap on a card of
// its hand row, and answers the blind-nil question with two buttons of the same row.
class SpadesVisualizedDeprecatedPlayer final : public Sample::SettableSeatPlayer, public ISpadesLocalPlayer {
public:
    static constexpr const char* BlindNilCaption = "Blind Nil";
    static constexpr const char* SeeCardsCaption = "See Cards";

    SpadesVisualizedDeprecatedPlayer(Runtime::Ref<CardFanController> handController, std::int32_t seat,
                                     std::int32_t team, Runtime::Ref<Runtime::GameObject> bidLayoutGroup);

    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override;
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                 std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) override;
    Runtime::Task<bool> PromptBlindRound() override;

    static bool HandContains(const std::vector<Card>& hand, const CardLibrary::PlayingCard& visualizedCard);

    Runtime::Ref<CardFanController> handController;
    Runtime::Ref<Runtime::GameObject> bidLayoutGroup;
    std::vector<Runtime::Ref<CardController>> playableControllers;
    std::vector<Runtime::Ref<CardController>> nonPlayableControllers;

    // The card views' taps reach a card only through the scene's card selection.
    static CardSelectController* TapReaderOf(const Runtime::GameObject& object);

private:
    struct Choice;
    // Shows the buttons for `values` (captions by `caption`); false when the row has none to copy.
    bool ShowButtons(const std::vector<std::int32_t>& values, const std::function<std::string(std::int32_t)>& caption,
                     const std::shared_ptr<Choice>& choice);
    void HidePanel();
    static Runtime::Task<std::int32_t> AwaitNumber(Runtime::BoundTo owner, std::shared_ptr<Choice> choice);
    static Runtime::Task<Card> AwaitCard(Runtime::BoundTo owner, std::shared_ptr<Choice> choice);
    static Runtime::Task<bool> AwaitBlind(Runtime::BoundTo owner, std::shared_ptr<Choice> choice);
};

}  // namespace Tarnwick::Spades
