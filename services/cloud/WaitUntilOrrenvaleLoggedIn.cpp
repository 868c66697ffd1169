/*
 * Races a ten-second delay against a repeated check of the cloud manager's login state and ends
 * the loading step when either finishes, without passing on or logging which of the two it was.
 */
#include "services/cloud/WaitUntilOrrenvaleLoggedIn.h"

#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCombinators.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::SceneManagement::Loading::Steps {

Runtime::Task<> WaitUntilOrrenvaleLoggedIn::RunInternal(Runtime::CancellationToken) {
    auto timeout = Runtime::Delay(_timeout);
    auto loggedIn =
        Runtime::WaitUntil([] { return GameSystems::Get<OrrenvaleSDK::OrrenvaleSDKManager>()->IsLoggedIn(); });
    auto either = Runtime::WhenAny(std::move(timeout), std::move(loggedIn));
    co_await either;
}

}  // namespace Tarnwick::SceneManagement::Loading::Steps
