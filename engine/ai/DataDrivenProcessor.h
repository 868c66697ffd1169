#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ai/IDataDrivenProcessor.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick::Spades {

// The one weighing engine. Holds nothing between calls but its two services, so one processor may
// serve any number of decisions; the random source always belongs to the caller.
//
// The registered processor works over the rules' value fetcher, which reads remote variables for a
// node's `valueOverride`; a computer seat's or a weighted deck's processor works over a
// ContextValueFetcher, which measures move contexts and answers every override with its default.
class DataDrivenProcessor final : public IDataDrivenProcessor {
public:
    // GetResult's threshold: practically every entry with any weight stays in the draw.
    static constexpr float resultWeightThreshold = 0.0001f;

    // Takes IValueFetcher and IConditionSystem from the service locator, which fails for a missing one.
    DataDrivenProcessor();
    // Throws std::invalid_argument for a missing service.
    DataDrivenProcessor(std::shared_ptr<IValueFetcher> conditionValueFetcher,
                        std::shared_ptr<IConditionSystem> conditionSystem);

    WeightedChoice Choose(std::vector<WeightedChoice>& weightedChoices, Runtime::Random& random,
                          float weightThreshold) override;
    float CalculateWeight(const DataWeight& dataWeight, const Context& context) override;
    std::string GetResult(const WeightedContentData& weightedContentData, Runtime::Random& random,
                          const Context& context) override;

private:
    std::shared_ptr<IValueFetcher> contextValueFetcher;
    std::shared_ptr<IConditionSystem> conditionSystem;
};

}  // namespace Tarnwick::Spades
