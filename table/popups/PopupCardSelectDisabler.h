#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Keeps card play locked while any popup of any layer is open: one hold per popup opened, released when
// it closes. Made by the start-up sequence on its own object.
class PopupCardSelectDisabler : public Runtime::Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades
