#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick {

// The ring that pulses on a pointer's target: each burst shows it small and three-quarters opaque,
// grows it, then fades it out. Drawn from a run-time ring shape, so it needs no art. Add it to an
// object of its own; it brings its image.
class AttentionRing : public Runtime::Component {
public:
    static constexpr float BurstAlpha = 0.75f;
    static constexpr float SmallScale = 0.5f;
    static constexpr float LargeScale = 1.5f;
    static constexpr double GrowSeconds = 0.4;
    static constexpr double FadeSeconds = 0.3;
    static constexpr double StopFadeSeconds = 0.33;
    static constexpr float Diameter = 160;

    void StartCircleOutBurst();
    void StopCircleOutBurst();
    // Bursts started so far, for whoever needs to know a pulse happened.
    int BurstCount() const { return _burstCount; }

protected:
    void Awake() override;

private:
    int _burstCount = 0;
};

}  // namespace Tarnwick
