#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/EnumNames.h"

// The records that carry remote variables and experiment enrolments between the back end and the
// configuration client. The same records make up the cached configuration file and the stored
// enrolment history, so their JSON member names and order are part of both formats: everything is
// written with the game profile (defaults and nones left out, enumerations by name).

namespace OrrenvaleSDK::Services::Configuration {

// Fixes the value types a variable may be read as.
enum class ConfigurationVariableType : std::int32_t { Int = 0, Float = 1, Bool = 2, String = 3, Json = 4, Csv = 5 };

enum class ExperimentStatus : std::int32_t {
    Unknown = 0,
    Draft = 1,
    Paused = 2,
    Open = 3,
    Running = 4,
    Resolved = 5,
    Cancelled = 6,
};

}  // namespace OrrenvaleSDK::Services::Configuration

RUNTIME_ENUM_NAMES(OrrenvaleSDK::Services::Configuration::ConfigurationVariableType,
                   "OrrenvaleSDK.Services.Configuration.ConfigurationVariableType", Int, Float, Bool, String, Json, Csv)
RUNTIME_ENUM_NAMES(OrrenvaleSDK::Services::Configuration::ExperimentStatus,
                   "OrrenvaleSDK.Services.Configuration.ExperimentStatus", Unknown, Draft, Paused, Open, Running,
                   Resolved, Cancelled)

namespace OrrenvaleSDK::Services::Configuration {

// One remote variable. `value` is the token as the back end delivered it; a Json variable's value is
// a string holding JSON text, a Csv variable's a string holding the comma-separated text.
struct ClientConfigurationVariable {
    std::string name;
    // Opaque to the client: stored and sent back at login so the back end can skip unchanged values.
    std::optional<std::string> resolvedHash;
    ConfigurationVariableType type = ConfigurationVariableType::Int;
    Runtime::OrderedJson value;

    friend bool operator==(const ClientConfigurationVariable&, const ClientConfigurationVariable&) = default;
};
RUNTIME_JSON_MEMBERS(ClientConfigurationVariable, (name, "name"), (resolvedHash, "resolvedHash"), (type, "type"),
                     (value, "value"))

struct ExperimentCohortReference {
    std::optional<std::string> cohortId;
    std::optional<std::string> cohortName;
    // Enrolments are matched by this alone.
    std::optional<std::string> experimentId;
    std::optional<std::string> experimentName;
    // As the back end writes it; kept and passed on as text.
    std::optional<std::string> joinDate;

    friend bool operator==(const ExperimentCohortReference&, const ExperimentCohortReference&) = default;
};
RUNTIME_JSON_MEMBERS(ExperimentCohortReference, (cohortId, "cohortId"), (cohortName, "cohortName"),
                     (experimentId, "experimentId"), (experimentName, "experimentName"), (joinDate, "joinDate"))

// The configuration delivered at login, and the form of the cached file (variables only there). The
// lists are optional because an absent list means something different from an empty one: a file
// without "variables" is rejected, a login answer without "joinedExperiments" leaves the history alone.
struct ClientConfigurationResponse {
    std::optional<std::vector<ClientConfigurationVariable>> variables;
    std::optional<std::vector<ExperimentCohortReference>> joinedExperiments;

    friend bool operator==(const ClientConfigurationResponse&, const ClientConfigurationResponse&) = default;
};
RUNTIME_JSON_MEMBERS(ClientConfigurationResponse, (variables, "variables"), (joinedExperiments, "joinedExperiments"))

// Debug calls of the configuration client.

struct ExperimentShallowCohort {
    std::string id;
    std::string name;
    std::int32_t enrolledUsers = 0;
    std::int32_t weight = 0;

    friend bool operator==(const ExperimentShallowCohort&, const ExperimentShallowCohort&) = default;
};
RUNTIME_JSON_MEMBERS(ExperimentShallowCohort, (id, "id"), (name, "name"), (enrolledUsers, "enrolledUsers"),
                     (weight, "weight"))

struct ExperimentShallowListEntry {
    std::string experimentId;
    std::string name;
    std::vector<ExperimentShallowCohort> cohorts;
    float priority = 0.0f;
    ExperimentStatus status = ExperimentStatus::Unknown;

    friend bool operator==(const ExperimentShallowListEntry&, const ExperimentShallowListEntry&) = default;
};
RUNTIME_JSON_MEMBERS(ExperimentShallowListEntry, (experimentId, "experimentId"), (name, "name"),
                     (cohorts, "cohorts"), (priority, "priority"), (status, "status"))

struct PreparedExperimentsResponse {
    std::vector<ExperimentShallowListEntry> experiments;

    friend bool operator==(const PreparedExperimentsResponse&, const PreparedExperimentsResponse&) = default;
};
RUNTIME_JSON_MEMBERS(PreparedExperimentsResponse, (experiments, "experiments"))

struct ResolvedVariablesForCohortRequest {
    std::string experimentId;
    std::string cohortId;
};
RUNTIME_JSON_MEMBERS(ResolvedVariablesForCohortRequest, (experimentId, "experimentId"), (cohortId, "cohortId"))

struct ResolvedVariablesForCohortResponse {
    std::vector<ClientConfigurationVariable> variables;

    friend bool operator==(const ResolvedVariablesForCohortResponse&, const ResolvedVariablesForCohortResponse&) = default;
};
RUNTIME_JSON_MEMBERS(ResolvedVariablesForCohortResponse, (variables, "variables"))

}  // namespace OrrenvaleSDK::Services::Configuration
