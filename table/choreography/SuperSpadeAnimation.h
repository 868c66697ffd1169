#pragma once

#include <memory>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

class CardController;

// The morph of a card view into the Super Spade: the card lifts, tilts and grows while a bolt strikes
// it and the Super Spade face is revealed over it, then it drops onto its place, the table shakes and
// a crackling border and particles stay on while it lies there. Lives inactive inside every card view.
class SuperSpadeAnimation : public Runtime::Component {
public:
    // Our renderer's reveal effect reads its amount under this name.
    static constexpr const char* RevealAmount = "_Progress";

    Runtime::Ref<Runtime::GameObject> targetParent;
    Runtime::Ref<Runtime::Image> targetImage;
    // The Super Spade face under the reveal, made when first needed; its alpha follows the reveal.
    Runtime::Ref<Runtime::CanvasGroup> revealedFace;
    float animationDuration = 0.7f;
    Runtime::Ease animationEase = Runtime::Ease::Linear;
    Runtime::Ref<Runtime::LightningBolt> lightningBall;
    Runtime::Ref<Runtime::LightningBolt> lightningBorder;
    Runtime::Ref<Runtime::ParticleSystem> dustParticles1;
    Runtime::Ref<Runtime::ParticleSystem> dustParticles2;
    Runtime::Ref<Runtime::ParticleSystem> spadeParticles;
    float slideSliderValue = 0;
    std::shared_ptr<const Runtime::AnimationCurve> scaleUpCurve;
    std::shared_ptr<const Runtime::AnimationCurve> streak3Scale;
    std::shared_ptr<const Runtime::AnimationCurve> streak3ScaleDown;
    Runtime::Ref<CardController> cardController;

    // `newPosition`: the card's local position where it ends, its trick slot or where it lies. Ends when
    // the card has landed and the table has shaken, about 1.2 s later.
    Runtime::Task<> StartSuperSpade(Runtime::Vector3 newPosition);
    void MorphCard();
    void ResetAnim();

protected:
    void OnEnable() override;

private:
    void SetReveal(float amount);
    void EnsureRevealedFace();
    void SetEffectsEnabled(bool enabled);
    Runtime::RectTransform* ShadowTransform() const;
    void Keep(const Runtime::Detail::TweenHandle& tween);
    void KillMorphTweens();

    Runtime::Detail::TweenHandle _reveal;
    std::vector<Runtime::Detail::TweenHandle> _morphTweens;
};

}  // namespace Tarnwick::Spades
