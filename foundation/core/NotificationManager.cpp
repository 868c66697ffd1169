/*
 * Delivers named notifications to registered callbacks over two channels. On the synchronous one,
 * AddObserver files a Subscriber with the shared instance by name or as global, and Post runs
 * through TryPostNotification, PostNotification, DispatchNotification and NotifySubscriber. Until
 * SetStatic supplies an instance, observers and posts wait in queues. The awaitable channel keeps
 * its registrations in the class state and awaits its listeners one by one. In both, a gone owner
 * is skipped and its registration dropped, and an exception from a callback is logged without
 * stopping the others.
 */
#include "foundation/core/NotificationManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "foundation/core/EventExtensions.h"
#include "foundation/core/GameSystems.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/MainThreadCheck.h"
#include "runtime/platform/CrashReporter.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/TypeName.h"
#include "runtime/util/Demangle.h"

namespace Tarnwick {

namespace {

// A registration made while no instance was shared. For a global listener the name is
// k_globalMarker, which is how SetStatic and RemoveObserver tell it apart.
struct WaitingObserver {
    std::string name;
    NotificationManager::SubscriberPtr subscriber;
};

// Alive before any instance exists, and shared by all of them; the bus outlives every scene.
struct ClassState {
    static constexpr std::string_view Name = "NotificationManager";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // While this is null, new observers and posts go to the two queues below.
    std::shared_ptr<NotificationManager> sharedManager;
    std::vector<WaitingObserver> waitingObservers;
    std::vector<NotificationPtr> waitingNotifications;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::vector<std::shared_ptr<NotificationManager::AwaitableFunction>>, std::less<>>
        awaitableListenerByEvent;

    void Reset() {
        // Destroyed after the state is fresh: releasing a callback may run code that reaches the bus.
        ClassState old = std::move(*this);
        *this = ClassState{};
    }
};

ClassState& State() { return ProcessState::Of<ClassState>(); }

// A scene object or component takes all of its subscriptions, both channels, with it when it is
// destroyed, so nothing of it is left to call.
void RemoveOnOwnerDestruction(const NotificationOwner& owner, Runtime::CancellationTokenRegistration& link) {
    // An owner without a cancellable token gets no link. One held by a shared pointer is noticed
    // through IsGone or TryPin when a list is next used.
    if (!owner.DestroyToken().CanBeCanceled()) return;
    // The callback captures a copy of the identity, not a reference to the owner, because it runs
    // while the owner is going away. Removal needs only the address.
    ObserverIdentity identity = owner.Identity();
    link = owner.DestroyToken().Register([identity] {
        NotificationManager::RemoveObserver(identity);
        NotificationManager::RemoveAllAwaitableListener(identity);
    });
}

}  // namespace

// --- owners ---

std::string ObserverIdentity::TypeName() const {
    if (!_type) return "null";
    std::string name = Runtime::DemangledName(*_type);
    // The last "::" outside template arguments starts the plain name.
    int depth = 0;
    // For "Tarnwick::Box<Other::Item>" the colons at depth 0 set start to 10 and the pair inside
    // the brackets is skipped, which leaves "Box<Other::Item>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

std::string ObserverIdentity::FullTypeName() const { return _type ? detail::DottedTypeName(*_type) : "null"; }

bool NotificationOwner::IsGone() const {
    // An owner made from an expired weak_ptr still tracks a lifetime, so it counts as gone here
    // and is not mistaken for the none owner.
    if (_tracksLifetime) return _lifetime.expired();
    return _destroyed.IsCancellationRequested();
}

bool NotificationOwner::TryPin(std::shared_ptr<const void>& pin) const {
    if (_tracksLifetime) {
        // Locking tests and holds the owner in one step, so it cannot disappear between the check
        // and the callback.
        pin = _lifetime.lock();
        return pin != nullptr;
    }
    // Here the pin stays empty: true means only that the owner is not destroyed yet, and nothing
    // keeps it alive during the callback.
    return !_destroyed.IsCancellationRequested();
}

// --- registrations ---

NotificationManager::Subscriber::Subscriber(NotificationOwner owner, ObserverCallback callback)
    : _owner(std::move(owner)), _callback(std::move(callback)) {}

NotificationManager::AwaitableFunction::AwaitableFunction(AwaitableCallback aFunction, NotificationOwner aListener)
    : function(std::move(aFunction)), listener(std::move(aListener)) {}

// --- instance ---

NotificationManager::NotificationManager(std::shared_ptr<IDebug> debug, std::shared_ptr<IObjectiveSystem> objectiveSystem)
    : _debug(std::move(debug)),
      _objectiveSystem(std::move(objectiveSystem)),
      _notificationDeliveryDelegate(std::make_shared<NullNotificationDeliveryDelegate>()) {
    // Checked once here, since the rest of the class uses _debug without testing it.
    if (!_debug) throw std::invalid_argument("NotificationManager needs a logger");
}

void NotificationManager::SetNotificationDeliveryDelegate(std::shared_ptr<INotificationDeliveryDelegate> deliveryDelegate) {
    // The delegate is never null, so NotifySubscriber can call it without a test.
    _notificationDeliveryDelegate =
        deliveryDelegate ? std::move(deliveryDelegate) : std::make_shared<NullNotificationDeliveryDelegate>();
}

std::shared_ptr<NotificationManager> NotificationManager::SharedManager() { return State().sharedManager; }

void NotificationManager::SetStatic(std::shared_ptr<NotificationManager> instance) {
    auto& state = State();
    state.sharedManager = instance;
    // Passing null clears the shared instance, and later observers and posts queue up again until
    // the next call.
    if (!instance) return;

    // Observers are handed over before the posts are replayed, or the replayed posts would find
    // nobody listening. Exchanging the queue for an empty one first means that nothing can change
    // the vector while it is walked.
    auto observers = std::exchange(state.waitingObservers, {});
    for (auto& [name, subscriber] : observers) {
        // The owner may have gone away while its registration was waiting.
        if (subscriber->_owner.IsGone()) continue;
        if (name == k_globalMarker)
            instance->globalNotificationList.push_back(std::move(subscriber));
        else
            instance->_AddObserver(std::move(name), std::move(subscriber));
    }

    // The shared instance is already set, so a post made by a recipient during the replay is delivered
    // at once, nested inside the replayed one.
    auto posts = std::exchange(state.waitingNotifications, {});
    // Goes through the static path instead of calling `instance`, so if a recipient replaces the
    // shared instance, the remaining posts reach the new one, and if it clears it, they are queued
    // again.
    for (auto& notification : posts) TryPostNotification(std::move(notification));
}

NotificationManager::SubscriberPtr NotificationManager::MakeSubscriber(NotificationOwner owner, ObserverCallback callback) {
    // Refused at registration, since calling an empty std::function would throw at each delivery
    // instead.
    if (!callback) throw std::invalid_argument("NotificationManager::AddObserver: the callback is empty");
    // A null result means the owner is already gone, and the callers then drop the registration
    // silently.
    if (owner.IsGone()) return nullptr;
    auto subscriber = std::make_shared<Subscriber>(std::move(owner), std::move(callback));
    // Reads the owner from the subscriber because the parameter has been moved from. The link is
    // stored in the subscriber too, so it lasts as long as the registration.
    RemoveOnOwnerDestruction(subscriber->_owner, subscriber->_onOwnerDestroyed);
    return subscriber;
}

void NotificationManager::AddObserver(std::string name, NotificationOwner owner, ObserverCallback callback) {
    Runtime::RequireMainThread("The notification bus");
    auto subscriber = MakeSubscriber(std::move(owner), std::move(callback));
    if (!subscriber) return;
    auto& state = State();
    if (auto shared = state.sharedManager)
        shared->_AddObserver(std::move(name), std::move(subscriber));
    else
        state.waitingObservers.push_back({std::move(name), std::move(subscriber)});
}

void NotificationManager::AddObserver(std::string name, ObserverCallback callback) {
    AddObserver(std::move(name), NotificationOwner{}, std::move(callback));
}

void NotificationManager::AddObserver(NotificationOwner owner, ObserverCallback callback) {
    Runtime::RequireMainThread("The notification bus");
    auto subscriber = MakeSubscriber(std::move(owner), std::move(callback));
    if (!subscriber) return;
    auto& state = State();
    // Global listeners go straight into their own list. Gone ones are swept from it by PruneGone
    // after a delivery has met one.
    if (auto shared = state.sharedManager)
        shared->globalNotificationList.push_back(std::move(subscriber));
    else
        state.waitingObservers.push_back({std::string(k_globalMarker), std::move(subscriber)});
}

void NotificationManager::AddObserver(ObserverCallback callback) { AddObserver(NotificationOwner{}, std::move(callback)); }

void NotificationManager::_AddObserver(std::string name, SubscriberPtr subscriber) {
    // A registration that waited in the queue gets this check only when SetStatic hands it over.
    if (name.empty()) {
        _debug->Log("Null name specified for notification in AddObserver.", k_category);
        return;
    }
    if (debugEnabled)
        _debug->Log("AddObserver: " + subscriber->_owner.Identity().TypeName() + ":" + name, k_category);
    auto& list = notifications[std::move(name)];
    // Owners that went away without unsubscribing would otherwise pile up under names rarely posted.
    std::erase_if(list, [](const SubscriberPtr& s) { return s->_owner.IsGone(); });
    // Duplicates are not looked for: an owner that registers twice for a name is called twice per
    // post.
    list.push_back(std::move(subscriber));
}

// --- removal ---

void NotificationManager::RemoveObserver(ObserverIdentity observer) { RemoveObserver(observer, {}); }

void NotificationManager::RemoveObserver(ObserverIdentity observer, std::string_view name) {
    Runtime::RequireMainThread("The notification bus");
    // Two none identities compare equal, so without this return a none observer would match and
    // remove the callbacks of free functions.
    if (observer.IsNone()) return;
    auto& state = State();
    if (auto shared = state.sharedManager) {
        shared->_RemoveObserver(observer, name);
        return;
    }
    // Not yet handed over: an owner that unsubscribes (or is destroyed) before start-up reaches the
    // bus must not be registered afterwards.
    std::erase_if(state.waitingObservers, [&](const WaitingObserver& waiting) {
        // Removing for the name "A" takes this observer's entries queued under "A" and under the
        // global marker, and leaves one queued under "B".
        return waiting.subscriber->_owner.Identity() == observer &&
               (name.empty() || waiting.name == name || waiting.name == k_globalMarker);
    });
}

int NotificationManager::RemoveObserver(const ObserverIdentity& observer, SubscriberList& notifyList) {
    return static_cast<int>(
        std::erase_if(notifyList, [&](const SubscriberPtr& s) { return s->_owner.Identity() == observer; }));
}

void NotificationManager::_RemoveObserver(const ObserverIdentity& observer, std::string_view name) {
    RemoveObserver(observer, globalNotificationList);

    if (!name.empty()) {
        if (debugEnabled) _debug->Log("removing observer: " + observer.TypeName() + " for " + std::string(name), k_category);
        auto it = notifications.find(name);
        if (it == notifications.end()) return;
        RemoveObserver(observer, it->second);
        // Empty lists are erased so that a name without observers counts as not found when it is
        // posted.
        if (it->second.empty()) notifications.erase(it);
        return;
    }

    // Names are collected first because erasing an entry inside the loop would invalidate the
    // iterator the loop stands on.
    std::vector<std::string> emptied;
    for (auto& [eventName, list] : notifications) {
        const int count = RemoveObserver(observer, list);
        if (debugEnabled && count > 0)
            _debug->Log(fmt::format("Removing {0} listeners for event {1}", count, eventName), k_category);
        if (list.empty()) emptied.push_back(eventName);
    }
    for (const auto& eventName : emptied) notifications.erase(eventName);
}

// --- posting ---

void NotificationManager::Post(std::string aName) { Post(nullptr, std::move(aName)); }

void NotificationManager::Post(const void* aSender, std::string aName) { Post(aSender, std::move(aName), nullptr); }

void NotificationManager::Post(const void* aSender, std::string aName, ContextPtr aData) {
    Runtime::RequireMainThread("The notification bus");
    TryPostNotification(std::make_shared<Notification>(aSender, std::move(aName), std::move(aData)));
}

void NotificationManager::Post(NotificationPtr notification) {
    Runtime::RequireMainThread("The notification bus");
    TryPostNotification(std::move(notification));
}

void NotificationManager::TryPostNotification(NotificationPtr notification) {
    if (!notification) throw std::invalid_argument("NotificationManager::Post: no notification");
    // A queued post keeps the shared object itself, so its recipients see the data as it is at
    // replay, including changes made after the post.
    auto& state = State();
    // Held here: a recipient may replace the shared instance while this one is still delivering.
    if (auto shared = state.sharedManager)
        shared->PostNotification(notification);
    else
        state.waitingNotifications.push_back(std::move(notification));
}

void NotificationManager::PostNotification(const NotificationPtr& aNotification) {
    if (aNotification->name.empty()) {
        _debug->LogError("Null name sent to PostNotification.", k_category);
        return;
    }

    // The null list name tells PruneGone to sweep the global list.
    DispatchNotification(aNotification, globalNotificationList, nullptr);

    // Set after the global listeners and before the rest, so a crash in the data event or a named
    // observer carries this name unless a nested post has overwritten it.
    Runtime::CrashReporter::SetCustomKey(k_lastPostedKey, aNotification->name);

    try {
        // Thrown inside the try so that a missing objective system is logged like a failed data
        // event, and the named observers still get the post.
        if (!_objectiveSystem) throw std::logic_error("NotificationManager has no objective system");
        _objectiveSystem->DataEvent(aNotification->name, aNotification->data);
    } catch (const std::exception& e) {
        _debug->LogException(e);
    } catch (...) {
        _debug->LogException(std::current_exception());
    }

    // Looked up only now: an observer that a global listener or the data event just added for this
    // name receives this very post.
    auto it = notifications.find(aNotification->name);
    if (it != notifications.end()) {
        // Copied because a recipient may unsubscribe and erase the map entry, which would destroy
        // the key that `it` refers to.
        const std::string listName = it->first;
        DispatchNotification(aNotification, it->second, &listName);
    } else if (debugEnabled) {
        _debug->LogWarning("No event found: " + aNotification->name, k_category);
    }
}

// The list is taken by value and holds its subscribers by shared pointer. A subscriber removed
// during the pass is therefore still called if its owner is not gone, and one added to the list
// during it waits for the next post.
void NotificationManager::DispatchNotification(const NotificationPtr& notification, SubscriberList notifyList,
                                               const std::string* listName) {
    bool sawGone = false;
    for (const auto& subscriber : notifyList)
        if (!NotifySubscriber(notification, *subscriber)) sawGone = true;
    // Sweeping waits until the pass has ended, so one sweep covers all the gone owners it met.
    if (sawGone) PruneGone(listName);
}

bool NotificationManager::NotifySubscriber(const NotificationPtr& notification, const Subscriber& subscriber) {
    // Declared at function level so that a shared owner also stays alive through the filter's
    // OnNotificationDelivered.
    std::shared_ptr<const void> pin;
    if (!subscriber._owner.TryPin(pin)) return false;
    auto filter = _notificationDeliveryDelegate;  // a recipient may install another one meanwhile
    // A refusal still returns true, because the result says only whether the owner is present;
    // false would trigger pruning.
    if (!filter->ShouldProcessNotification(*notification, subscriber)) return true;
    try {
        subscriber._callback(notification);
    } catch (const std::exception& e) {
        _debug->LogException(e, k_category);
    } catch (...) {
        _debug->LogException(std::current_exception(), k_category);
    }
    // Also reached after a callback that threw, which keeps the loop checker's step count paired
    // with its accepted deliveries.
    filter->OnNotificationDelivered(*notification, subscriber);
    return true;
}

void NotificationManager::PruneGone(const std::string* listName) {
    auto gone = [](const SubscriberPtr& s) { return s->_owner.IsGone(); };
    if (listName == nullptr) {
        std::erase_if(globalNotificationList, gone);
        return;
    }
    // Looked up afresh, since recipients may have erased or recreated the entry during the pass.
    auto it = notifications.find(*listName);
    if (it == notifications.end()) return;
    std::erase_if(it->second, gone);
    if (it->second.empty()) notifications.erase(it);
}

// --- the awaitable channel ---

std::vector<std::shared_ptr<NotificationManager::AwaitableFunction>>& NotificationManager::GetAwaitaibleFunctions(
    std::string_view eventName) {
    auto& byEvent = State().awaitableListenerByEvent;
    auto it = byEvent.find(eventName);
    // Creates an empty list for an unknown name so that a reference can always be returned. Adding
    // other names later does not invalidate that reference, as map nodes stay in place.
    if (it == byEvent.end()) it = byEvent.emplace(std::string(eventName), std::vector<std::shared_ptr<AwaitableFunction>>{}).first;
    return it->second;
}

void NotificationManager::AddAwaitableListener(NotificationOwner listener, std::string eventName, AwaitableCallback function) {
    if (!function) throw std::invalid_argument("NotificationManager::AddAwaitableListener: the function is empty");
    if (listener.IsGone()) return;
    auto registration = std::make_shared<AwaitableFunction>(std::move(function), std::move(listener));
    // Uses the listener inside the registration, since the parameter has been moved from.
    RemoveOnOwnerDestruction(registration->listener, registration->_onOwnerDestroyed);
    GetAwaitaibleFunctions(eventName).push_back(std::move(registration));
}

void NotificationManager::RemoveAwaitableListener(ObserverIdentity listener, std::string_view eventName) {
    auto& list = GetAwaitaibleFunctions(eventName);
    // As in RemoveObserver, a none identity would otherwise match each listener registered without
    // an owner.
    if (listener.IsNone()) return;
    std::erase_if(list, [&](const std::shared_ptr<AwaitableFunction>& f) { return f->listener.Identity() == listener; });
}

void NotificationManager::RemoveAllAwaitableListener(ObserverIdentity listener) {
    if (listener.IsNone()) return;
    // Lists are emptied but their map entries stay, so erasing elements here does not disturb the
    // outer loop.
    for (auto& [eventName, list] : State().awaitableListenerByEvent)
        std::erase_if(list, [&](const std::shared_ptr<AwaitableFunction>& f) { return f->listener.Identity() == listener; });
}

Runtime::Task<> NotificationManager::PostAwaitableNotification(NotificationPtr aNotification) {
    Runtime::RequireMainThread("The notification bus");
    if (!aNotification) throw std::invalid_argument("NotificationManager::PostAwaitableNotification: no notification");

    // A copy, because the coroutine can be suspended inside the loop while listeners are added or
    // removed. Those already copied keep their turn, and new ones wait for the next post.
    const auto registrations = GetAwaitaibleFunctions(aNotification->name);
    for (const auto& registration : registrations) {
        // Held through the listener's whole task, which runs on the owner's behalf.
        std::shared_ptr<const void> pin;
        if (!registration->listener.TryPin(pin)) {
            // Erases from the live list, fetched again here, and not from the copy being walked.
            std::erase(GetAwaitaibleFunctions(aNotification->name), registration);
            continue;
        }
        try {
            // Both the call and the await sit in the try, so a listener that throws before
            // returning its task is logged like one whose task fails.
            Runtime::Task<> task = registration->function(aNotification);
            // A listener may return an invalid task, which counts as nothing to wait for.
            if (task.IsValid()) co_await task;
        } catch (...) {
            Extensions::detail::LogException(std::current_exception(), k_category);
        }
    }

    // Without data the objective system is not told at all, whereas PostNotification passes it a
    // null context.
    if (aNotification->data) {
        try {
            // This function is static and has no instance, so it looks the system up instead of
            // using _objectiveSystem. A lookup that throws is logged below.
            auto objectiveSystem = GameSystems::Get<IObjectiveSystem>();
            Runtime::Task<> task = objectiveSystem->DataEventAwaitable(aNotification->name, aNotification->data);
            if (task.IsValid()) co_await task;
        } catch (...) {
            Extensions::detail::LogException(std::current_exception(), k_category);
        }
    }
}

// --- the loop filter ---

bool NotificationManager::LoopCheckerNotificationDeliveryDelegate::ShouldProcessNotification(
    const Notification& notification, const Subscriber& subscriber) {
    const std::string target = subscriber.Owner().Identity().FullTypeName();
    const int count = LoopCheck(notification, target);
    // The count already includes this attempt: with a threshold of 3, attempts 1 to 3 pass and the
    // fourth is refused.
    if (count <= Threshold) {
        // Raised only for accepted deliveries, since a refused one gets no OnNotificationDelivered
        // call to lower it again.
        ++steps;
        return true;
    }
    Extensions::detail::LogError(
        fmt::format("event {0} has looped {1} times at Step {2}, too many times! Likely infinite loop, exiting out",
                    notification.name, count, steps),
        k_category);
    return false;
}

int NotificationManager::LoopCheckerNotificationDeliveryDelegate::LoopCheck(const Notification& notification,
                                                                            const std::string& subscriberTarget) {
    auto it = loopsByTargetByEvent.find(notification.name);
    if (it == loopsByTargetByEvent.end()) {
        LoopsByTarget byTarget;
        // Pooled maps were cleared before they were put back, so a reused one starts without old
        // counts.
        if (!pooledByTargetLoops.empty()) {
            byTarget = std::move(pooledByTargetLoops.back());
            pooledByTargetLoops.pop_back();
        }
        it = loopsByTargetByEvent.emplace(notification.name, std::move(byTarget)).first;
    }
    // A target seen for the first time starts at 0 and returns 1.
    return ++it->second[subscriberTarget];
}

void NotificationManager::LoopCheckerNotificationDeliveryDelegate::OnNotificationDelivered(const Notification&,
                                                                                         const Subscriber&) {
    // With one delivery nested in another, steps is 2: the inner end sees 2 and returns, and the
    // outer end sees 1 and goes on to clear the counts.
    const int before = steps--;
    if (before > 1) return;
    // The outermost delivery has ended: start counting afresh, keeping the maps for reuse.
    for (auto& [name, byTarget] : loopsByTargetByEvent) {
        byTarget.clear();
        pooledByTargetLoops.push_back(std::move(byTarget));
    }
    // The entries now hold only moved-from maps, so they are dropped, and LoopCheck takes maps
    // from the pool next time.
    loopsByTargetByEvent.clear();
}

// --- tests ---

}  // namespace Tarnwick
