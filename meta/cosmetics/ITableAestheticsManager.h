#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick {

// The table backs. The declaration order is the slot order other parts of the game rely on.
class ITableAestheticsManager {
public:
    using DisplayDataPtr = std::shared_ptr<const GenericDisplayData>;
    using CurrentValueChanged = std::function<void(const DisplayDataPtr& displayData)>;

    virtual ~ITableAestheticsManager() = default;

    // Subscribed until the subscription ends (or is passed to UnsubscribeTableAestheticsChanged); the
    // manager's own "TableSelection" post runs before the handlers subscribed after its initialization.
    virtual Runtime::Subscription SubscribeTableAestheticsChanged(CurrentValueChanged handler) = 0;
    virtual void UnsubscribeTableAestheticsChanged(Runtime::Subscription& subscription) = 0;
    // Null when the current name has no display row (logged).
    virtual DisplayDataPtr GetTable() = 0;
    virtual std::vector<DisplayDataPtr> GetAllTables() = 0;
    virtual bool IsUnlocked(const std::string& tableName) = 0;
    // Null when nothing is locked.
    virtual DisplayDataPtr RandomlyUnlockNewTable() = 0;
    virtual void SetTable(const std::string& tableName) = 0;
    virtual std::int32_t GetNumLocked() = 0;
    virtual bool IsUnlockButtonEnabled() = 0;
};

}  // namespace Tarnwick
