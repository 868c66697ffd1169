#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class PopupManager;

// A button that opens the debug console. Outside debug mode, decided once when it is made, its object
// is switched off; a press while debug mode is off does nothing.
class DebugButton : public Runtime::Component {
public:
    Runtime::Ref<PopupManager> popupManager;

    void HandleButtonClick();

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
