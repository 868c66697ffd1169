/*
 * Runs the life of a toast panel: configuration from a context, a show that may be delayed, and an
 * animated or immediate dismissal. Visibility lives in the content object's active state, which
 * showing turns on and dismissing turns off. The three stored animation handles are shared by all
 * show and dismiss paths, and each path kills them before starting its own work, so two animations
 * never compete for the same position or alpha. The localisation key is kept apart from the
 * displayed text and comes into play when the language changes.
 */
#include "ui/toasts/GenericToastPopup.h"

#include <exception>

#include "runtime/core/Awaitables.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

void GenericToastPopup::SetCanvasGroup(Runtime::CanvasGroup* group) { canvasGroup = group; }
void GenericToastPopup::SetPopupContent(Runtime::GameObject* content) { _popupContent = content; }
void GenericToastPopup::SetRectObject(Runtime::GameObject* object) { _rectObject = object; }
void GenericToastPopup::SetBodyTextElement(Runtime::Text* text) { _bodyText = text; }
void GenericToastPopup::SetTargetPosition(Runtime::GameObject* marker) { _targetPosition = marker; }

bool GenericToastPopup::IsShown() const {
    auto* content = _popupContent.Get();
    return content && content->ActiveSelf();
}

Runtime::RectTransform* GenericToastPopup::Rect() const {
    if (auto* object = _rectObject.Get()) return &object->GetTransform();
    return &GetTransform();
}

void GenericToastPopup::Awake() {
    // The callback captures this, which is why the subscription must be dropped before the toast
    // is gone.
    if (auto* localization = LocalizationManager::Instance())
        _languageChanged = localization->OnLanguageChanged().Subscribe([this] { OnLanguageChanged(); });
}

void GenericToastPopup::OnDisable() {
    // Once disabled, the toast no longer follows language changes, even when enabled again.
    _languageChanged.Unsubscribe();
}

void GenericToastPopup::OnDestroy() {
    _languageChanged.Unsubscribe();
    StopAnimations();
}

void GenericToastPopup::OnLanguageChanged() {
    // No key means the text was given literally, so it stays as it is in any language.
    if (currentBodyLocKey.empty()) return;
    if (auto* text = _bodyText.Get()) text->SetText(LocalizationManager::Localize(currentBodyLocKey));
}

void GenericToastPopup::InitializeView(const ContextPtr& context) {
    if (!context) return;
    auto* rect = Rect();
    // One bad value costs only its own key: the rest of the context still applies.
    auto apply = [&](std::string_view key, auto&& body) {
        // Only exceptions derived from std::exception are contained here; anything else leaves
        // InitializeView and the remaining keys are not applied.
        try {
            body();
        } catch (const std::exception& error) {
            Runtime::PlatformLog::Error("GenericToastPopup on '" + GetGameObject().Name() + "': the context key '" +
                                        std::string(key) + "' is skipped: " + error.what());
        }
    };
    apply(PopupWidth, [&] {
        float width = 0;
        if (context->TryGetAs(PopupWidth, width)) rect->SetSizeWithCurrentAnchors(Runtime::Axis::Horizontal, width);
    });
    apply(PopupHeight, [&] {
        float height = 0;
        if (context->TryGetAs(PopupHeight, height)) rect->SetSizeWithCurrentAnchors(Runtime::Axis::Vertical, height);
    });
    // Has to follow the height key, as the offset uses the rectangle's current height. With a
    // height of 200 and a start at y = 100, the toast waits at y = -100.
    apply(StartingPositionKey, [&] {
        Runtime::Vector3 start;
        if (!context->TryGetAs(StartingPositionKey, start)) return;
        // Hidden one rectangle height below the point, so showing it slides it up into view.
        rect->SetLocalPosition({start.x, start.y - rect->GetRect().height, start.z});
        _startingPosition = start;
    });
    apply(TextKey, [&] {
        std::string text;
        if (context->TryGetAs(TextKey, text)) SetBodyText(text);
    });
    // Stores the key without displaying anything; the text to show at first comes from TextKey.
    apply(TextLocKey, [&] {
        std::string key;
        if (context->TryGetAs(TextLocKey, key)) currentBodyLocKey = std::move(key);
    });
}

// A delayed show still waiting is not among these: dismissing does not call it off, and it ends
// early only through its token or the toast's destruction.
void GenericToastPopup::StopAnimations() {
    _showFade.Kill();
    _showMove.Kill();
    _dismissal.Kill();
}

void GenericToastPopup::ShowToastAnimation(std::optional<float> targetYPosition) {
    StopAnimations();
    if (auto* content = _popupContent.Get()) content->SetActive(true);
    if (auto* group = canvasGroup.Get()) _showFade = Runtime::Tweens::Fade(*group, 1, FadeSeconds);

    // The caller's height wins over the marker's. With neither, the fade runs alone and the toast
    // stays where it is.
    std::optional<float> restingHeight = targetYPosition;
    if (!restingHeight) {
        if (auto* marker = _targetPosition.Get()) restingHeight = marker->GetTransform().LocalPosition().y;
    }
    if (!restingHeight) return;
    _showMove = Runtime::Tweens::LocalMoveY(*Rect(), *restingHeight, MoveSeconds).SetEase(Runtime::Ease::OutCubic);
}

void GenericToastPopup::ShowToastDelayed(Runtime::CancellationToken cancellationToken, DelayedToastConfig config) {
    // The config is judged at the call, not when the delay runs out.
    if (!config.AllowsToast()) return;
    ShowAfterDelay(std::move(cancellationToken), config.DelayMilliseconds()).Forget();
}

Runtime::Task<> GenericToastPopup::ShowAfterDelay(Runtime::CancellationToken cancellationToken,
                                                  int delayMilliseconds) {
    // Bound to the toast as a member coroutine, and its wait is linked with the toast's end as well, so
    // the delay is dropped with the toast and the caller's token alone ends it quietly.
    auto linked =
        Runtime::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken, DestroyCancellationToken()});
    auto wait = Runtime::Delay(delayMilliseconds, Runtime::DelayType::Scaled, linked.Token());
    auto quietWait = Runtime::SuppressCancellationThrow(wait);
    const bool cancelled = co_await quietWait;
    // The second test catches a cancellation that arrives after the wait has finished but before
    // this coroutine resumes.
    if (cancelled || linked.IsCancellationRequested()) co_return;
    std::optional<float> target;
    // Read after the wait, so a marker that moved in the meantime counts with its new height.
    if (auto* marker = _targetPosition.Get()) target = marker->GetTransform().LocalPosition().y;
    ShowToastAnimation(target);
}

Runtime::Sequence GenericToastPopup::Dismiss() {
    StopAnimations();
    auto* rect = Rect();
    // Measured from where the toast is now, so one caught halfway at y = 40 with a height of 200
    // goes down to -160.
    const float loweredY = rect->LocalPosition().y - rect->GetRect().height;
    auto sequence = Runtime::Tweens::MakeSequence();
    if (auto* group = canvasGroup.Get()) sequence.Append(Runtime::Tweens::Fade(*group, 0, FadeSeconds));
    // Inserted at time 0 to run beside the fade; appended, it would start after the fade and
    // stretch the dismissal from 0.33 s to 0.53 s.
    sequence.Insert(0, Runtime::Tweens::LocalMoveY(*rect, loweredY, MoveSeconds).SetEase(Runtime::Ease::InCubic));
    // At the move's end, which is the sequence's: the caller's completion hook sees the content hidden.
    Runtime::Ref<Runtime::GameObject> content = _popupContent;
    // Captures a Ref and looks it up when it runs, since the content may have been destroyed by
    // then.
    sequence.AppendCallback([content] {
        if (auto* object = content.Get()) object->SetActive(false);
    });
    sequence.SetOwner(GetGameObject());
    // Kept so that a later show can kill the dismissal before its callback hides the content.
    _dismissal = sequence;
    return sequence;
}

void GenericToastPopup::DismissImmediate() {
    auto* content = _popupContent.Get();
    auto* group = canvasGroup.Get();
    if (!content || !group || !content->ActiveSelf()) return;
    // Must precede the direct writes below, or a running tween would overwrite the position and
    // alpha on its next step.
    StopAnimations();
    Rect()->SetLocalPosition(_startingPosition);
    group->SetAlpha(0);
    content->SetActive(false);
}

// Leaves currentBodyLocKey alone, so with a key set the next language change replaces this text.
void GenericToastPopup::SetBodyText(const std::string& newText) {
    if (auto* text = _bodyText.Get()) text->SetText(newText);
}

}  // namespace Tarnwick::Spades
