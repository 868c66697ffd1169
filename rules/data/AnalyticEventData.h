#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/data/DataDefinition.h"
#include "rules/data/OrderedMap.h"

namespace Tarnwick {

// What makes a composite analytics event: it fires once every event of one group has been sent.
class AnalyticEventCompositedata {
public:
    // Sent at most once.
    bool unique = true;
    std::vector<std::vector<std::string>> compositeEventsList;
};

RUNTIME_JSON_MEMBERS(AnalyticEventCompositedata, (unique, "unique", true), (compositeEventsList, "compositeEventsList"))

// A data-driven analytics event.
class AnalyticEventData : public DataDefinition {
public:
    struct Parameter {
        // The parameter's name in the sent event.
        std::string paramName;
        std::string contextKey;
        std::string contextMeasure;
    };

    std::string trigger;
    // The trigger is registered as an awaitable objective.
    bool triggerAwaitable = false;
    // Context key that carries the tracked value of a dynamic event.
    std::string valueContextKey;
    // Number format of the reached target; empty is plain decimal.
    std::string valueFormat;
    // Targets of a dynamic event in table order, each reported once when reached.
    std::vector<std::int64_t> valueTargets;
    // Analytics provider key -> the event's name at that provider.
    OrderedMap<std::string, std::string> providerEventNameByKey;
    std::vector<Parameter> parameters;
    // Present for a composite event only.
    std::optional<AnalyticEventCompositedata> compositeData;
};

RUNTIME_JSON_MEMBERS(AnalyticEventData::Parameter, (paramName, "paramName"), (contextKey, "contextKey"),
                     (contextMeasure, "contextMeasure"))

RUNTIME_JSON_MEMBERS(AnalyticEventData, (name, "name"), (trigger, "trigger"), (triggerAwaitable, "triggerAwaitable"),
                     (valueContextKey, "valueContextKey"), (valueFormat, "valueFormat"), (valueTargets, "valueTargets"),
                     (providerEventNameByKey, "providerEventNameByKey"), (parameters, "parameters"),
                     (compositeData, "compositeData"))

}  // namespace Tarnwick
