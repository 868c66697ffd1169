#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/conditions/IConditionRemoteValues.h"

namespace Tarnwick::Conditions {

// The remote configuration service registered at the moment of each read; the fallback when none is.
// Reading before that service is ready throws as the service does.
class RemoteConfigConditionValues final : public IConditionRemoteValues {
public:
    bool IsAvailable() const override;
    std::string GetString(const std::string& name, const std::string& fallback) const override;
    bool GetBool(const std::string& name, bool fallback) const override;
    std::int64_t GetInt(const std::string& name, std::int64_t fallback) const override;

    // The registered IConditionRemoteValues, or an instance of this class; never null.
    static std::shared_ptr<IConditionRemoteValues> Resolve();
};

}  // namespace Tarnwick::Conditions
