#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The floating score change over a team widget: the signed number appears at the start mark, then rises
// to the end mark and fades. The template sets the fields before the component wakes.
class TevioPointsScoreVfxController : public Runtime::Component {
public:
    using Gradient = std::array<Runtime::Color, 4>;

    Runtime::Ref<Runtime::Text> text;
    Runtime::Ref<Runtime::CanvasGroup> textCanvasGroup;
    // Pulsed for attention before the number shows, when there is one.
    RectRef attentionRect;
    Gradient positiveGradient{};
    Gradient negativeGradient{};
    RectRef startPositionRef;
    RectRef endPositionRef;
    float fadeDuration = 0.3f;
    float moveDuration = 0.75f;
    float mainDuration = 1;
    float scaleAttentionDuration = 0.1f;
    std::shared_ptr<const Runtime::AnimationCurve> moveAnimationCurve;

    // "+10", "+0", "-100": the sign is always shown.
    static std::string FormatScore(std::int32_t score);

    // Ends when the number has appeared (or a later effect cut its entry short); its rise and fade-out go
    // on afterwards, and a later effect leaves them running.
    Runtime::Task<> PlayScoreVfx(std::int32_t score, float size);
    // The developer's buttons.
    void DebugAdd10();
    void DebugSubtract10();

protected:
    void OnDestroy() override;

private:
    void RiseAndFade();

    Runtime::Sequence currentSequence;
};

}  // namespace Tarnwick::Spades
