#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades::CommonUtilities {

// Pairs a button with the text label on it, so that the standard button styles can reach both.
class ButtonWrapper final : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Button> Button;
    Runtime::Ref<Runtime::Text> Title;
};

}  // namespace Tarnwick::Spades::CommonUtilities
