#pragma once

#include <concepts>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/Notification.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

class IObjectiveSystem;

namespace detail {
// Scene objects and components: they carry a token that is cancelled when they are destroyed.
template <class T>
concept HasDestroyToken = requires(const T& owner) {
    { owner.DestroyCancellationToken() } -> std::convertible_to<Runtime::CancellationToken>;
};

// The address that stands for an object whatever base-class pointer it is seen through.
template <class T>
const void* IdentityAddress(const T* object) {
    if constexpr (std::is_polymorphic_v<T>)
        return object == nullptr ? nullptr : dynamic_cast<const void*>(object);
    else
        return static_cast<const void*>(object);
}
template <class T>
const std::type_info* DynamicType(const T* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_polymorphic_v<T>)
        return &typeid(*object);
    else
        return &typeid(T);
}
}  // namespace detail

// Which object a subscription belongs to, for removal. Compared by identity only: a callback that some
// other object registered (a closure made on the observer's behalf, say) never matches. A default
// identity is none and matches nothing.
class ObserverIdentity {
public:
    ObserverIdentity() = default;
    ObserverIdentity(std::nullptr_t) {}  // NOLINT
    template <class T>
    ObserverIdentity(const T* observer)  // NOLINT: implicit, so that RemoveObserver(this) reads naturally
        : _address(detail::IdentityAddress(observer)), _type(detail::DynamicType(observer)) {}
    template <class T>
    ObserverIdentity(const std::shared_ptr<T>& observer) : ObserverIdentity(observer.get()) {}  // NOLINT
    template <class T>
        requires detail::HasDestroyToken<T>
    ObserverIdentity(const T& observer) : ObserverIdentity(&observer) {}  // NOLINT

    bool IsNone() const { return _address == nullptr; }
    const void* Address() const { return _address; }
    // The observer's type without its namespaces ("Inventory"), for log lines; "null" for none.
    std::string TypeName() const;
    // With them, dotted ("Tarnwick.Inventory"): how the object would show itself as text; "null" for none.
    std::string FullTypeName() const;

    friend bool operator==(const ObserverIdentity& a, const ObserverIdentity& b) { return a._address == b._address; }

private:
    const void* _address = nullptr;
    const std::type_info* _type = nullptr;
};

// Who owns a subscription: its identity for removal, and how the bus tells that the owner is gone. An
// owner held by std::shared_ptr is gone when its last strong reference is; a scene object or a
// component when it is destroyed (its registrations are then removed at once). A gone owner's callbacks
// are never called again. A default owner is none: the callback is a free function that lives as long
// as the process.
//
// A class that is not itself held by a shared_ptr can still own subscriptions: keep a lifetime anchor
// member, `std::shared_ptr<int> _alive = std::make_shared<int>(0);`, and register with
// `std::shared_ptr<const Me>(_alive, this)`; removal by `this` then matches.
class NotificationOwner {
public:
    NotificationOwner() = default;
    template <class T>
    NotificationOwner(const std::shared_ptr<T>& owner)  // NOLINT
        : _identity(owner), _lifetime(owner), _tracksLifetime(true) {}
    template <class T>
    NotificationOwner(const std::weak_ptr<T>& owner)  // NOLINT
        : NotificationOwner(owner.lock()) {}
    template <class T>
        requires detail::HasDestroyToken<T>
    NotificationOwner(const T& owner)  // NOLINT
        : _identity(&owner), _destroyed(owner.DestroyCancellationToken()) {}
    template <class T>
        requires detail::HasDestroyToken<T>
    NotificationOwner(const T* owner)  // NOLINT
        : NotificationOwner(*owner) {}

    const ObserverIdentity& Identity() const { return _identity; }
    bool IsNone() const { return _identity.IsNone() && !_tracksLifetime; }
    bool IsGone() const;
    // False when the owner is gone; otherwise `pin` keeps a shared owner alive while its callback runs.
    bool TryPin(std::shared_ptr<const void>& pin) const;
    const Runtime::CancellationToken& DestroyToken() const { return _destroyed; }

private:
    ObserverIdentity _identity;
    std::weak_ptr<const void> _lifetime;
    bool _tracksLifetime = false;
    Runtime::CancellationToken _destroyed;
};

// The process-wide publish/subscribe bus. Posts are delivered synchronously before Post returns: to the
// global listeners, then (the crash reporter's last-notification key set) the objective system's data
// event, then the observers of the name. A second, awaitable channel hands a notification to listeners
// that return tasks, one after another.
//
// Everything goes through static operations. Observers and posts that arrive before SetStatic has made
// an instance shared wait in queues and are handed over, in order, when it does. The awaitable
// registrations are class-wide and need no instance. Main thread only; no locks. Delivery is
// re-entrant: each pass works on a copy of its list, so recipients may post, subscribe and unsubscribe
// (themselves included) while it runs.
class NotificationManager {
public:
    using ObserverCallback = std::function<void(const NotificationPtr&)>;
    using AwaitableCallback = std::function<Runtime::Task<>(NotificationPtr)>;

    static constexpr std::string_view k_category = "Notification";
    // Global listeners registered before the shared instance are queued under this name.
    static constexpr std::string_view k_globalMarker = "Global? What's a 'global event'?";
    static constexpr std::string_view k_lastPostedKey = "LastPostedNotification";

    // One synchronous registration.
    class Subscriber {
    public:
        Subscriber(NotificationOwner owner, ObserverCallback callback);
        const NotificationOwner& Owner() const { return _owner; }
        const ObserverCallback& Callback() const { return _callback; }

    private:
        friend class NotificationManager;
        NotificationOwner _owner;
        ObserverCallback _callback;
        Runtime::CancellationTokenRegistration _onOwnerDestroyed;
    };
    using SubscriberPtr = std::shared_ptr<Subscriber>;

    // One awaitable registration.
    class AwaitableFunction {
    public:
        AwaitableFunction(AwaitableCallback aFunction, NotificationOwner aListener);
        AwaitableCallback function;
        NotificationOwner listener;

    private:
        friend class NotificationManager;
        Runtime::CancellationTokenRegistration _onOwnerDestroyed;
    };

    // Decides per callback whether a notification is delivered; told when a delivery has ended.
    class INotificationDeliveryDelegate {
    public:
        virtual ~INotificationDeliveryDelegate() = default;
        virtual bool ShouldProcessNotification(const Notification& notification, const Subscriber& subscriber) = 0;
        // Also after a callback that threw; not after a refused delivery.
        virtual void OnNotificationDelivered(const Notification& notification, const Subscriber& subscriber) = 0;
    };

    // Delivers everything. Every instance starts with one.
    class NullNotificationDeliveryDelegate final : public INotificationDeliveryDelegate {
    public:
        bool ShouldProcessNotification(const Notification&, const Subscriber&) override { return true; }
        void OnNotificationDelivered(const Notification&, const Subscriber&) override {}
    };

    // A diagnosis aid against posts that feed themselves: within one outermost delivery, a name
    // delivered more than Threshold times to subscribers of one kind (the owner's type; "null" for free
    // functions) is refused with an error. Nothing installs it by default.
    class LoopCheckerNotificationDeliveryDelegate final : public INotificationDeliveryDelegate {
    public:
        static constexpr int Threshold = 3;
        bool ShouldProcessNotification(const Notification& notification, const Subscriber& subscriber) override;
        void OnNotificationDelivered(const Notification& notification, const Subscriber& subscriber) override;
        // Deliveries in progress, nested ones included.
        int Steps() const { return steps; }

    private:
        using LoopsByTarget = std::unordered_map<std::string, int>;
        int LoopCheck(const Notification& notification, const std::string& subscriberTarget);

        int steps = 0;
        std::unordered_map<std::string, LoopsByTarget> loopsByTargetByEvent;
        std::vector<LoopsByTarget> pooledByTargetLoops;
    };

    // Does not make itself shared. A missing objective system is reported on every post, not here.
    NotificationManager(std::shared_ptr<IDebug> debug, std::shared_ptr<IObjectiveSystem> objectiveSystem);
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    static std::shared_ptr<NotificationManager> SharedManager();
    // Makes `instance` shared, registers the queued observers on it, then delivers the queued posts in
    // the order they were made. A later call replaces the instance; registrations do not move over.
    static void SetStatic(std::shared_ptr<NotificationManager> instance);

    // For one name. The owner-less forms are for free functions.
    static void AddObserver(std::string name, NotificationOwner owner, ObserverCallback callback);
    static void AddObserver(std::string name, ObserverCallback callback);
    // Global listeners: every post.
    static void AddObserver(NotificationOwner owner, ObserverCallback callback);
    static void AddObserver(ObserverCallback callback);

    // Removes the observer's callbacks: the global ones always, then those of `name`, or of every name
    // when `name` is empty. Before SetStatic it removes them from the queue.
    static void RemoveObserver(ObserverIdentity observer);
    static void RemoveObserver(ObserverIdentity observer, std::string_view name);

    static void Post(std::string aName);
    static void Post(const void* aSender, std::string aName);
    static void Post(const void* aSender, std::string aName, ContextPtr aData);
    static void Post(NotificationPtr notification);

    // The awaitable channel: each listener of the name in turn, each awaited, then (with data) the
    // located objective system's awaitable data event. Errors are logged and the next one runs; the task
    // fails only for a missing notification.
    static Runtime::Task<> PostAwaitableNotification(NotificationPtr aNotification);
    static void AddAwaitableListener(NotificationOwner listener, std::string eventName, AwaitableCallback function);
    static void RemoveAwaitableListener(ObserverIdentity listener, std::string_view eventName);
    static void RemoveAllAwaitableListener(ObserverIdentity listener);

    // Installs a delivery filter on this instance; none restores the pass-through one.
    void SetNotificationDeliveryDelegate(std::shared_ptr<INotificationDeliveryDelegate> deliveryDelegate);

    // When true the bus writes its verbose lines. Nothing sets it.
    bool debugEnabled = false;

private:
    using SubscriberList = std::vector<SubscriberPtr>;

    static SubscriberPtr MakeSubscriber(NotificationOwner owner, ObserverCallback callback);
    static void TryPostNotification(NotificationPtr notification);
    static std::vector<std::shared_ptr<AwaitableFunction>>& GetAwaitaibleFunctions(std::string_view eventName);

    void _AddObserver(std::string name, SubscriberPtr subscriber);
    void _RemoveObserver(const ObserverIdentity& observer, std::string_view name);
    static int RemoveObserver(const ObserverIdentity& observer, SubscriberList& notifyList);
    void PostNotification(const NotificationPtr& aNotification);
    // `listName` names the live list the copy came from (none: the global list), for pruning.
    void DispatchNotification(const NotificationPtr& notification, SubscriberList notifyList, const std::string* listName);
    // False when the subscriber's owner is gone.
    bool NotifySubscriber(const NotificationPtr& notification, const Subscriber& subscriber);
    void PruneGone(const std::string* listName);

    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<INotificationDeliveryDelegate> _notificationDeliveryDelegate;
    SubscriberList globalNotificationList;
    std::map<std::string, SubscriberList, std::less<>> notifications;
};

}  // namespace Tarnwick
