#pragma once

#include <string>

#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

// Colours an image by a named condition each time it is enabled: `passedColor` when the condition holds
// against the game's shared context, `failedColor` when it does not (or cannot be evaluated).
class ConditionalImageColor : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> imageToColor;
    std::string conditionName = "none";
    Runtime::Color passedColor{0, 1, 0, 1};
    Runtime::Color failedColor{1, 0, 0, 1};

protected:
    void OnEnable() override;
};

}  // namespace Tarnwick::Spades
