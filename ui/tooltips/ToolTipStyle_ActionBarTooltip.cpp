/*
 * Runs one timed hint over a button. InitializeToolTip sets the text, Place works out the
 * position, and Show starts the drop and a chain of fades that leads to End; End waits a moment,
 * raises the closed event and gives the object back. FadeOutAndClose jumps to the last fade of
 * that chain. The three flags tell which stage a show is in. ResetState puts back the layout that
 * Awake recorded, so Awake has to run before the first reset.
 */
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"

#include <algorithm>
#include <utility>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

void ToolTipStyle_ActionBarTooltip::Awake() {
    if (Runtime::RectTransform* tooltip = toolTipRectTransform.Get()) _defaultPosition = tooltip->LocalPosition();
    if (Runtime::RectTransform* arrow = toolTipArrow.Get()) {
        _arrowDefaultPosition = arrow->LocalPosition();
        _arrowDefaultRotation = arrow->LocalEulerAngles();
    }
}

void ToolTipStyle_ActionBarTooltip::InitializeToolTip(LocalizedString textToShow, Runtime::RectTransform* targetButton,
                                                      int roundToUnlock, float targetShowDurartion) {
    KillAnimations();
    // End returns at once while _ending is set, so a flag left over from an earlier show would
    // keep this one from closing.
    _closing = false;
    _ending = false;
    showDurartion = targetShowDurartion;
    if (textBox) {
        LocParameters arguments{Value(roundToUnlock)};
        if (LocalizationManager* localization = LocalizationManager::Instance())
            textBox->SetText(localization->GetLocalizedString(textToShow, std::move(arguments)));
        else
            textBox->SetText(LocalizationManager::Localize(textToShow.TableEntryReference, arguments));
    }
    // Hidden before it is activated, since ResetState leaves the alpha at 1.
    if (tooltipCanvasGroup) tooltipCanvasGroup->SetAlpha(0);
    if (targetButton)
        Place(*targetButton);
    else
        Runtime::PlatformLog::Error("ToolTipStyle_ActionBarTooltip on '" + GetGameObject().Name() +
                                    "': no target button, the tooltip is not placed");
    GetGameObject().SetActive(true);
    _showing = true;
    Show();
}

void ToolTipStyle_ActionBarTooltip::Place(Runtime::RectTransform& targetButton) {
    Runtime::RectTransform* tooltip = toolTipRectTransform.Get();
    if (!tooltip) return;
    // Everything is measured where the tooltip's own position lives, its parent's space, whatever
    // spaces the button and its row are in.
    Runtime::RectTransform* space = tooltip->Parent();
    auto toSpace = [space](Runtime::Vector3 world) { return space ? space->InverseTransformPoint(world) : world; };
    const Runtime::Vector3 wanted = toSpace(targetButton.Position() + Runtime::Vector3{0, AboveButton, 0});
    float x = wanted.x;
    if (Runtime::RectTransform* row = targetButton.Parent()) {
        const auto corners = row->WorldCorners();
        const float left = toSpace((corners[0] + corners[1]) * 0.5f).x;
        const float right = toSpace((corners[2] + corners[3]) * 0.5f).x;
        // The rectangle's width is unscaled, so the tooltip's own scale brings it into the
        // parent's units. With a row from -300 to 300 and a width of 200, x stays within -200 to
        // 200: a button at 260 puts the tooltip at 200. Half on either side supposes a pivot in
        // the horizontal middle.
        const float halfWidth = tooltip->GetRect().width * tooltip->LocalScale().x / 2;
        // In a row narrower than the tooltip the left edge wins.
        x = std::min(x, right - halfWidth);
        x = std::max(x, left + halfWidth);
    } else {
        Runtime::PlatformLog::Error("ToolTipStyle_ActionBarTooltip on '" + GetGameObject().Name() + "': the button '" +
                                    targetButton.GetGameObject().Name() + "' has no row to keep the tooltip in");
    }
    // The anchored position differs from the local one by what the anchors and the pivot make of the
    // parent's rectangle.
    const Runtime::Vector2 toAnchored = tooltip->AnchoredPosition() - tooltip->LocalPosition().XY();
    tooltip->SetAnchoredPosition(Runtime::Vector2{x, wanted.y} + toAnchored);
    // Show starts above this height and tweens back down to it.
    _wantedY = tooltip->AnchoredPosition().y;
    if (Runtime::RectTransform* arrow = toolTipArrow.Get()) {
        // The arrow's anchored x is measured from its anchor inside the tooltip.
        const Runtime::Rect rect = tooltip->GetRect();
        const float anchorX = rect.x + arrow->AnchorMin().x * rect.width;
        // Measured after the tooltip has moved, because the button's place inside it depends on
        // that. For a button 60 right of the pivot, with rect.x -100, width 200 and an arrow
        // anchor of 0.5, anchorX is 0 and the arrow goes to 60.
        const float buttonX = tooltip->InverseTransformPoint(targetButton.Position()).x;
        arrow->SetAnchoredPositionX(buttonX - anchorX);
    }
}

void ToolTipStyle_ActionBarTooltip::Show() {
    if (Runtime::RectTransform* tooltip = toolTipRectTransform.Get()) {
        tooltip->SetAnchoredPositionY(_wantedY + DropHeight);
        _move = Runtime::Tweens::AnchorPosY(*tooltip, _wantedY, animationDuration);
    }
    // The fade-out is created only when the fade-in completes, and its delay is the show time:
    // with 0.2 s fades and a show time of 3, End runs after 0.2 + 3 + 0.2 = 3.4 s.
    _fadeIn = FadeTo(1, 0, [this] {
        _fadeOut = FadeTo(0, showDurartion, [this] { End(); });
    });
}

Runtime::Tween ToolTipStyle_ActionBarTooltip::FadeTo(float alpha, double delay, std::function<void()> then) {
    if (Runtime::CanvasGroup* group = tooltipCanvasGroup.Get()) {
        Runtime::Tween fade = Runtime::Tweens::Fade(*group, alpha, animationDuration).OnComplete(std::move(then));
        if (delay > 0) fade.SetDelay(delay);
        return fade;
    }
    // Without a group the wait is as long as the delayed fade would have been, so the chain keeps
    // its timing.
    return Runtime::Tweens::DelayedCall(delay + animationDuration, std::move(then), *this);
}

void ToolTipStyle_ActionBarTooltip::FadeOutAndClose() {
    if (!_showing || _closing || _ending) return;
    _closing = true;
    // Stops the fade already under way or waiting, which would otherwise go on driving the alpha
    // beside the new one.
    KillAnimations();
    _fadeOut = FadeTo(0, 0, [this] { End(); });
}

void ToolTipStyle_ActionBarTooltip::End() {
    if (_ending) return;
    _ending = true;
    _close = Runtime::Tweens::DelayedCall(
        CloseDelaySeconds,
        [this] {
            // Cleared before the event, so a subscriber that asks IsShowing gets false.
            _showing = false;
            _tooltipClosed.Invoke();
            if (ToolTipSystem* system = ToolTipSystem::Instance())
                system->ReleaseToolTip(this);
            else
                Runtime::Destroy(GetGameObject());  // nobody left to keep it
        },
        *this);
}

void ToolTipStyle_ActionBarTooltip::KillAnimations() {
    _move.Kill();
    _fadeIn.Kill();
    _fadeOut.Kill();
}

void ToolTipStyle_ActionBarTooltip::ResetState() {
    // The tweens go first, or they would write over the position and alpha restored below.
    KillAnimations();
    _showing = false;
    _closing = false;
    _ending = false;
    GetGameObject().SetActive(false);
    if (Runtime::RectTransform* tooltip = toolTipRectTransform.Get()) tooltip->SetLocalPosition(_defaultPosition);
    if (Runtime::RectTransform* arrow = toolTipArrow.Get()) {
        arrow->SetLocalPosition(_arrowDefaultPosition);
        arrow->SetLocalEulerAngles(_arrowDefaultRotation);
    }
    if (tooltipCanvasGroup) tooltipCanvasGroup->SetAlpha(1);
}

}  // namespace Tarnwick::Spades
