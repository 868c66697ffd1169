/*
 * Routes each show request to the canvas of its layer and keeps the shared records around it: the
 * canvas per layer, the show counts and the list of open popups. A layer must be given its canvas
 * through RegisterCanvas before a show can proceed; until then ShowPopup waits frame by frame. The
 * flow that also waits for the close wraps the same ShowPopup and learns the outcome through the
 * request's close callback, or through a guard riding in that callback if it is released without
 * running. Open popups are reported from outside, through AddOpenPopup and RemoveOpenPopup.
 */
#include "ui/popups/PopupManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupCanvas.h"
#include "ui/popups/queue/PopupQueueHandlingStrategyFactory.h"

namespace Tarnwick::Spades {

namespace {

// The managers that exist: a registered pointer counts only while its manager does.
std::vector<const PopupManager*>& LiveManagers() {
    // A function-local static is built on first use, so the list exists whenever the first manager
    // awakes.
    static std::vector<const PopupManager*> live;
    return live;
}

// Maps a layer to its rule for a request that meets an open popup. The throw after the switch is
// reached only by a value that is no named layer, which RegisterCanvas has already turned away.
PopupQueueHandlingStrategyType StrategyFor(PopupType type) {
    switch (type) {
        case PopupType::Window: return PopupQueueHandlingStrategyType::Replace;
        case PopupType::StandardPopup: return PopupQueueHandlingStrategyType::StackImmediately;
        case PopupType::PriorityPopup: return PopupQueueHandlingStrategyType::QueueAndWait;
    }
    throw std::out_of_range("type");
}

void LogWaitError(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text, PopupManager::LogCategory);
    else
        Runtime::PlatformLog::Error(std::string(PopupManager::LogCategory) + ": " + text);
}

// What the close callback of an awaited popup hands to the waiting flow.
struct CloseWait {
    // Set once, by whichever comes first: the close callback or the guard's destructor. Both test
    // it before writing, so a later one cannot replace the context already stored.
    bool ended = false;
    ContextPtr context;
};

// Rides in the request's close callback. A request let go without its callback ever running (dropped
// from a queue whose layer went, or with the manager) would otherwise leave its waiter waiting for good.
struct CloseGuard {
    std::shared_ptr<CloseWait> wait;
    // The context the waiter gets back when the popup closes with none, or when the request is
    // dropped.
    ContextPtr fallback;
    std::string popupName;
    CloseGuard(std::shared_ptr<CloseWait> closeWait, ContextPtr context, std::string name)
        : wait(std::move(closeWait)), fallback(std::move(context)), popupName(std::move(name)) {}
    // Not copyable, so one request has one guard and its destructor runs once. The callback shares
    // it through a shared_ptr, because a std::function needs a callable that can be copied.
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;
    // After a normal close ended is already true and nothing happens. Otherwise the request has
    // been released with its callback unrun, so this ends the wait with the fallback context.
    // Logging may throw, and an exception leaving a destructor would terminate the program, so it
    // is swallowed.
    ~CloseGuard() {
        if (wait->ended) return;
        wait->ended = true;
        wait->context = fallback;
        try {
            LogWaitError("The request for " + popupName + " was dropped before its popup closed");
        } catch (...) {
        }
    }
};

}  // namespace

void PopupManager::RegisterAsService(PopupManager& manager) {
    auto container = ServiceLocatorContainer::GetActiveContainer();
    if (!container) throw std::logic_error("PopupManager::RegisterAsService: no service container is installed");
    // The scene owns the component; the container only points at it.
    container->AddService<PopupManager>(std::shared_ptr<PopupManager>(&manager, [](PopupManager*) {}));
}

// The container's pointer owns nothing and can outlive the manager. It is therefore only compared
// by address with the live list, and is returned only if found there.
PopupManager* PopupManager::Resolve() {
    std::shared_ptr<PopupManager> registered = GameSystems::TryGet<PopupManager>();
    if (!registered) return nullptr;
    const auto& live = LiveManagers();
    return std::find(live.begin(), live.end(), registered.get()) == live.end() ? nullptr : registered.get();
}

void PopupManager::Awake() {
    LiveManagers().push_back(this);
    // The observer captures this, so OnDestroy has to remove it. Clearing the map restarts every
    // popup's count at zero for the new session.
    NotificationManager::AddObserver("SessionStart", *this, [this](const NotificationPtr&) { _popupShowCounts.clear(); });
}

void PopupManager::OnDestroy() {
    auto& live = LiveManagers();
    // From here on Resolve returns null for this manager, even while the container still holds its
    // pointer.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    NotificationManager::RemoveObserver(this);
}

void PopupManager::RegisterCanvas(PopupType type, PopupCanvas& canvas) {
    // The unsigned cast lets one comparison catch both ends of the range: -1 becomes 4294967295,
    // which is above 2. The message casts back to signed so that it shows -1.
    const auto value = static_cast<std::uint32_t>(type);
    if (value > 2u)
        throw std::out_of_range("type: " + std::to_string(static_cast<std::int32_t>(type)) +
                                " is not a popup layer (Window, StandardPopup or PriorityPopup)");
    // The strategy is set before the canvas is entered in the map, so a canvas that a waiting
    // ShowPopup finds can already handle requests. If creating the strategy throws, the layer
    // keeps its previous canvas.
    canvas.SetQueueHandler(PopupQueueHandlingStrategyFactory::Create(StrategyFor(type), canvas));
    _popupCanvases[type] = Runtime::Ref<PopupCanvas>(canvas);
}

// Packs the arguments into a request and hands it to the overload below. This one is not a
// coroutine, so the request is complete before that overload starts.
Runtime::Task<> PopupManager::ShowPopup(PopupType type, std::string popupName, ContextPtr context,
                                        PopupCloseCallback onClose, float overlayAlpha) {
    auto request = std::make_shared<ShowPopupRequest>();
    request->PopupName = std::move(popupName);
    request->PopupType = type;
    request->Context = std::move(context);
    request->OnClose = std::move(onClose);
    request->OverlayAlpha = overlayAlpha;
    return ShowPopup(type, std::move(request));
}

Runtime::Task<> PopupManager::ShowPopup(PopupType type, ShowPopupRequestPtr request) {
    if (!request) throw std::invalid_argument("PopupManager::ShowPopup needs a request");
    PopupCanvas* canvas = GetPopupCanvasFor(type);
    // Polls once per frame, with a warning each time and no time limit. The canvas is looked up
    // again after every frame, since a pointer from before the suspension could be stale.
    while (canvas == nullptr) {
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->LogWarning("Can't find a PopupCanvas for " + Runtime::EnumToString(type) +
                                  ". Waiting, should only take a moment...",
                              LogCategory);
        co_await Runtime::NextFrame();
        canvas = GetPopupCanvasFor(type);
    }
    // Counts the request, not a finished presentation: one that is queued or later fails is
    // counted too. It must come before the move below, which empties request.
    IncrementSessionShowCount(request->PopupName);
    auto shown = canvas->ShowPopup(std::move(request));
    co_await shown;
}

Runtime::Task<ContextPtr> PopupManager::ShowPopupAndWaitForClose(PopupType type, std::string popupName,
                                                                ContextPtr context, float overlayAlpha,
                                                                Runtime::CancellationToken ownerToken) {
    // The work runs in a static coroutine that holds a handle instead of this, so it can notice
    // that the manager is gone and still finish. Its arguments are taken by value and so live in
    // the coroutine across suspensions.
    return WaitForClose(Runtime::Ref<PopupManager>(*this), type, std::move(popupName), std::move(context),
                        overlayAlpha, std::move(ownerToken));
}

Runtime::Task<ContextPtr> PopupManager::WaitForClose(Runtime::Ref<PopupManager> manager, PopupType type,
                                                     std::string popupName, ContextPtr context, float overlayAlpha,
                                                     Runtime::CancellationToken ownerToken) {
    // The popup writes its outcome into the context it was shown with: give it one to write into.
    if (!context) context = std::make_shared<Context>();
    if (manager && manager->GetPopupCanvasFor(type) == nullptr) {
        // A wait that starts at unscaled time 12.5 gives up at 15.5. Unscaled time keeps the limit
        // the same when the game is slowed or paused through its time scale.
        const double giveUpAt = Runtime::Time::Current().UnscaledTime() + CanvasWaitSeconds;
        auto canvasOrTimeout = Runtime::WaitUntil(
            [manager, type, giveUpAt] {
                // The order matters: the manager is tested first, so the lookup never goes through
                // an empty handle.
                return !manager || manager->GetPopupCanvasFor(type) != nullptr ||
                       Runtime::Time::Current().UnscaledTime() >= giveUpAt;
            },
            ownerToken);
        co_await canvasOrTimeout;
    }
    // The wait above can end because the manager went, a canvas came or the time ran out, so the
    // first and last are told apart here. A canvas that appears just as the time runs out is still
    // used.
    if (!manager) {
        LogWaitError("No popup manager is left to show " + popupName + "; going on without it");
        co_return context;
    }
    if (manager->GetPopupCanvasFor(type) == nullptr) {
        LogWaitError("No " + Runtime::EnumToString(type) + " canvas appeared to show " + popupName +
                     "; going on without it");
        co_return context;
    }

    auto wait = std::make_shared<CloseWait>();
    auto guard = std::make_shared<CloseGuard>(wait, context, popupName);
    auto request = std::make_shared<ShowPopupRequest>();
    // Copied rather than moved, because the name is needed again for the log line at the end. The
    // context is shared too, so what the popup writes into it is also seen on the paths that
    // return context.
    request->PopupName = popupName;
    request->PopupType = type;
    request->Context = context;
    request->OverlayAlpha = overlayAlpha;
    request->OnClose = [wait, guard](const ContextPtr& closing) {
        if (wait->ended) return;
        wait->ended = true;
        wait->context = closing ? closing : guard->fallback;
    };
    // Leaves the callback as the only holder of the guard. If this coroutine kept its own
    // reference, dropping the request would not run the guard's destructor and the wait below
    // would not end.
    guard.reset();
    // Not awaited: on a queueing layer it ends long before the popup closes; a failure ends the wait.
    Runtime::Task<> shown = manager->ShowPopup(type, std::move(request));
    // Ends on a close, a dropped request or a failed show; a show that merely completes is not
    // enough. The callback shares ownership of wait, so a close that comes after this flow was
    // cancelled still writes to a living object.
    auto closed = Runtime::WaitUntil(
        [wait, shown] { return wait->ended || (shown.IsCompleted() && !shown.IsCompletedSuccessfully()); },
        ownerToken);
    co_await closed;
    const bool failed = shown.IsCompleted() && !shown.IsCompletedSuccessfully();
    // The canvas has already said why a popup it was handed could not show (and closed it).
    const std::exception_ptr failure = failed ? shown.Exception() : nullptr;
    // Checked before the failure: a failed show may already have released its request, in which
    // case the guard has logged it and stored the fallback context.
    if (wait->ended) {
        if (!failed) shown.Forget();
        co_return wait->context;
    }
    LogWaitError(popupName + " could not be shown (" + Runtime::Diagnostics::DescribeException(failure) +
                 "); going on without it");
    co_return context;
}

Runtime::Ref<PopupBase> PopupManager::GetCurrentPopup(PopupType type) const {
    PopupCanvas* canvas = GetPopupCanvasFor(type);
    return canvas == nullptr ? Runtime::Ref<PopupBase>() : canvas->CurrentPopup();
}

Runtime::Ref<PopupBase> PopupManager::GetLastPopup() const {
    // Walks from the newest entry back and skips those whose popup was destroyed while listed.
    for (auto it = _currentOpenPopups.rbegin(); it != _currentOpenPopups.rend(); ++it)
        if (it->popup) return it->popup;
    return {};
}

std::int32_t PopupManager::GetShowCountInCurrentSession(std::string_view popupName) const {
    // The map's std::less<> compares a string_view with its keys directly, so no temporary string
    // is built. A popup not shown this session counts 0.
    auto it = _popupShowCounts.find(popupName);
    return it == _popupShowCounts.end() ? 0 : it->second;
}

std::vector<Runtime::Ref<PopupBase>> PopupManager::CurrentOpenPopups() const {
    std::vector<Runtime::Ref<PopupBase>> open;
    open.reserve(_currentOpenPopups.size());
    for (const OpenPopup& entry : _currentOpenPopups)
        if (entry.popup) open.push_back(entry.popup);
    return open;
}

void PopupManager::AddOpenPopup(PopupBase& popup) {
    const bool listed = std::any_of(_currentOpenPopups.begin(), _currentOpenPopups.end(),
                                    [&popup](const OpenPopup& entry) { return entry.identity == &popup; });
    if (!listed) _currentOpenPopups.push_back({&popup, Runtime::Ref<PopupBase>(popup)});
}

void PopupManager::RemoveOpenPopup(const PopupBase* popup) {
    // Also sweeps out entries whose popup no longer exists, whichever popup was named.
    std::erase_if(_currentOpenPopups, [popup](const OpenPopup& entry) { return entry.identity == popup || !entry.popup; });
}

PopupCanvas* PopupManager::GetPopupCanvasFor(PopupType type) const {
    // A layer that was never registered and one whose canvas has been destroyed both give null, so
    // callers treat them alike.
    auto it = _popupCanvases.find(type);
    return it == _popupCanvases.end() ? nullptr : it->second.Get();
}

void PopupManager::IncrementSessionShowCount(const std::string& popupName) {
    auto it = _popupShowCounts.find(popupName);
    if (it == _popupShowCounts.end())
        _popupShowCounts.emplace(popupName, 1);
    else
        ++it->second;
}

}  // namespace Tarnwick::Spades
