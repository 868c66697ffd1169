#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

// A short glow over a button: a light ring that fades in while it swells to 1.2 and a glow behind it,
// both fading out again after 0.3 s (the ring is gone at 0.5 s, the glow at 0.4 s). It stays on its
// button and can be played again; a replay starts from the reset state while the first play's tweens
// run on.
class ButtonGlowVFX : public Runtime::Component {
public:
    static constexpr float RingFadeInDuration = 0.2f;
    static constexpr float GlowFadeInDuration = 0.1f;
    static constexpr float RingScaleDuration = 0.4f;
    static constexpr float RingScale = 1.2f;
    static constexpr float FadeOutDelay = 0.3f;
    static constexpr float RingFadeOutDuration = 0.2f;
    static constexpr float GlowFadeOutDuration = 0.1f;

    // Template values.
    Runtime::Ref<Runtime::GameObject> lightRing;
    Runtime::Ref<Runtime::GameObject> glowImage;
    Runtime::Ref<Runtime::CanvasGroup> lightRingCG;
    Runtime::Ref<Runtime::CanvasGroup> glowImageCG;

    void StartAnimation();
    // Both groups invisible, ring and glow at scale 1.
    void ResetAnimation();

protected:
    void Awake() override;
    // After the fade-ins have started (the action bar's glow starts its particles here).
    virtual void OnGlowStarted() {}
    // When the glow's fade-out ends.
    virtual void OnGlowFaded() {}
};

}  // namespace Tarnwick::Spades
