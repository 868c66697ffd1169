#pragma once

#include <memory>
#include <vector>

#include "rules/objectives/ObjectiveInstance.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Where the progress of limited objectives survives restarts. The declaration order is the slot order
// other parts of the game rely on.
class IObjectiveStorage {
public:
    virtual ~IObjectiveStorage() = default;

    // 0: replaces what is stored with these objectives. The instances are shared, so the storage may
    // write them later (at the end of the frame) as they are then.
    virtual void Save(std::vector<std::shared_ptr<ObjectiveInstance>> objectives) = 0;
    // 1: the stored objectives in stored order; empty when nothing is stored.
    virtual Runtime::Task<std::vector<std::shared_ptr<ObjectiveInstance>>> Load() = 0;
};

}  // namespace Tarnwick
