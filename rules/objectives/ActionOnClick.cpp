/*
 * Ties a component to the click of the Button on its own object, with the subscription made once
 * the component wakes.
 */
#include "rules/objectives/ActionOnClick.h"

#include <stdexcept>

#include "runtime/ui/Button.h"

namespace Tarnwick {

void ActionOnClick::Awake() {
    auto* button = GetComponent<Runtime::Button>();
    if (button == nullptr)
        throw std::logic_error("ActionOnClick on [" + Name() + "] found no Button on its object");
    button->OnClick().Subscribe(*this, [this] { HandleClick(); });
}

}  // namespace Tarnwick
