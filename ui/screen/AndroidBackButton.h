#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"

// Maps the system back key (Escape) to its object's button: a press in a frame in which the button is
// interactable invokes the button's click listeners.
class AndroidBackButton : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Button> button;

protected:
    Runtime::Task<> Start() override;
    void Update() override;
};
