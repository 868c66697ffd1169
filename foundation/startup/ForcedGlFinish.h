#pragma once

#include <cstdint>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Plugins {

// On Android, asks the rendering plug-in to force a GL finish every `threshold` frames: some drivers
// queue so many frames that input lags behind the picture. Anywhere else the object removes itself as
// soon as it is created. Survives scene loads.
class ForcedGlFinish : public Runtime::Component {
public:
    static constexpr int EveryFrame = -1;
    static constexpr int Never = 0;

    int Threshold() const { return _threshold; }
    void SetThreshold(int threshold) { _threshold = threshold; }

    // Whether the event goes out at the end of frame `frame` (counted from 1). A negative threshold
    // means every frame and 0 never; the latter must not become a division by zero.
    static bool ShouldIssue(std::int64_t frame, int threshold);
    // Events issued by this component so far.
    std::int64_t IssuedEvents() const { return _issued; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void IssueEvent();

    int _threshold = 1000;
    std::int64_t _issued = 0;
};

}  // namespace Tarnwick::Plugins
