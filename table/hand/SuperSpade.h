#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class CardController;

// Lets a scene event play the Super Spade morph on one card where it lies.
class SuperSpade : public Runtime::Component {
public:
    Runtime::Ref<CardController> targetCard;

    // Ends when the morph has landed; at once, logged, without a card or a morph on it.
    Runtime::Task<> TriggerSuperSpade();
};

}  // namespace Tarnwick::Spades
