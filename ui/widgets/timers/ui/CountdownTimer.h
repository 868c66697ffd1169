#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::UI {

// The plain countdown: hours, minutes and seconds in the label on its own object, 0:00:00 once the time
// is up. No stored finish time and no event.
class CountdownTimer : public Runtime::Component {
public:
    static constexpr const char* formatTimePatternDefault = "{0}:{1:D2}:{2:D2}";
    static constexpr const char* formatTimePatternDayHour = "{0}D:{1}H";
    static constexpr const char* formatTimePatternLessHour = "{0:D2}M:{1:D2}S";

    Runtime::DateTime finishTime;
    bool timerEnabled = false;

    Runtime::TimeSpan TimeRemaining() const;
    // Counts from now and turns the timer on.
    void SetTimeRemaining(Runtime::TimeSpan value);

    Runtime::Text* CountLabel() const { return _countLabel.Get(); }
    int LastValue() const { return _lastValue; }

protected:
    void Awake() override;
    void Update() override;

private:
    Runtime::Ref<Runtime::Text> _countLabel;
    int _lastValue = -1;
};

}  // namespace Tarnwick::UI
