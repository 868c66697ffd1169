#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rules/data/DataDefinition.h"
#include "rules/data/DataWeight.h"

namespace Tarnwick {

// Content choices with weight rules; the decision processor draws one by weight.
class WeightedContentData : public DataDefinition {
public:
    struct WeightedContent {
        DataWeight dataWeight;
        // The choice the entry stands for.
        std::string content;
    };

    std::vector<WeightedContent> weightedContent;

    // One entry per (content, weight) pair, in the pairs' order, each weight a plain value with no
    // conditions, children, override or context rule. The row's name stays empty.
    template <class Weights>
    static WeightedContentData FromRawWeights(const Weights& weights) {
        WeightedContentData data;
        for (const auto& [content, weight] : weights) {
            WeightedContent entry;
            entry.dataWeight.value = static_cast<float>(weight);
            entry.content = content;
            data.weightedContent.push_back(std::move(entry));
        }
        return data;
    }
};

RUNTIME_JSON_MEMBERS(WeightedContentData::WeightedContent, (dataWeight, "dataWeight"), (content, "content"))

RUNTIME_JSON_MEMBERS(WeightedContentData, (name, "name"), (weightedContent, "weightedContent"))

}  // namespace Tarnwick
