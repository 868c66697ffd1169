/*
 * Runs a two-beat scale pulse on the object's own transform, once or in a loop, and can put the
 * object back to a recorded rest pose. Start records that pose; the pulse starts pass through
 * Refused, build their beats in Pulse and keep the sequence in _attentionVfxSequence. That one
 * field decides whether a new start is allowed and what a kill ends. Awake has to run first, since
 * the tweens dereference _transform.
 */
#include "hud/effects/ButtonAttentionVfx.h"

#include <cmath>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

namespace {

// std::fmod keeps the sign of its input, so a negative angle needs one more turn: -90 stays -90
// and then becomes 270, while 450 becomes 90.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped;
}

}  // namespace

void ButtonAttentionVfx::Awake() { _transform = &GetTransform(); }

Runtime::Task<> ButtonAttentionVfx::Start() {
    SetResetPosition(*_transform);
    _debug = GameSystems::TryGet<IDebug>();
    return {};
}

void ButtonAttentionVfx::OnDestroy() { KillAttentionVfx(); }

void ButtonAttentionVfx::SetResetPosition(Runtime::RectTransform& transform) {
    _startSize = transform.LocalScale();
    const Runtime::Vector2 anchored = transform.AnchoredPosition();
    _startPosition = {anchored.x, anchored.y, 0};
    const Runtime::Vector3 euler = transform.LocalEulerAngles();
    _startRotation = {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)};
}

bool ButtonAttentionVfx::IsPulsing() const { return _attentionVfxSequence && _attentionVfxSequence->IsPlaying(); }

bool ButtonAttentionVfx::Refused() {
    if (!IsPulsing()) return false;
    if (_debug)
        _debug->LogWarning(BlockedWarning, LogCategory);
    else
        Runtime::PlatformLog::Warning("[" + std::string(LogCategory) + "] " + std::string(BlockedWarning));
    return true;
}

Runtime::Sequence ButtonAttentionVfx::Pulse(Runtime::Vector3 growSize, double growTime, double shrinkTime) {
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    for (int beat = 0; beat < 2; ++beat) {
        sequence.Append(Runtime::Tweens::Scale(*_transform, growSize, growTime).SetEase(_inEase));
        sequence.Append(Runtime::Tweens::Scale(*_transform, Runtime::Vector3{1, 1, 1}, shrinkTime).SetEase(_outEase));
    }
    sequence.SetTarget(GetGameObject());
    return sequence;
}

std::optional<Runtime::Sequence> ButtonAttentionVfx::StartGrowAttentionVfxLoop() {
    return StartGrowAttentionVfxLoop(_growSize, static_cast<float>(GrowTime), static_cast<float>(ShrinkTime),
                                     static_cast<float>(LoopPause));
}

std::optional<Runtime::Sequence> ButtonAttentionVfx::StartGrowAttentionVfxLoop(Runtime::Vector3 growSize,
                                                                               float growTime, float shrinkTime,
                                                                               float loopDelay) {
    if (Refused()) return std::nullopt;
    Runtime::Sequence sequence = Pulse(growSize, growTime, shrinkTime);
    sequence.AppendInterval(loopDelay);
    // -1 repeats without end. The pause is part of the sequence, so by default a cycle lasts 1.6 +
    // 3 = 4.6 seconds.
    sequence.SetLoops(-1, Runtime::LoopType::Restart);
    _attentionVfxSequence = sequence;
    return sequence;
}

std::optional<Runtime::Sequence> ButtonAttentionVfx::StartGrowAttentionVfxOneShot() {
    if (Refused()) return std::nullopt;
    Runtime::Sequence sequence = Pulse(_growSize, GrowTime, ShrinkTime);
    _attentionVfxSequence = sequence;
    return sequence;
}

void ButtonAttentionVfx::StopGrowAttentionVfx() {
    KillAttentionVfx();
    Runtime::Sequence settle = Runtime::Tweens::MakeSequence();
    settle.Append(Runtime::Tweens::Scale(*_transform, Runtime::Vector3{1, 1, 1}, ShrinkTime)
                      .SetEase(Runtime::Ease::OutSine));
    settle.SetTarget(GetGameObject());
    // Kept in the same field as a pulse, so a start during the settle's 0.3 seconds is refused and
    // a kill ends it too.
    _attentionVfxSequence = settle;
}

void ButtonAttentionVfx::KillAttentionVfx() {
    if (_attentionVfxSequence) _attentionVfxSequence->Kill();
}

void ButtonAttentionVfx::StopVfxAndResetObjectTransform() {
    KillAttentionVfx();
    ResetObjectTransform();
}

// Position and rotation are joined to the scale, so all three run together for ResetTime. The
// sequence goes to the caller and not into _attentionVfxSequence, so Refused does not count it.
Runtime::Sequence ButtonAttentionVfx::ResetObjectTransform() {
    Runtime::Sequence reset = Runtime::Tweens::MakeSequence();
    reset.Append(Runtime::Tweens::Scale(*_transform, _startSize, ResetTime));
    reset.Join(Runtime::Tweens::AnchorPos(*_transform, {_startPosition.x, _startPosition.y}, ResetTime));
    reset.Join(Runtime::Tweens::LocalRotate(*_transform, _startRotation, ResetTime));
    reset.SetTarget(GetGameObject());
    return reset;
}

}  // namespace Tarnwick::Spades
