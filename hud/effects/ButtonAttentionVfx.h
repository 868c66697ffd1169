#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"

class IDebug;

namespace Runtime {
class RectTransform;
}

namespace Tarnwick::Spades {

// The grow-and-shrink pulse that draws the eye to a button (power-ups, their tutorial, the cosmetics
// picker). It runs at most one pulse of its own: a start while one plays is refused with a warning.
class ButtonAttentionVfx : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "ButtonVfx";
    static constexpr std::string_view BlockedWarning =
        "an animation is already playing on this object which is blocking it from starting a new animation, use "
        "the 'Stop' or 'Kill' methods before calling the new animation if you wish to override the playing "
        "animation.";
    static constexpr double GrowTime = 0.5;
    static constexpr double ShrinkTime = 0.3;
    static constexpr double LoopPause = 3;
    static constexpr double ResetTime = 1;

    // Template values.
    Runtime::Vector3 _growSize{1.15f, 1.15f, 1.15f};
    Runtime::Ease _inEase = Runtime::Ease::OutQuad;
    Runtime::Ease _outEase = Runtime::Ease::OutQuad;

    // Each returns the sequence it started, or none when one of its own still plays.
    std::optional<Runtime::Sequence> StartGrowAttentionVfxLoop();
    std::optional<Runtime::Sequence> StartGrowAttentionVfxLoop(Runtime::Vector3 growSize, float growTime,
                                                               float shrinkTime, float loopDelay);
    std::optional<Runtime::Sequence> StartGrowAttentionVfxOneShot();
    // Ends the pulse where it is and eases the button back to its normal size.
    void StopGrowAttentionVfx();
    void KillAttentionVfx();
    void StopVfxAndResetObjectTransform();
    // Back to the recorded size, position and rotation over a second.
    Runtime::Sequence ResetObjectTransform();
    // Records the resting size, position and rotation that a reset goes back to.
    void SetResetPosition(Runtime::RectTransform& transform);

    bool IsPulsing() const;
    Runtime::Vector3 StartSize() const { return _startSize; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    bool Refused();
    Runtime::Sequence Pulse(Runtime::Vector3 growSize, double growTime, double shrinkTime);

    std::optional<Runtime::Sequence> _attentionVfxSequence;
    Runtime::RectTransform* _transform = nullptr;
    Runtime::Vector3 _startSize{1, 1, 1};
    Runtime::Vector3 _startPosition{0, 0, 0};
    Runtime::Vector3 _startRotation{0, 0, 0};
    std::shared_ptr<IDebug> _debug;
};

}  // namespace Tarnwick::Spades
