/*
 * Turns a goal card between its two faces and fires its star burst. Awake shows the front and
 * sends taps on either face to AnimateFlipView, which picks the direction from _currentViewType
 * and hands both faces to Flip. Flip chains two tweens: the completion of the fold swaps the
 * active face, starts the unfold and records the new type. SetupWidgetView has to come before
 * TriggerWinAnimation, since it gives the stars their target.
 */
#include "meta/dailygoals/DailyGoalWidgetView.h"

#include <string>

#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

namespace {

// Pulls the stars in hard enough that they reach the window's target within their lives, and takes them
// in as they arrive.
constexpr float StarPull = 5200;
constexpr float StarCatchRadius = 36;

void SetScaleY(Runtime::RectTransform& view, float y) {
    Runtime::Vector3 scale = view.LocalScale();
    scale.y = y;
    view.SetLocalScale(scale);
}

}  // namespace

void DailyGoalWidgetView::Awake() {
    // Set before ResetView, which reads it to choose the face to show.
    _currentViewType = WidgetViewType::Front;
    ResetView();
    if (auto* front = _frontViewButton.Get()) front->OnClick().Subscribe(*this, [this] { AnimateFlipView(); });
    if (auto* back = _backViewButton.Get()) back->OnClick().Subscribe(*this, [this] { AnimateFlipView(); });
}

// The fold's completion handler uses this object, so the tweens must not outlive it.
void DailyGoalWidgetView::OnDestroy() { StopFlip(); }

void DailyGoalWidgetView::ResetView() {
    Runtime::RectTransform* front = _frontView.Get();
    Runtime::RectTransform* back = _backView.Get();
    if (!front || !back) return;
    const bool frontShown = _currentViewType == WidgetViewType::Front;
    Runtime::RectTransform& shown = frontShown ? *front : *back;
    Runtime::RectTransform& hidden = frontShown ? *back : *front;
    shown.GetGameObject().SetActive(true);
    hidden.GetGameObject().SetActive(false);
    // The hidden face waits at zero height, ready to unfold; the scale of the shown face is left
    // alone.
    hidden.SetLocalScale({1, 0, 1});
}

void DailyGoalWidgetView::SetupWidgetView(std::int32_t goalNumber, Runtime::RectTransform* attractorTransform) {
    const std::string number = std::to_string(goalNumber);
    if (auto* front = _goalNumberLabelFront.Get()) front->SetText(number);
    if (auto* back = _goalNumberLabelBack.Get()) back->SetText(number);
    starAttractorTransform = RectRef(attractorTransform);
    if (auto* stars = _starSparkburst.Get()) stars->SetAttractor(attractorTransform, StarPull, StarCatchRadius);
}

void DailyGoalWidgetView::AnimateFlipView() {
    Runtime::RectTransform* front = _frontView.Get();
    Runtime::RectTransform* back = _backView.Get();
    if (!front || !back) return;
    // A tap 0.1 s into the first fold still finds Front, so the same flip starts again with a full
    // 0.2 s fold from the present scale, and the faces swap at 0.3 s. A tap 0.3 s into an
    // undisturbed flip finds Back and folds the partly opened back face.
    if (_currentViewType == WidgetViewType::Front)
        Flip(*front, *back, WidgetViewType::Back);
    else
        Flip(*back, *front, WidgetViewType::Front);
}

void DailyGoalWidgetView::StopFlip() {
    _fold.Kill();
    _unfold.Kill();
}

void DailyGoalWidgetView::Flip(Runtime::RectTransform& fromView, Runtime::RectTransform& toView,
                               WidgetViewType newViewType) {
    // A flip started while another runs takes over from where the faces are: two flips never pull at
    // the same face.
    StopFlip();
    // Held as RectRefs because the completion runs 0.2 s later and has to check that each face is
    // still there.
    RectRef from(&fromView);
    RectRef to(&toView);
    _fold = Runtime::Tweens::ScaleY(fromView, 0, HalfFlipSeconds)
                .SetEase(Runtime::Ease::InQuad)
                .SetOwner(*this)
                .OnComplete([this, from, to, newViewType] {
                    if (Runtime::RectTransform* folded = from.Get()) folded->GetGameObject().SetActive(false);
                    Runtime::RectTransform* unfolding = to.Get();
                    if (!unfolding) return;
                    // Flattened before it is activated, so it can't appear at whatever scale it
                    // was left with.
                    SetScaleY(*unfolding, 0);
                    unfolding->GetGameObject().SetActive(true);
                    _unfold = Runtime::Tweens::ScaleY(*unfolding, 1, HalfFlipSeconds)
                                  .SetEase(Runtime::Ease::OutQuad)
                                  .SetOwner(*this);
                    _currentViewType = newViewType;
                });
}

void DailyGoalWidgetView::TriggerWinAnimation() {
    if (auto* stars = _starSparkburst.Get()) {
        // Clears stars still in flight from an earlier burst, so each trigger starts afresh.
        stars->Stop(Runtime::ParticleStopBehavior::StopEmittingAndClear);
        stars->Play();
    }
}

}  // namespace Tarnwick::Spades
