#pragma once

namespace Tarnwick::SceneManagement {

// Shows and hides the loading screen around a scene load.
class ILoadingScreenService {
public:
    virtual ~ILoadingScreenService() = default;
    virtual void SetActiveLoading(bool active) = 0;
};

}  // namespace Tarnwick::SceneManagement
