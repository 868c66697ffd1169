#include "services/analytics/StandardEventParameters.h"

namespace OrrenvaleSDK::Services::Analytics {

namespace {
Tarnwick::Context& Parameters() {
    static Tarnwick::Context parameters;
    return parameters;
}
}  // namespace

void StandardEventParameters::Set(std::string_view name, Tarnwick::Value value) { Parameters().Set(name, std::move(value)); }

void StandardEventParameters::Apply(Tarnwick::Context& dictionary) {
    for (const auto& [name, value] : Parameters()) dictionary.Set(name, value);
}

void StandardEventParameters::ResetForTests() { Parameters().Clear(); }

}  // namespace OrrenvaleSDK::Services::Analytics
