/*
 * Draws a ring in Awake and plays one burst at a time on it, keeping the running sequence in a
 * member so that a new burst, a stop or the component's destruction can end it.
 */
#include "ui/pointer/AttentionVfxCircle.h"

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick {

void AttentionVfxCircle::Awake() {
    auto& image = GetGameObject().GetOrAddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(Diameter, Outline));
    image.SetRaycastTarget(false);
    image.SetColor(Runtime::Color::White().WithAlpha(0));
    _circleImage = Runtime::Ref<Runtime::Image>(&image);
    GetTransform().SetSizeDelta({Diameter, Diameter});
    GetTransform().SetLocalScale(_smallScale);
}

void AttentionVfxCircle::OnDestroy() { _sequence.Kill(); }

void AttentionVfxCircle::StartCircleOutBurst() {
    Runtime::Image* image = _circleImage.Get();
    if (!image) return;
    // The sequence is killed through its handle, and the image separately because the fade begun
    // by StopCircleOutBurst is not part of the sequence.
    _sequence.Kill();
    Runtime::Tweens::Kill(*image);
    ++_burstCount;
    image->SetAlpha(BurstAlpha);
    GetTransform().SetLocalScale(_smallScale);
    _sequence = Runtime::Tweens::MakeSequence();
    // Growing takes 0.4 s and the appended fade 0.3 s, so a full burst lasts 0.7 s.
    _sequence.Append(Runtime::Tweens::Scale(GetTransform(), _largeScale, GrowSeconds).SetEase(Runtime::Ease::OutBack));
    _sequence.Append(Runtime::Tweens::Fade(*image, 0, FadeSeconds));
    _sequence.SetTarget(GetGameObject());
}

void AttentionVfxCircle::StopCircleOutBurst() {
    Runtime::Image* image = _circleImage.Get();
    _sequence.Kill();
    if (!image) return;
    Runtime::Tweens::Kill(*image);
    Runtime::Tweens::Fade(*image, 0, StopFadeSeconds);
}

}  // namespace Tarnwick
