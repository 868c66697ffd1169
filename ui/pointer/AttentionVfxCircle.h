#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Image.h"

namespace Tarnwick {

// The ring that bursts on a pointer's target: each burst shows it small and three-quarters opaque, grows
// it with an overshoot, then fades it out. Drawn from a run-time ring shape, so it needs no art. Add it
// to an object of its own; it brings its image.
class AttentionVfxCircle : public Runtime::Component {
public:
    static constexpr float BurstAlpha = 0.75f;
    static constexpr double GrowSeconds = 0.4;
    static constexpr double FadeSeconds = 0.3;
    static constexpr double StopFadeSeconds = 0.33;
    // The ring's drawn size at scale 1: the burst runs from 0.3 of it (150) to 0.48 (240).
    static constexpr float Diameter = 500;
    static constexpr float Outline = 32;

    Runtime::Ref<Runtime::Image> _circleImage;
    Runtime::Vector3 _smallScale{0.3f, 0.3f, 0.3f};
    Runtime::Vector3 _largeScale{0.48f, 0.48f, 0.48f};

    void StartCircleOutBurst();
    void StopCircleOutBurst();
    // Bursts started so far, for whoever needs to know a pulse happened.
    int BurstCount() const { return _burstCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Sequence _sequence;
    int _burstCount = 0;
};

}  // namespace Tarnwick
