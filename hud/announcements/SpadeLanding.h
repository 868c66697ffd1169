#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

// The flying spade of a bid-met announcement has reached its score board: it shrinks away in 0.2 s.
void ShrinkLandedSpade(const Runtime::Ref<Runtime::GameObject>& spade);

}  // namespace Tarnwick::Spades
