#pragma once

#include <cstdint>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class Button;
class ParticleSystem;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// One numbered card of the daily-goals window. A tap on either face turns the card over: the face shown
// folds flat in 0.2 s, then the other unfolds in 0.2 s, and the card counts as showing the other face
// from that midpoint on, so a tap while the first face is still folding turns it from that face again.
// Its star burst flies to the attractor the window gives it.
class DailyGoalWidgetView : public Runtime::Component {
public:
    enum class WidgetViewType { Front = 0, Back = 1 };

    static constexpr double HalfFlipSeconds = 0.2;

    // --- Template values ---
    Runtime::Ref<Runtime::Text> _goalNumberLabelFront;
    RectRef _frontView;
    Runtime::Ref<Runtime::Button> _frontViewButton;
    Runtime::Ref<Runtime::ParticleSystem> _starSparkburst;
    Runtime::Ref<Runtime::Text> _goalNumberLabelBack;
    RectRef _backView;
    Runtime::Ref<Runtime::Button> _backViewButton;
    // Given by the window.
    RectRef starAttractorTransform;

    Runtime::Text* GoalNumberLabelFront() const { return _goalNumberLabelFront.Get(); }
    Runtime::RectTransform* FrontView() const { return _frontView.Get(); }
    Runtime::Button* FrontViewButton() const { return _frontViewButton.Get(); }
    Runtime::ParticleSystem* StarSparkburst() const { return _starSparkburst.Get(); }
    Runtime::Text* GoalNumberLabelBack() const { return _goalNumberLabelBack.Get(); }
    Runtime::RectTransform* BackView() const { return _backView.Get(); }
    Runtime::Button* BackViewButton() const { return _backViewButton.Get(); }
    WidgetViewType CurrentViewType() const { return _currentViewType; }

    void SetupWidgetView(std::int32_t goalNumber, Runtime::RectTransform* attractorTransform);
    void AnimateFlipView();
    void Flip(Runtime::RectTransform& fromView, Runtime::RectTransform& toView, WidgetViewType newViewType);
    void ResetView();
    // Plays the star burst toward the attractor.
    void TriggerWinAnimation();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopFlip();

    WidgetViewType _currentViewType = WidgetViewType::Front;
    Runtime::Tween _fold;
    Runtime::Tween _unfold;
};

}  // namespace Tarnwick::Spades
