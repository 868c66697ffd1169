#pragma once

#include <memory>
#include <string_view>

#include "foundation/scenes/ILoadingScreenService.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::SceneManagement {

class LoadingScreenObject;

// Shows and hides the launch scene's loading screen, which it looks up in the service container the
// first time it is needed (the screen is registered later in start-up than this service).
class LoadingScreenService : public ILoadingScreenService {
public:
    static constexpr std::string_view LogCategory = "LoadingScreenService";

    LoadingScreenService() = default;
    explicit LoadingScreenService(LoadingScreenObject* loadingScreenObject);

    void SetActiveLoading(bool active) override;

private:
    Runtime::Ref<LoadingScreenObject> _loadingScreenObject;
    bool _found = false;
};

}  // namespace Tarnwick::SceneManagement
