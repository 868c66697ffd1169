#pragma once

#include <algorithm>
#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

// The cards of an older touch driver: its direct children, as they were when it started.
class CardsTouchController : public Runtime::Component {
public:
    std::vector<Runtime::Ref<Runtime::GameObject>> currentCardsList;

    bool IsCardInList(const Runtime::GameObject& selectedCard) const {
        return std::any_of(currentCardsList.begin(), currentCardsList.end(),
                           [&selectedCard](const auto& card) { return card.Get() == &selectedCard; });
    }

protected:
    Runtime::Task<> Start() override {
        currentCardsList.clear();
        for (auto* child : GetGameObject().Children()) currentCardsList.emplace_back(child);
        co_return;
    }
};

}  // namespace Tarnwick::Spades
