#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Actions {

// The popup manager of the running scene; the league's popups cannot be shown without one.
inline Spades::PopupManager& RequirePopupManager(std::string_view popupName) {
    Spades::PopupManager* manager = Spades::PopupManager::Resolve();
    if (!manager) throw std::logic_error("no popup manager is registered to show " + std::string(popupName));
    return *manager;
}

}  // namespace Tarnwick::Actions
