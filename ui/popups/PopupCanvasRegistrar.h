#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "ui/popups/PopupType.h"

namespace Tarnwick::Spades {

// Registers the PopupCanvas on its object with the popup manager for its layer, as soon as the manager
// exists.
class PopupCanvasRegistrar : public Runtime::Component {
public:
    PopupType TargetPopupType() const { return _targetPopupType; }
    void SetTargetPopupType(PopupType type) { _targetPopupType = type; }

protected:
    Runtime::Task<> Start() override;

private:
    PopupType _targetPopupType = PopupType::Window;
};

}  // namespace Tarnwick::Spades
