#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/toasts/DelayedToastConfig.h"

namespace Runtime {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A small message panel inside a screen (the bid screens, the result popups, the tutorials): it slides up
// and fades in, stays until dismissed, and slides down and fades out. Not a popup of the popup manager:
// its owner configures it with a small context and drives it. Whether it is shown is whether its content
// is active; there is no flag of its own.
//
// Every animation and the delayed show end with the toast: a toast destroyed while it waits or moves is
// never touched again. A later call wins over an animation still running: showing stops a dismissal
// (its completion no longer hides the toast), dismissing stops a show.
class GenericToastPopup : public Runtime::Component {
public:
    // Context keys of InitializeView.
    static constexpr std::string_view PopupWidth = "popupWidth";                  // float: width, height kept
    static constexpr std::string_view PopupHeight = "popupHeight";                // float: height, width kept
    static constexpr std::string_view StartingPositionKey = "startingPosition";  // Vector3: hidden start
    static constexpr std::string_view TextKey = "bodyText";                       // text shown as given
    static constexpr std::string_view TextLocKey = "bodyLocKey";                  // key for language changes

    static constexpr double FadeSeconds = 0.2;
    static constexpr double MoveSeconds = 0.33;

    // --- Template values ---
    void SetCanvasGroup(Runtime::CanvasGroup* group);
    void SetPopupContent(Runtime::GameObject* content);
    // The object whose rectangle is moved and resized; the toast's own object unless set.
    void SetRectObject(Runtime::GameObject* object);
    void SetBodyTextElement(Runtime::Text* text);
    // A marker whose local Y is the resting height of a shown toast; none: the toast fades in where it is.
    void SetTargetPosition(Runtime::GameObject* marker);

    Runtime::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
    Runtime::GameObject* PopupContent() const { return _popupContent.Get(); }
    Runtime::Text* BodyTextElement() const { return _bodyText.Get(); }
    Runtime::GameObject* TargetPosition() const { return _targetPosition.Get(); }
    const std::string& CurrentBodyLocKey() const { return currentBodyLocKey; }
    Runtime::Vector3 StartingPosition() const { return _startingPosition; }
    // The content is active: shown, or still dismissing.
    bool IsShown() const;

    // Applies the keys present, in the order width, height, starting position, text, text key; without
    // a context nothing changes. A value of the wrong type is logged and skipped.
    void InitializeView(const ContextPtr& context);
    // Shows the toast now: the content on, alpha to 1 over 0.2 s and, when a resting height is known (the
    // given one, else the marker's), the toast moved there over 0.33 s (cubic out).
    void ShowToastAnimation(std::optional<float> targetYPosition = std::nullopt);
    // Shows the toast after `config.delay` of game time when the config allows it, unless the token is
    // cancelled or the toast destroyed first. Returns at once; a cancelled wait ends quietly.
    void ShowToastDelayed(Runtime::CancellationToken cancellationToken, DelayedToastConfig config);
    // Fades out over 0.2 s while it moves one rectangle height down over 0.33 s (cubic in), then hides the
    // content. The returned sequence is the whole dismissal: a completion hook added to it runs after the
    // content is hidden. It dies with the toast.
    Runtime::Sequence Dismiss();
    // Hides at once, back at the starting position, when the toast is shown; otherwise does nothing.
    void DismissImmediate();
    void SetBodyText(const std::string& newText);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Runtime::Task<> ShowAfterDelay(Runtime::CancellationToken cancellationToken, int delayMilliseconds);
    Runtime::RectTransform* Rect() const;
    void StopAnimations();
    void OnLanguageChanged();

    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;
    Runtime::Ref<Runtime::GameObject> _popupContent;
    Runtime::Ref<Runtime::GameObject> _rectObject;
    Runtime::Ref<Runtime::Text> _bodyText;
    Runtime::Ref<Runtime::GameObject> _targetPosition;
    std::string currentBodyLocKey;
    Runtime::Vector3 _startingPosition;

    Runtime::Subscription _languageChanged;
    Runtime::Tween _showFade;
    Runtime::Tween _showMove;
    Runtime::Sequence _dismissal;
};

}  // namespace Tarnwick::Spades
