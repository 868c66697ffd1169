#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick {

// The card backs. The declaration order is the slot order other parts of the game rely on.
class ICardAestheticsManager {
public:
    using DisplayDataPtr = std::shared_ptr<const GenericDisplayData>;
    using CurrentValueChanged = std::function<void(const DisplayDataPtr& displayData)>;

    virtual ~ICardAestheticsManager() = default;

    // Null when the current name has no display row (logged).
    virtual DisplayDataPtr GetCard() = 0;
    virtual std::vector<DisplayDataPtr> GetAllCards() = 0;
    virtual bool IsUnlocked(const std::string& cardName) = 0;
    // Null when nothing is locked.
    virtual DisplayDataPtr RandomlyUnlockNewCard() = 0;
    virtual void SetCard(const std::string& cardName) = 0;
    virtual std::int32_t GetNumLocked() = 0;
    virtual bool IsUnlockButtonEnabled() = 0;
    // Subscribed until the subscription ends (or is passed to UnsubscribeCardAestheticsChanged); the
    // manager's own "CardSelection" post runs before the handlers subscribed after its initialization.
    virtual Runtime::Subscription SubscribeCardAestheticsChanged(CurrentValueChanged handler) = 0;
    virtual void UnsubscribeCardAestheticsChanged(Runtime::Subscription& subscription) = 0;
};

}  // namespace Tarnwick
