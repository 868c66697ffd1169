#pragma once

#include "foundation/core/Context.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/IPopupContextSource.h"
#include "ui/popups/effects/PopupTransitionEffects.h"

namespace Tarnwick::Spades {

// The base of every popup view. It owns the popup's life: the context it was shown with, the order of
// the show and close steps, the show and hide transitions (through popupTransitionEffects), the close
// callbacks that run exactly once, and the destruction of its object. Concrete popups fill their view
// in ShowImpl and add their own clean-up in DoDestroy or a Close override.
//
// The steps of every operation are coroutines of the popup: once its object is destroyed none of them
// goes on and nothing of the popup is touched. The task an operation hands out still ends then
// (successfully: the operation has nothing left to do), so a caller never waits for ever; only waiters
// that are bound to the popup themselves (a Close override) go with it. Show, Hide and UnHide of a
// destroyed popup do nothing and end at once.
class PopupBase : public Runtime::Component, public IPopupContextSource {
public:
    // Set by the template; may be empty (then nothing animates and nothing waits).
    Runtime::Ref<PopupTransitionEffects> popupTransitionEffects;

    // Null before Show.
    ContextPtr CurrentContext() const override { return _currentContext; }
    // Raised once per Show, right after CurrentContext is set and before the view is built.
    Runtime::Event<const ContextPtr&>& OnContextSet() override { return _onContextSet; }
    // Close callbacks: run once, with CurrentContext, when the popup starts closing or is destroyed.
    // Subscribe with an owner, or keep the subscription.
    Runtime::Event<const ContextPtr&>& OnClose() { return _onClose; }
    Runtime::Event<PopupBase&>& OnShowTransitionComplete() { return _onShowTransitionComplete; }
    Runtime::Event<PopupBase&>& OnHide() { return _onHide; }
    Runtime::Event<PopupBase&>& OnUnHide() { return _onUnHide; }

    // Sets the context, raises OnContextSet, builds the view, plays the show transition. A failure of an
    // OnContextSet subscriber or of ShowImpl fails the task; a failing transition is only logged.
    Runtime::Task<> Show(ContextPtr context);
    // Runs the close callbacks (once per popup; one that throws is logged and the others still run),
    // plays the hide transition, destroys the object. After a hide transition the task ends right before
    // the destruction, so that an override awaiting it (and whoever awaits that) goes on; with nothing to
    // wait for it all happens within the call, and an override goes on after the destruction (its memory
    // lasts to the end of the frame: touch nothing but its own fields then). Overrides do their own clean-up
    // first and end with `co_await PopupBase::Close()`. A Close while one is still playing its hide joins
    // that one rather than restarting the hide from wherever it has got to.
    virtual Runtime::Task<> Close();
    // Starts Close without waiting for it; a failure goes to the log.
    void CloseAsVoid();
    // Plays the hide transition and raises OnHide; does nothing on a popup that is closing.
    Runtime::Task<> Hide();
    // Plays the show transition again and raises OnUnHide.
    Runtime::Task<> UnHide();

    bool IsClosing() const { return _isClosing; }

protected:
    // Builds the view from CurrentContext.
    virtual void ShowImpl() {}
    // Extra clean-up when the object is destroyed, however that happens.
    virtual void DoDestroy() {}
    // Runs the close callbacks (if Close did not already), then DoDestroy.
    void OnDestroy() override;

private:
    Runtime::Task<> RunShow(ContextPtr context);
    Runtime::Task<> RunClose(Runtime::TaskCompletionSource<> closed);
    Runtime::Task<> RunHide();
    Runtime::Task<> RunUnHide();
    Runtime::Task<> ShowTransition();
    Runtime::Task<> HideTransition();
    void InvokeCloseCallbacks();

    ContextPtr _currentContext;
    Runtime::Event<const ContextPtr&> _onContextSet;
    Runtime::Event<const ContextPtr&> _onClose;
    Runtime::Event<PopupBase&> _onShowTransitionComplete;
    Runtime::Event<PopupBase&> _onHide;
    Runtime::Event<PopupBase&> _onUnHide;
    bool _isClosing = false;
    Runtime::Task<> _closing;
};

}  // namespace Tarnwick::Spades
