#include "engine/ai/DataDrivenProcessor.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "foundation/core/GameSystems.h"

namespace Tarnwick::Spades {

namespace {

// 2^63, the first float above the 64-bit range.
constexpr float TwoToThe63 = 9223372036854775808.0f;

// A node's value as the default of an override: toward zero, held to the 64-bit range (a data value
// out of range must not be undefined behaviour), not a number as 0.
std::int64_t TruncateToInt64(float value) {
    if (std::isnan(value)) return 0;
    if (value >= TwoToThe63) return std::numeric_limits<std::int64_t>::max();
    if (value < -TwoToThe63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

enum class Operation { None, Add, Subtract, Multiply, Divide, Difference, AddMultiplyChildren };

// By length first: every weight of every decision names its operation.
Operation OperationOf(std::string_view text) {
    const auto either = [text](std::string_view lower, std::string_view upper) { return text == lower || text == upper; };
    switch (text.size()) {
        case 3: return either("add", "Add") ? Operation::Add : Operation::None;
        case 6: return either("divide", "Divide") ? Operation::Divide : Operation::None;
        case 8:
            if (either("subtract", "Subtract")) return Operation::Subtract;
            return either("multiply", "Multiply") ? Operation::Multiply : Operation::None;
        case 10: return either("difference", "Difference") ? Operation::Difference : Operation::None;
        case 19:
            return either("addMultiplyChildren", "AddMultiplyChildren") ? Operation::AddMultiplyChildren : Operation::None;
        default: return Operation::None;
    }
}

}  // namespace

DataDrivenProcessor::DataDrivenProcessor()
    : DataDrivenProcessor(GameSystems::Get<IValueFetcher>(), GameSystems::Get<IConditionSystem>()) {}

DataDrivenProcessor::DataDrivenProcessor(std::shared_ptr<IValueFetcher> conditionValueFetcher,
                                         std::shared_ptr<IConditionSystem> conditions)
    : contextValueFetcher(std::move(conditionValueFetcher)), conditionSystem(std::move(conditions)) {
    if (!contextValueFetcher) throw std::invalid_argument("DataDrivenProcessor needs a value fetcher");
    if (!conditionSystem) throw std::invalid_argument("DataDrivenProcessor needs a condition system");
}

float DataDrivenProcessor::CalculateWeight(const DataWeight& dataWeight, const Context& context) {
    const bool any = dataWeight.passOnAnyCondition;
    if (!conditionSystem->Evaluate(std::span<const ConditionData>(dataWeight.conditions), context, any)) return 0.0f;
    if (!conditionSystem->Evaluate(std::span<const std::string>(dataWeight.conditionNames), context, any)) return 0.0f;

    float sum = 0.0f;
    if (dataWeight.weights)
        for (const DataWeight& child : *dataWeight.weights) sum += CalculateWeight(child, context);

    float v = dataWeight.value;
    if (!dataWeight.valueOverride.empty()) {
        const std::int64_t fallback = TruncateToInt64(dataWeight.value);
        v = static_cast<float>(contextValueFetcher->FetchFromStaticKey(dataWeight.valueOverride, fallback));
    }

    if (dataWeight.valueContextKey.empty() || dataWeight.valueContextOperation.empty()) return sum + v;

    const std::int64_t n =
        contextValueFetcher->FetchValue(dataWeight.valueContextKey, context, dataWeight.valueContextMeasure);
    const float a = static_cast<float>(n);
    // The data spells the operations in two ways only; anything else (other capitals included) keeps
    // just the children, which is how profiles switch a node's own value off.
    switch (OperationOf(dataWeight.valueContextOperation)) {
        case Operation::Add: return sum + (v + a);
        case Operation::Subtract: return sum - (v + a);
        case Operation::Multiply: return sum + v * a;
        case Operation::Divide: return n > 0 ? sum + v / a : sum;
        case Operation::Difference: return sum + std::fabs(v - a);
        case Operation::AddMultiplyChildren: return sum * (v + a);
        case Operation::None: break;
    }
    return sum;
}

WeightedChoice DataDrivenProcessor::Choose(std::vector<WeightedChoice>& weightedChoices, Runtime::Random& random,
                                           float weightThreshold) {
    float best = std::numeric_limits<float>::lowest();
    for (const WeightedChoice& choice : weightedChoices)
        if (choice.weight > best) best = choice.weight;
    const float cut = best * weightThreshold;

    // Summed from the last candidate to the first, as the draw has always done: a seed must keep
    // meaning the same choice.
    float total = 0.0f;
    for (auto it = weightedChoices.rbegin(); it != weightedChoices.rend(); ++it)
        if (it->weight >= cut) total += it->weight;
    std::erase_if(weightedChoices, [cut](const WeightedChoice& choice) { return !(choice.weight >= cut); });

    const double r = random.NextDouble();
    float target = static_cast<float>(static_cast<double>(total) * r);

    // A candidate of weight 0 has no share of the range, so it is drawn only when nothing weighs
    // anything (then the first one is).
    const bool anyWeight = total > 0.0f;
    for (const WeightedChoice& choice : weightedChoices) {
        if (target <= choice.weight && (choice.weight > 0.0f || !anyWeight)) return choice;
        target -= choice.weight;
    }

    // The total was summed backwards and is walked forwards, in single precision: a draw near the top
    // can overshoot the last candidate by a rounding step. That draw belongs to the last candidate
    // with a share, not to an error that would end the game.
    for (auto it = weightedChoices.rbegin(); it != weightedChoices.rend(); ++it)
        if (it->weight > 0.0f) return *it;
    if (!weightedChoices.empty()) return weightedChoices.back();

    // Nothing is left to list after the threshold, so the message ends with an empty list.
    throw std::runtime_error(
        fmt::format("asked for a choice but no choices met the threashold [{}]: {}", FormatGeneral(cut), ""));
}

std::string DataDrivenProcessor::GetResult(const WeightedContentData& weightedContentData, Runtime::Random& random,
                                           const Context& context) {
    const auto& entries = weightedContentData.weightedContent;
    std::vector<WeightedChoice> choices;
    choices.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        choices.emplace_back(CalculateWeight(entries[i].dataWeight, context),
                             std::vector<std::int32_t>{static_cast<std::int32_t>(i)});
    const WeightedChoice chosen = Choose(choices, random, resultWeightThreshold);
    return entries.at(static_cast<std::size_t>(chosen.choices.at(0))).content;
}

}  // namespace Tarnwick::Spades
