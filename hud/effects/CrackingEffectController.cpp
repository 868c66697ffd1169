/*
 * Drives two tweens on one graphic, one for the crack amount and one for the glow colour, through
 * named effect parameters. Awake records the original values, TweenCrackingEffect moves away from
 * them and Restore writes them back. Restore runs when the glow tween completes, just before the
 * completion event, and also on disable, which raises no event.
 */
#include "hud/effects/CrackingEffectController.h"

#include <string>

#include "runtime/render/DrawList.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Graphic.h"

namespace Tarnwick::Spades {

namespace {

std::string GlowChannel(char channel) { return std::string(CrackingEffectController::Glow) + "." + channel; }

}  // namespace

Runtime::Color CrackingEffectController::GlowOf(const Runtime::Graphic& graphic) {
    return {graphic.EffectParameter(GlowChannel('r')), graphic.EffectParameter(GlowChannel('g')),
            graphic.EffectParameter(GlowChannel('b')), graphic.EffectParameter(GlowChannel('a'))};
}

void CrackingEffectController::SetGlow(Runtime::Graphic& graphic, Runtime::Color color) {
    graphic.SetEffectParameter(GlowChannel('r'), color.r);
    graphic.SetEffectParameter(GlowChannel('g'), color.g);
    graphic.SetEffectParameter(GlowChannel('b'), color.b);
    graphic.SetEffectParameter(GlowChannel('a'), color.a);
}

void CrackingEffectController::Awake() {
    Runtime::Graphic* graphic = objectGraphic.Get();
    if (!graphic) return;
    // A graphic that already has a draw effect keeps it; one with none is given the crack. This
    // comes before the reads so that the recorded values belong to the effect in use.
    if (graphic->Effect() == Runtime::DrawEffect::None) graphic->SetEffect(Runtime::DrawEffect::Crack);
    originalCrackedAmount = graphic->EffectParameter(CrackedAmount);
    originalGlowColor = GlowOf(*graphic);
}

void CrackingEffectController::TweenCrackingEffect() {
    Runtime::Graphic* graphic = objectGraphic.Get();
    if (!graphic) return;
    // Earlier tweens are ended first, or two would write the same parameters at once.
    _crack.Kill();
    _glow.Kill();
    // The callbacks hold a Ref and test it on every step, since the graphic can be destroyed while
    // the tweens run.
    Runtime::Ref<Runtime::Graphic> target(graphic);
    _crack = Runtime::Tweens::ToFloat([target] { return target ? target->EffectParameter(CrackedAmount) : 0.0f; },
                                      [target](float value) {
                                          if (!target) return;
                                          target->SetEffectParameter(CrackedAmount, value);
                                          // The renderer's crack reads its progress under its own name.
                                          target->SetEffectParameter("_Progress", value);
                                      },
                                      1, crackDuration)
                 .SetTarget(*graphic);
    // Intensity scales the colour but not the alpha: white at 3.5 gives {3.5, 3.5, 3.5, 1}, beyond
    // the usual 0 to 1.
    const Runtime::Color peak{glowColor.r * glowIntensity, glowColor.g * glowIntensity, glowColor.b * glowIntensity,
                              glowColor.a};
    _glow = Runtime::Tweens::ToColor([target] { return target ? GlowOf(*target) : Runtime::Color{}; },
                                     [target](Runtime::Color value) {
                                         if (target) SetGlow(*target, value);
                                     },
                                     peak, glowDuration)
                .SetTarget(*graphic)
                .OnComplete([this] {
                    Restore();
                    _onAnimationComplete.Invoke();
                });
}

void CrackingEffectController::OnDisable() {
    _crack.Kill();
    _glow.Kill();
    Restore();
}

void CrackingEffectController::Restore() {
    Runtime::Graphic* graphic = objectGraphic.Get();
    if (!graphic) return;
    graphic->SetEffectParameter(CrackedAmount, originalCrackedAmount);
    // Both names are put back, as the crack tween writes both.
    graphic->SetEffectParameter("_Progress", originalCrackedAmount);
    SetGlow(*graphic, originalGlowColor);
}

}  // namespace Tarnwick::Spades
