#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/tween/Tween.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime {

class Object;

// Tweens of the current frame loop (see TweenManager), made through the game's own getter and setter.
// The start value is read when the tween starts (after its delay); the setter is called once a frame
// while it plays. Counters are rounded to the nearest whole number. Give the tween a target or an
// owner (SetTarget, SetOwner) when the setter touches a scene object, so that the tween dies with it.
// For scene objects and UI parts the shortcuts of TweenShortcuts.h do that themselves.
namespace Tweens {

Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, double duration);
Tween ToInt(std::function<std::int32_t()> getter, std::function<void(std::int32_t)> setter, std::int32_t endValue,
            double duration);
Tween ToInt64(std::function<std::int64_t()> getter, std::function<void(std::int64_t)> setter, std::int64_t endValue,
              double duration);
Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                double duration);
Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                double duration);
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, double duration);

// Swings out towards `punch` (an offset from the start) and back.
Tween PunchVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                   double duration, PunchOptions options = {});
// Moves around the start by up to `strength` along each axis, and back.
Tween ShakeVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, double duration,
                   Vector3 strength, ShakeOptions options = {});

// An empty sequence to build (see Sequence).
Sequence MakeSequence();

// Calls `callback` once `seconds` have passed, in scaled time (or real time). The handle kills it; it is
// killed quietly when `owner` is destroyed first.
Tween DelayedCall(double seconds, std::function<void()> callback, bool unscaled = false, const Object* owner = nullptr);
inline Tween DelayedCall(double seconds, std::function<void()> callback, const Object& owner, bool unscaled = false) {
    return DelayedCall(seconds, std::move(callback), unscaled, &owner);
}

// How many were killed. With `complete` each jumps to its end first (OnComplete fires).
int Kill(const Object& target, bool complete = false);
int KillByOwner(const Object& owner, bool complete = false);
int KillById(std::int64_t id, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
// Tweens and sequences alive now, nested ones included.
int ActiveCount();

}  // namespace Tweens
}  // namespace Runtime
