/*
 * Shows one pooled emote at a seat. InitializeToolTip keeps the caller's action, sets the text,
 * places arrow and box and activates the object; OnEnable readies the effect, which has to happen
 * before it is played. DestroyToolTip hands control back to the caller and schedules the release,
 * and ResetState restores the arrow layout recorded in Awake for the next use.
 */
#include "ui/tooltips/ToolTipStyle_Emoji.h"

#include <utility>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"
#include "ui/tooltips/ToolTipSeats.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

void ToolTipStyle_Emoji::Awake() {
    _canvasGroup = GetComponent<Runtime::CanvasGroup>();
    if (Runtime::RectTransform* arrow = emojiArrow.Get()) {
        _defaultRotation = arrow->LocalEulerAngles();
        _defaultPosition = arrow->LocalPosition();
        _defaultAnchorMin = arrow->AnchorMin();
        _defaultAnchorMax = arrow->AnchorMax();
    }
}

void ToolTipStyle_Emoji::OnEnable() {
    isDestroyed = false;
    if (Runtime::EffectSequence* player = feedbackPlayer.Get()) {
        player->SetEnabled(true);
        player->Initialize(feedbackSteps);
    }
}

void ToolTipStyle_Emoji::InitializeToolTip(const std::string& toolTipString, int targetPlayer,
                                           std::function<void()> onCompleteAction) {
    onComplete = std::move(onCompleteAction);
    if (emojiTextBox) emojiTextBox->SetText(toolTipString);
    if (Runtime::RectTransform* target = ToolTipSeats::AvatarOf(targetPlayer)) {
        PlaceArrow(targetPlayer);
        PlaceBox(targetPlayer, *target);
    } else if (targetPlayer >= ToolTipSeats::Player && targetPlayer <= ToolTipSeats::RightOpponent) {
        // AvatarOf also gives null for a number that is no seat. Only seats 0 to 3 are logged, so
        // 7 passes silently while 2 without a marker is reported.
        Runtime::PlatformLog::Error("ToolTipStyle_Emoji on '" + GetGameObject().Name() + "': seat " +
                                    std::to_string(targetPlayer) + " has no avatar marker, the emote is not placed");
    }
    GetGameObject().SetActive(true);
    if (Runtime::EffectSequence* player = feedbackPlayer.Get()) player->Play();
}

void ToolTipStyle_Emoji::PlaceArrow(int seat) {
    Runtime::RectTransform* arrow = emojiArrow.Get();
    if (!arrow) return;
    float turn = 0;
    if (seat == ToolTipSeats::Player) {
        arrow->SetAnchors({0, 0.5f}, {0, 0.5f});
        arrow->SetAnchoredPosition({-ArrowSideOffset, 0});
        turn = -90;
    } else if (seat == ToolTipSeats::Partner) {
        arrow->SetAnchors({1, 0.5f}, {1, 0.5f});
        arrow->SetAnchoredPosition({ArrowSideOffset, 0});
        turn = 90;
    } else {
        return;
    }
    // The turn is added to the present angle, so it counts on ResetState between uses: a template
    // angle of 0 gives -90 for the player, and a second turn without the reset would give -180.
    Runtime::Vector3 euler = arrow->LocalEulerAngles();
    arrow->SetLocalEulerAngles({euler.x, euler.y, euler.z + turn});
}

void ToolTipStyle_Emoji::PlaceBox(int seat, const Runtime::RectTransform& target) {
    Runtime::RectTransform* box = emojiBox.Get();
    if (!box) return;
    Runtime::Vector3 point = target.Position();
    if (Runtime::RectTransform* parent = box->Parent()) point = parent->InverseTransformPoint(point);
    // The box lands right of the player's avatar, left of the partner's and above an opponent's,
    // to match PlaceArrow. With the default 215, a player avatar at (-300, -400) puts the box at
    // (-85, -400).
    if (seat == ToolTipSeats::Player)
        point.x += emojiBoxXOffset;
    else if (seat == ToolTipSeats::Partner)
        point.x -= emojiBoxXOffset;
    else
        point.y += emojiBoxYOffset;
    box->SetLocalPosition(point);
}

void ToolTipStyle_Emoji::DestroyToolTip() {
    if (isDestroyed) return;
    isDestroyed = true;
    // The action belongs to the caller: the pooled tooltip does not keep it (or what it holds) alive.
    std::function<void()> action = std::move(onComplete);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    onComplete = nullptr;
    // Scheduled before the action runs, so the return is arranged whatever the action does.
    Runtime::Tweens::DelayedCall(
        ReleaseDelaySeconds,
        [this] {
            if (ToolTipSystem* system = ToolTipSystem::Instance())
                system->ReleaseToolTip(this);
            else
                Runtime::Destroy(GetGameObject());  // nobody left to keep it
        },
        *this);
    if (action) action();
}

void ToolTipStyle_Emoji::ResetState() {
    GetGameObject().SetActive(false);
    if (Runtime::RectTransform* arrow = emojiArrow.Get()) {
        // Anchors first, so that the position set after them is the one that stands.
        arrow->SetAnchors(_defaultAnchorMin, _defaultAnchorMax);
        arrow->SetLocalPosition(_defaultPosition);
        arrow->SetLocalEulerAngles(_defaultRotation);
    }
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
}

}  // namespace Tarnwick::Spades
