/*
 * Forwards show and hide requests to a LoadingScreenObject given at construction or fetched from
 * GameSystems on demand. Each call resolves the reference again, and when no screen is there the
 * request is logged as an error and dropped.
 */
#include "foundation/scenes/LoadingScreenService.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/scenes/LoadingScreenObject.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::SceneManagement {

LoadingScreenService::LoadingScreenService(LoadingScreenObject* loadingScreenObject)
    : _loadingScreenObject(loadingScreenObject), _found(loadingScreenObject != nullptr) {}

void LoadingScreenService::SetActiveLoading(bool active) {
    if (!_found) {
        // Looked up only until found: once the screen is gone the container's entry must not be trusted.
        std::shared_ptr<LoadingScreenObject> registered;
        if (GameSystems::TryGet<LoadingScreenObject>(registered) && registered) {
            // Only a Ref is kept, not the shared pointer, so this service does not prolong the
            // screen's life.
            _loadingScreenObject = registered.get();
            _found = true;
        }
    }
    auto* screen = _loadingScreenObject.Get();
    if (screen == nullptr) {
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->LogError("Could not find LoadingScreenObject", LogCategory);
        else
            Runtime::PlatformLog::Error("Could not find LoadingScreenObject");
        return;
    }
    screen->SetActiveLoading(active);
}

}  // namespace Tarnwick::SceneManagement
