/*
 * Builds a transparent ring image in Awake, then replays one scale-and-fade sequence on it for
 * each burst, killing whatever the previous start or stop left running.
 */
#include "ui/pointer/AttentionRing.h"

#include "runtime/math/Vector3.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"

namespace Tarnwick {

void AttentionRing::Awake() {
    auto& image = GetGameObject().GetOrAddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(Diameter, 10));
    image.SetRaycastTarget(false);
    // Alpha 0 keeps the ring unseen until the first burst raises it.
    image.SetColor(Runtime::Color::White().WithAlpha(0));
    GetTransform().SetSizeDelta({Diameter, Diameter});
}

void AttentionRing::StartCircleOutBurst() {
    auto* image = GetComponent<Runtime::Image>();
    if (!image) return;
    // The stop fade runs on the image and the burst sequence is targeted at the object, so both
    // are killed; a leftover fade would pull the new burst's alpha down.
    Runtime::Tweens::Kill(*image);
    Runtime::Tweens::Kill(GetGameObject());
    ++_burstCount;
    image->SetAlpha(BurstAlpha);
    GetTransform().SetLocalScale({SmallScale, SmallScale, 1});
    auto sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(Runtime::Tweens::Scale(GetTransform(), Runtime::Vector3{LargeScale, LargeScale, 1}, GrowSeconds));
    sequence.Append(Runtime::Tweens::Fade(*image, 0, FadeSeconds));
    sequence.SetTarget(GetGameObject());
}

void AttentionRing::StopCircleOutBurst() {
    auto* image = GetComponent<Runtime::Image>();
    if (!image) return;
    Runtime::Tweens::Kill(*image);
    Runtime::Tweens::Kill(GetGameObject());
    Runtime::Tweens::Fade(*image, 0, StopFadeSeconds);
}

}  // namespace Tarnwick
