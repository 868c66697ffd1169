#pragma once

#include <memory>
#include <string_view>

#include "rules/conditions/ICondition.h"

namespace Tarnwick::Conditions {

// The condition types by name (exact, case-sensitive).
class IConditionLibrary {
public:
    virtual ~IConditionLibrary() = default;

    // 0: never null. An unknown type is logged and answered with a type that measures 0.
    virtual std::shared_ptr<ICondition> GetFromType(std::string_view type) = 0;
};

}  // namespace Tarnwick::Conditions
