#include "ui/popups/PopupBase.h"

#include <exception>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "ui/popups/effects/TransitionTasks.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LogCategory = "PopupManager";

void LogException(const std::exception_ptr& error) {
    if (const auto debug = GameSystems::TryGet<IDebug>()) {
        debug->LogException(error, LogCategory);
        return;
    }
    Runtime::PlatformLog::Error(std::string(LogCategory) + ": " + Runtime::Diagnostics::DescribeException(error));
}

}  // namespace

Runtime::Task<> PopupBase::Show(ContextPtr context) {
    if (IsDestroyed()) return Runtime::CompletedTask();
    return EndedOrAbandoned(RunShow(std::move(context)));
}

Runtime::Task<> PopupBase::RunShow(ContextPtr context) {
    _currentContext = context;
    _onContextSet.Invoke(context);
    ShowImpl();
    co_await ShowTransition();
}

Runtime::Task<> PopupBase::Close() {
    if (_closing.IsValid() && !_closing.IsCompleted()) return _closing;
    Runtime::TaskCompletionSource<> closed;
    _closing = closed.GetTask();
    // RunClose ends the task itself before it destroys the object; a failure of an override's step or the
    // popup destroyed under the hide end it here.
    CompleteWhenEnded(RunClose(closed), closed);
    return _closing;
}

Runtime::Task<> PopupBase::RunClose(Runtime::TaskCompletionSource<> closed) {
    InvokeCloseCallbacks();
    co_await HideTransition();
    // Waiters go on first, while the popup still exists: a Close override awaiting this is bound to the
    // popup and would otherwise be dropped by the destruction.
    closed.TrySetResult();
    if (!IsDestroyed()) Runtime::Destroy(GetGameObject());
}

void PopupBase::CloseAsVoid() {
    try {
        Close().Forget();
    } catch (...) {
        LogException(std::current_exception());
    }
}

Runtime::Task<> PopupBase::Hide() {
    if (_isClosing || IsDestroyed()) return Runtime::CompletedTask();
    return EndedOrAbandoned(RunHide());
}

Runtime::Task<> PopupBase::RunHide() {
    co_await HideTransition();
    _onHide.Invoke(*this);
}

Runtime::Task<> PopupBase::UnHide() {
    if (IsDestroyed()) return Runtime::CompletedTask();
    return EndedOrAbandoned(RunUnHide());
}

Runtime::Task<> PopupBase::RunUnHide() {
    co_await ShowTransition();
    _onUnHide.Invoke(*this);
}

Runtime::Task<> PopupBase::ShowTransition() {
    PopupTransitionEffects* effects = popupTransitionEffects.Get();
    if (!effects || IsDestroyed()) co_return;
    try {
        // Effects destroyed while they play count as played.
        auto shown = EndedOrAbandoned(effects->Show());
        co_await shown;
        _onShowTransitionComplete.InvokeCatching(LogException, *this);
    } catch (...) {
        LogException(std::current_exception());
    }
}

Runtime::Task<> PopupBase::HideTransition() {
    PopupTransitionEffects* effects = popupTransitionEffects.Get();
    if (!effects || IsDestroyed()) co_return;
    try {
        auto hidden = EndedOrAbandoned(effects->Hide());
        co_await hidden;
    } catch (...) {
        LogException(std::current_exception());
    }
}

void PopupBase::InvokeCloseCallbacks() {
    // Taken out of the popup before any runs: a callback that destroys the popup or closes it again
    // re-enters here and finds nothing to run a second time.
    Runtime::Event<const ContextPtr&> callbacks = std::move(_onClose);
    _onClose.Clear();
    _isClosing = true;
    const ContextPtr context = _currentContext;
    // One failing callback neither stops the others nor keeps the popup on screen.
    callbacks.InvokeCatching(LogException, context);
    callbacks.Clear();
    // Whatever subscribed while the callbacks ran goes with the list.
    _onClose.Clear();
}

void PopupBase::OnDestroy() {
    InvokeCloseCallbacks();
    DoDestroy();
}

}  // namespace Tarnwick::Spades
