/*
 * Moves a graphic by itself: while it is enabled, a frame hook passes each frame's elapsed time to
 * the derived class's Step, and Simulate reaches the same Step by hand once the time has passed
 * Check.
 */
#include "runtime/effects/SimulatedGraphic.h"

#include <cmath>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

void SimulatedGraphic::OnEnable() {
    Graphic::OnEnable();
    // The time flag is read on every call, so switching between scaled and unscaled time takes
    // effect at the next step.
    _step = FrameLoop::Current().Hook(FramePhase::AfterUpdates).Subscribe([this] {
        const Time& time = FrameLoop::Current().GetTime();
        Step(_unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    });
}

void SimulatedGraphic::OnDisable() { _step.Unsubscribe(); }

void SimulatedGraphic::Simulate(float deltaTime) {
    // NaN fails the first comparison and infinity the second; zero is accepted.
    if (!Check(deltaTime >= 0 && std::isfinite(deltaTime), "simulation step", Number(deltaTime))) return;
    Step(deltaTime);
}

bool SimulatedGraphic::Check(bool ok, std::string_view what, std::string_view value) const {
    if (!ok)
        PlatformLog::Error("The " + std::string(_kind) + " '" + Name() + "' was given the " + std::string(what) + " " +
                           std::string(value) + ", which it cannot use; it keeps the previous one");
    return ok;
}

std::string SimulatedGraphic::Number(float v) {
    std::string s = std::to_string(v);
    // to_string gives six decimals: trim the zeros for readable messages.
    if (s.find('.') != std::string::npos) {
        // "2.500000" becomes "2.5", while "3.000000" becomes "3." and then loses its point.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace Runtime
