#pragma once

#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Value.h"

namespace OrrenvaleSDK::Services::Analytics {

// Parameters copied into every game analytics event ("sessionId" once the engine analytics service
// runs). Main thread only.
class StandardEventParameters {
public:
    // Replaces an earlier value of the same name.
    static void Set(std::string_view name, Tarnwick::Value value);
    // Copies every standard parameter into `dictionary`, overwriting entries of the same name.
    static void Apply(Tarnwick::Context& dictionary);
};

}  // namespace OrrenvaleSDK::Services::Analytics
