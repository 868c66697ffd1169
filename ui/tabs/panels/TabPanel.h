#pragma once

#include <memory>

#include "runtime/scene/Component.h"

namespace Tarnwick {
class IGameSystemsContainer;
}
namespace Tarnwick::Spades {
class PopupBase;
}

// A page hosted by a TabPanelController. The controller makes each page once, on first use, and hands it
// the services and the popup it lives in; pages that need them override Inject.
class TabPanel : public Runtime::Component {
public:
    // Called once, right after the page is made. `popupBase` may be null (a controller outside a popup).
    virtual void Inject(std::shared_ptr<Tarnwick::IGameSystemsContainer> /*gameSystems*/,
                        Tarnwick::Spades::PopupBase* /*popupBase*/) {}
};
