#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// The daily-goals window's timer label as its layout made it.
class DailyGoalsTimerView : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> _timerLabel;

    Runtime::Text* TimerLabel() const { return _timerLabel.Get(); }
};

}  // namespace Tarnwick::Spades
