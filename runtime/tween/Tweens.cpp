/*
 * Makes, kills and counts tweens as a thin layer over TweenManager, with no state of its own. The
 * value makers take a getter and a setter, refuse empty ones and hand the pair to the manager in a
 * FunctionAccess. Punches and shakes go through CreateWiggle instead, told apart by a WiggleKind.
 * The makers reach the manager through Current(), while the kill and count functions use
 * TryCurrent() and answer 0 when there is none.
 */
#include "runtime/tween/Tweens.h"

#include "runtime/tween/TweenManager.h"

namespace Runtime::Tweens {

namespace {

template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration) {
    // Refused here, at the call that passed it: an empty std::function throws bad_function_call
    // only when it is invoked, which would be once the tween runs, far from its cause.
    if (!getter || !setter) throw std::invalid_argument("A tween needs both a getter and a setter");
    return TweenManager::Current().CreateValueTween<T>(
        nullptr, Detail::FunctionAccess<T>{std::move(getter), std::move(setter)}, endValue, duration);
}

}  // namespace

Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, double duration) {
    return To<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToInt(std::function<std::int32_t()> getter, std::function<void(std::int32_t)> setter, std::int32_t endValue,
            double duration) {
    return To<std::int32_t>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToInt64(std::function<std::int64_t()> getter, std::function<void(std::int64_t)> setter, std::int64_t endValue,
              double duration) {
    return To<std::int64_t>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                double duration) {
    return To<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                double duration) {
    return To<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, double duration) {
    return To<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween PunchVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                   double duration, PunchOptions options) {
    if (!getter || !setter) throw std::invalid_argument("A punch needs both a getter and a setter");
    // Punches and shakes share CreateWiggle, so the options of the other kind are filled with
    // defaults. By PunchWave, a vibrato of 2 gives sin(pi / 2) * 0.75 at a quarter of the way, so
    // 0.75 of `punch`.
    return TweenManager::Current().CreateWiggle<Vector3>(
        nullptr, Detail::FunctionAccess<Vector3>{std::move(getter), std::move(setter)}, punch,
        Detail::WiggleKind::Punch, options, ShakeOptions{}, duration);
}

Tween ShakeVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, double duration,
                   Vector3 strength, ShakeOptions options) {
    if (!getter || !setter) throw std::invalid_argument("A shake needs both a getter and a setter");
    // The strength takes the place that `punch` has in the call above. By ShakeSegments, half a
    // second at a vibrato of 10 gives lround(5) + 1 = 6 segments, so 5 random points between the
    // two resting ends.
    return TweenManager::Current().CreateWiggle<Vector3>(
        nullptr, Detail::FunctionAccess<Vector3>{std::move(getter), std::move(setter)}, strength,
        Detail::WiggleKind::Shake, PunchOptions{}, options, duration);
}

Sequence MakeSequence() { return TweenManager::Current().CreateSequence(); }

// The header's overload with a reference owner ends here too, with its last two arguments swapped.
Tween DelayedCall(double seconds, std::function<void()> callback, bool unscaled, const Object* owner) {
    return TweenManager::Current().CreateDelayedCall(seconds, std::move(callback), unscaled, owner);
}

int Kill(const Object& target, bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->Kill(target, complete) : 0;
}

int KillByOwner(const Object& owner, bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillByOwner(owner, complete) : 0;
}

int KillById(std::int64_t id, bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillById(id, complete) : 0;
}

int KillById(std::string_view id, bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? manager->KillAll(complete) : 0;
}

int ActiveCount() {
    TweenManager* manager = TweenManager::TryCurrent();
    return manager ? static_cast<int>(manager->ActiveCount()) : 0;
}

}  // namespace Runtime::Tweens
