#pragma once

#include <vector>

#include "runtime/core/CancellationToken.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class CardController;

// How the playable-card hint moves the cards. Everything a call starts stops with its token.
class ISuggestedCardAnimation {
public:
    using Cards = std::vector<Runtime::Ref<CardController>>;

    virtual ~ISuggestedCardAnimation() = default;
    virtual void StartAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) = 0;
    virtual void FinishAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) = 0;
};

}  // namespace Tarnwick::Spades
