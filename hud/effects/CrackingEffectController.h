#pragma once

#include <functional>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class Graphic;
}

namespace Tarnwick::Spades {

// Cracks a graphic open under a rising glow, then puts it back as it was and tells the template.
// The graphic's draw effect carries the amounts: "_CrackedAmount" (0 whole, 1 cracked) and the glow
// colour as "_Glow.r", "_Glow.g", "_Glow.b", "_Glow.a".
class CrackingEffectController : public Runtime::Component {
public:
    static constexpr std::string_view CrackedAmount = "_CrackedAmount";
    static constexpr std::string_view Glow = "_Glow";

    // Template values.
    Runtime::Ref<Runtime::Graphic> objectGraphic;
    float crackDuration = 1;
    float glowDuration = 1;
    Runtime::Color glowColor{1, 1, 1, 1};
    float glowIntensity = 3.5f;
    Runtime::Event<>& onAnimationComplete() { return _onAnimationComplete; }

    void TweenCrackingEffect();

    float originalCrackedAmount = 0;
    Runtime::Color originalGlowColor{0, 0, 0, 0};

    static Runtime::Color GlowOf(const Runtime::Graphic& graphic);
    static void SetGlow(Runtime::Graphic& graphic, Runtime::Color color);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Restore();

    Runtime::Event<> _onAnimationComplete;
    Runtime::Tween _crack;
    Runtime::Tween _glow;
};

}  // namespace Tarnwick::Spades
