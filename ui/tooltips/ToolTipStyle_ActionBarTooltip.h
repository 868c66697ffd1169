#pragma once

#include <functional>

#include "foundation/assets/IPoolObject.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The unlock hint above a locked action-bar button: "unlocks in N rounds". It drops in above the
// button, kept inside the button row with its arrow still on the button, stays for its show time (or
// until FadeOutAndClose) and fades out; then it raises OnTooltipClosed and goes back to the tooltip
// system's pool.
class ToolTipStyle_ActionBarTooltip : public Runtime::Component, public Dovrekant::Framework::IPoolObject {
public:
    using TooltipClosedHandler = std::function<void()>;

    static constexpr double CloseDelaySeconds = 0.01;
    // How far above the button's position the tooltip's pivot goes, in world units; the template puts
    // its pivot below the bubble, so that bubble and arrow clear the button.
    static constexpr float AboveButton = 0.75f;
    // The drop it makes as it appears.
    static constexpr float DropHeight = 50;

    RectRef toolTipRectTransform;
    RectRef toolTipArrow;
    Runtime::Ref<Runtime::Image> tooltipBackground;
    Runtime::Ref<Runtime::Text> textBox;
    RectRef tooltipBackgroundTransform;
    Runtime::Ref<Runtime::CanvasGroup> tooltipCanvasGroup;
    float animationDuration = 0.2f;
    float showDurartion = 0;

    // Subscribers stay through returns to the pool: each removes itself (ends its subscription).
    Runtime::Subscription SubscribeTooltipClosed(TooltipClosedHandler handler) {
        return _tooltipClosed.Subscribe(std::move(handler));
    }
    Runtime::Event<>& OnTooltipClosed() { return _tooltipClosed; }

    // `textToShow` is formatted with `roundToUnlock` as its one argument. A missing button (or one
    // without a row above it) is logged and the tooltip shows where it is.
    void InitializeToolTip(LocalizedString textToShow, Runtime::RectTransform* targetButton, int roundToUnlock,
                           float targetShowDurartion);
    // Cuts the show short. Once a show is ending (closed, or its own fade-out running), and while in
    // the pool, does nothing: the end runs once per show.
    void FadeOutAndClose();
    void ResetState() override;

    // Shown and not yet ending.
    bool IsShowing() const { return _showing; }

protected:
    void Awake() override;

private:
    void Place(Runtime::RectTransform& targetButton);
    void Show();
    // A fade of the group (or, without one, just the wait) then `then`.
    Runtime::Tween FadeTo(float alpha, double delay, std::function<void()> then);
    void End();
    void KillAnimations();

    Runtime::Event<> _tooltipClosed;
    Runtime::Vector3 _defaultPosition{};
    Runtime::Vector3 _arrowDefaultPosition{};
    Runtime::Vector3 _arrowDefaultRotation{};
    float _wantedY = 0;
    bool _showing = false;
    bool _closing = false;
    bool _ending = false;
    Runtime::Tween _move;
    Runtime::Tween _fadeIn;
    Runtime::Tween _fadeOut;
    Runtime::Tween _close;
};

}  // namespace Tarnwick::Spades
