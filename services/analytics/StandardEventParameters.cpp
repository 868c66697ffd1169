#include "services/analytics/StandardEventParameters.h"

#include "foundation/core/ProcessState.h"

namespace OrrenvaleSDK::Services::Analytics {

namespace {
// Set once the engine analytics service runs and copied into every event after it.
struct ParametersState {
    static constexpr std::string_view Name = "StandardEventParameters";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    Tarnwick::Context parameters;
};

Tarnwick::Context& Parameters() { return Tarnwick::ProcessState::Of<ParametersState>().parameters; }
}  // namespace

void StandardEventParameters::Set(std::string_view name, Tarnwick::Value value) { Parameters().Set(name, std::move(value)); }

void StandardEventParameters::Apply(Tarnwick::Context& dictionary) {
    for (const auto& [name, value] : Parameters()) dictionary.Set(name, value);
}

}  // namespace OrrenvaleSDK::Services::Analytics
