#pragma once

#include <cstdint>
#include <memory>

#include "content/conditions/ConditionReads.h"

namespace Tarnwick::Conditions {

// The condition types of remote configuration and the app's version. Remote variables are read through
// the IConditionRemoteValues registered at evaluation (the remote configuration service otherwise).

// The hash of the remote text `measure` (default "Default"); 1 without remote configuration.
class ConfigString final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The remote bool `measure` as 1/0, defaulting to what the row expects (its comparison is 1); 1 without
// remote configuration.
class ConfigBool final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// The remote integer `measure` (default 0); 0 without remote configuration.
class ConfigInt final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 when the app's version is at least the remote version text `measure` (the app's own version when
// `measure` is empty or the variable is unset). A version text that does not read is logged and gives 0.
class VersionCheck final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// As VersionCheck, of the recommended version stored under "recommendedVersion" (the app's version
// until one is stored); an empty stored text gives 0.
class LocalRecommendedVersionCheck final : public ServiceCondition {
public:
    static constexpr const char* RecommendedVersionKey = "recommendedVersion";

    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

// 1 once the statistic "lifetimeRoundCount" reaches the remote integer "ads.banner.disable.after.rounds"
// (default 0), else 0.
class BannerDisabledByRoundsRequirements final : public ServiceCondition {
public:
    using ServiceCondition::ServiceCondition;
    std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) override;
};

}  // namespace Tarnwick::Conditions
