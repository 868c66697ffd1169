#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// A label counting down to a finish time on the wall clock, in one of several patterns, that tells its
// owner once when the time is up. The finish time survives restarts under the timer's own store key,
// set on its template: two timers never share one, and a timer without a key is not kept.
class CountdownTimer : public Runtime::Component {
public:
    enum class DisplayTimeType { Default = 0, DHM = 1, DH = 2, HMS = 3, DHHMM = 4, dhhmm = 5 };

    // The one key every timer once shared; a timer that takes it over names it as its legacy key.
    static constexpr std::string_view StoredTimeKey = "FinishTime";

    // Template values.
    // Where the finish time is kept across restarts; empty keeps it for this run only.
    std::string storedTimeKey;
    // A key an older version kept this timer's finish time under: read once, when the timer's own key
    // holds nothing, then moved to the own key.
    std::string legacyStoredTimeKey;
    DisplayTimeType displayTimeType = DisplayTimeType::Default;
    Runtime::Ref<Runtime::Text> countLabel;     // optional
    Runtime::Ref<Runtime::Text> countLabelPro;  // optional, receives the same text
    bool isDayHourPattern = false;   // kept for the templates; the timer does not read it
    bool isLessHourPattern = false;  // kept for the templates; the timer does not read it
    std::string formatTimePatternDefault = "{0}:{1:D2}:{2:D2}";
    std::string formatTimePatternDayHourMinute = "{0:D2}D:{1:D2}H:{2:D2}M";
    std::string formatTimePatternDayHourMinuteSmall = "{0:D2}d:{1:D2}h:{2:D2}m";
    std::string formatTimePatternDayHour = "{0}D:{1}H";
    std::string formatTimePatternLessHour = "{0:D2}M:{1:D2}S";  // no display type selects it
    std::string formatTimePattern;                              // kept for the templates; not read
    std::string _finishedDisplay;                               // shown once the time is up

    // Negative once the time is up. Setting it counts again from now.
    Runtime::TimeSpan TimeRemaining() const;
    void SetTimeRemaining(Runtime::TimeSpan value);

    bool DisableUpdate() const { return _disableUpdate; }
    void SetDisableUpdate(bool state) { _disableUpdate = state; }
    void RestartTimer() { _disableUpdate = false; }
    // The pattern the current display type formats with.
    const std::string& SetTimerFormat() const;

    Runtime::Event<>& OnCountdownFinished() { return _onCountdownFinished; }

    void LoadTimer();
    void SaveTimer() const;

    Runtime::DateTime FinishTime() const { return _finishTime; }
    int LastValue() const { return _lastValue; }

    // The text shown for a remaining time (more than zero) in a display type, for the given patterns.
    std::string DisplayText(Runtime::TimeSpan remaining) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void WriteLabels(const std::string& text);

    Runtime::DateTime _finishTime = Runtime::DateTime::MinValue;
    Runtime::Event<> _onCountdownFinished;
    bool _disableUpdate = false;
    int _lastValue = -1;
    bool _patternErrorLogged = false;
};

}  // namespace Tarnwick::Spades
