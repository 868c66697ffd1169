#pragma once

namespace Tarnwick {
class ServiceLocatorContainer;
}

namespace Tarnwick::SceneManagement::Loading {

// The faces the data tables' actions reach the adverts, attribution, the cloud profile and the seats'
// emote bubbles through: the actions live below the services they drive, so each gets an adapter here.
// Registered once the start-up's services exist.
void RegisterActionFronts(ServiceLocatorContainer& container);

}  // namespace Tarnwick::SceneManagement::Loading
