/*
 * Starts one endless scale tween that swings between the target's starting scale and
 * pulsateToScale.
 */
#include "hud/effects/PulsateIcon.h"

#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

Runtime::Task<> PulsateIcon::Start() {
    Runtime::GameObject& target = targetImage ? *targetImage : GetGameObject();
    // pulseSpeed is passed as a duration, so a larger value pulses more slowly.
    _pulse = Runtime::Tweens::Scale(target.GetTransform(), pulsateToScale, pulseSpeed)
                 .SetLoops(-1, Runtime::LoopType::Yoyo);
    return {};
}

}  // namespace Tarnwick::Spades
