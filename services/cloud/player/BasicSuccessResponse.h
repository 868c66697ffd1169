#pragma once

#include "runtime/json/JsonMembers.h"

namespace OrrenvaleSDK {

// The result of a back-end call that only says whether it did what was asked.
struct BasicSuccessResponse {
    bool success = false;
};
RUNTIME_JSON_MEMBERS(BasicSuccessResponse, (success, "success"))

}  // namespace OrrenvaleSDK
