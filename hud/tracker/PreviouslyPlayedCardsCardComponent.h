#pragma once

#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// One card of the played-cards panel; its object is named after the card, "(Sa)" for the ace of spades.
class PreviouslyPlayedCardsCardComponent : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::Text> cardTextBox;
    Runtime::Color playedColor{0.62f, 0.62f, 0.62f, 0.45f};
    Runtime::Color unplayedColor{0.13f, 0.13f, 0.13f, 1};

    void SetAsPlayed();
    void Reset();
    bool IsPlayed() const { return _played; }

private:
    bool _played = false;
};

}  // namespace Tarnwick::Spades
