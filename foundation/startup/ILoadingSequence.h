#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/startup/ILoadingStep.h"

namespace Tarnwick::LoadingSequence {

using LoadingStepList = std::vector<std::shared_ptr<ILoadingStep>>;

// An ordered list of steps under a name; iterating it yields the steps in run order (entries may be
// null and are then skipped by the runner).
class ILoadingSequence {
public:
    virtual ~ILoadingSequence() = default;

    virtual std::string Name() const = 0;
    virtual const LoadingStepList& Steps() const = 0;

    LoadingStepList::const_iterator begin() const { return Steps().begin(); }
    LoadingStepList::const_iterator end() const { return Steps().end(); }
};

}  // namespace Tarnwick::LoadingSequence
