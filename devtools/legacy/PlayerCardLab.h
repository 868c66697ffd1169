#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/decks/Deck.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/InputField.h"
#include "runtime/util/Random.h"
#include "table/cards/CardController.h"
#include "table/hand/SpadesCardFanController.h"

namespace Tarnwick::Spades {

// A developer's bench for the table's hand fan: deals a chosen number of cards into it, removes one,
// marks one suit legal and runs the fan's spacing operations. An empty input is filled with the value
// used (13 cards, a random index, a random suit), so a second press repeats it.
class PlayerCardLab : public Runtime::Component {
public:
    // More views than this in one deal would only stall the frame; the fan holds a hand.
    static constexpr int MaximumCards = 52;

    Runtime::Ref<Runtime::GameObject> _playerHandTransform;
    Runtime::Ref<SpadesCardFanController> _cardFanController;
    Runtime::Ref<Runtime::InputField> _numberOfCardsInput;
    Runtime::Ref<Runtime::InputField> _numberOfCardsToDeleteInput;
    Runtime::Ref<Runtime::InputField> _setLegalSuitInput;
    Runtime::Ref<Runtime::GameObject> _discardPile;
    std::shared_ptr<Deck> _deck;
    std::vector<Runtime::Ref<CardController>> _cards;
    // Where the random choices come from; a test seeds it.
    std::shared_ptr<Runtime::Random> random = std::make_shared<Runtime::Random>();

    Runtime::Task<> GivePlayerCards();
    void RemoveRandomCard();
    void SetLegalCards();
    void ResetSpacing();
    void DynamicSpacing();

    // The whole number the text holds, or none.
    static std::optional<int> WholeNumber(const std::string& text);

protected:
    Runtime::Task<> Start() override;

private:
    void SortRectList();
};

}  // namespace Tarnwick::Spades
