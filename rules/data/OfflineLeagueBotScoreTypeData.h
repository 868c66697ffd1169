#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// How a league bot's score grows over a league.
class OfflineLeagueBotScoreTypeData : public DataDefinition {
public:
    struct ScoringData {
        // Fraction of the league's duration at which the step applies; the league updates bots'
        // scores at these moments.
        float timeThreshold = 0.0f;
        // Fraction of the score band reached by then.
        float scoreTarget = 0.0f;
        std::string style;
    };

    // By ascending timeThreshold; none until a table gives steps.
    std::optional<std::vector<ScoringData>> scoring;
};

RUNTIME_JSON_MEMBERS(OfflineLeagueBotScoreTypeData::ScoringData, (timeThreshold, "timeThreshold"),
                     (scoreTarget, "scoreTarget"), (style, "style"))

RUNTIME_JSON_MEMBERS(OfflineLeagueBotScoreTypeData, (name, "name"), (scoring, "scoring"))

}  // namespace Tarnwick
