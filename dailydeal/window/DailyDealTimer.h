#pragma once

#include <memory>
#include <string>

#include "dailydeal/IDailyDealService.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// The countdown of the daily-deal window's footer once every day in range has been played: the time to
// the next local midnight, when a new day can be played, as "hh:mm:ss" after a small clock. It counts
// against the wall clock, so a window left open (or a device asleep) shows the true time left; at zero
// it stops and tells the window, which opens the calendar again for the new day.
class DailyDealTimer : public Runtime::Component {
public:
    static constexpr const char* DefaultIconString =
        "<size=45><voffset=0.35em><sprite=0 color=#FC8329></voffset></size>";

    // --- Template values ---
    Runtime::Ref<Runtime::Text> timerText;
    std::string iconString = DefaultIconString;

    // --- Run-time ---
    Runtime::TimeSpan timeRemaining;
    bool isRunning = false;

    // Counts from the time left now, when there is any; otherwise the text keeps what it shows.
    void StartCountdown();
    // Reads the time left again (after the window opened the calendar anew) and counts from it.
    void RestartCountdown();
    // Raised once when a countdown reaches zero.
    Runtime::Event<>& OnCountdownEnded() { return _countdownEnded; }

    // "07:05:09" for 7 h 5 min 9 s; negative spans read 00:00:00.
    static std::string FormatTime(Runtime::TimeSpan span);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WriteText();
    void ReadTimeRemaining();

    std::shared_ptr<IDailyDealService> dailyDealService;
    // Where the countdown ends, on the wall clock.
    Runtime::DateTime _endsAt;
    bool _started = false;
    Runtime::Event<> _countdownEnded;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
