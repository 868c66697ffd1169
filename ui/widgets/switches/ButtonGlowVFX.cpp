/*
 * Plays the glow by starting all its tweens at once, the fade-outs with a delay, so no later step
 * has to be called. Parts the template leaves empty are skipped, and subclasses join in through
 * the two hooks.
 */
#include "ui/widgets/switches/ButtonGlowVFX.h"

#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void ButtonGlowVFX::Awake() {
    ResetAnimation();
}

void ButtonGlowVFX::ResetAnimation() {
    if (Runtime::CanvasGroup* ring = lightRingCG.Get()) ring->SetAlpha(0.0f);
    if (Runtime::CanvasGroup* glow = glowImageCG.Get()) glow->SetAlpha(0.0f);
    if (Runtime::GameObject* ring = lightRing.Get()) ring->GetTransform().SetLocalScale({1, 1, 1});
    if (Runtime::GameObject* glow = glowImage.Get()) glow->GetTransform().SetLocalScale({1, 1, 1});
}

void ButtonGlowVFX::StartAnimation() {
    ResetAnimation();
    Runtime::CanvasGroup* ringGroup = lightRingCG.Get();
    Runtime::CanvasGroup* glowGroup = glowImageCG.Get();
    if (ringGroup) Runtime::Tweens::Fade(*ringGroup, 1.0f, RingFadeInDuration).SetOwner(*this);
    if (glowGroup) Runtime::Tweens::Fade(*glowGroup, 1.0f, GlowFadeInDuration).SetOwner(*this);
    OnGlowStarted();
    if (Runtime::GameObject* ring = lightRing.Get())
        Runtime::Tweens::Scale(ring->GetTransform(), RingScale, RingScaleDuration).SetOwner(*this);
    // The 0.3 s delay is longer than both fade-ins (0.2 s and 0.1 s), so fading out never overlaps
    // fading in.
    if (ringGroup)
        Runtime::Tweens::Fade(*ringGroup, 0.0f, RingFadeOutDuration).SetDelay(FadeOutDelay).SetOwner(*this);
    if (glowGroup) {
        Runtime::Tweens::Fade(*glowGroup, 0.0f, GlowFadeOutDuration)
            .SetDelay(FadeOutDelay)
            .SetOwner(*this)
            .OnComplete([this] { OnGlowFaded(); });
    } else {
        // Without a glow group there is no fade to wait for, yet the hook must still run:
        // ActionBarButtonGlowVFX destroys its object there.
        OnGlowFaded();
    }
}

}  // namespace Tarnwick::Spades
