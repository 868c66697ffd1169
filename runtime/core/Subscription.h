/*
 * Ties an event registration to the lifetime of a handle. The handle holds a weak pointer to the
 * event's core and an id, and asks the core to remove that id when it ends, or does nothing if the
 * core is gone. Id 0 means no subscription, which is how moved-from and ended handles stay inert.
 */
#pragma once

#include <cstdint>
#include <memory>

namespace Runtime {

namespace Detail {
class EventCoreBase {
public:
    virtual ~EventCoreBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};
}  // namespace Detail

// Owns one callback subscribed to an event: destroying it (or Unsubscribe) ends the subscription.
// Safe to outlive the event. Movable, not copyable.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventCoreBase> core, std::uint64_t id) : _core(std::move(core)), _id(id) {}
    ~Subscription() { Unsubscribe(); }
    Subscription(Subscription&& other) noexcept : _core(std::move(other._core)), _id(other._id) { other._id = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            // Ends the subscription held so far, which would otherwise stay registered with no
            // handle to remove it.
            Unsubscribe();
            _core = std::move(other._core);
            _id = other._id;
            other._id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Unsubscribe() {
        if (_id == 0) return;
        // The locked pointer keeps the core alive until Remove returns.
        if (auto core = _core.lock()) core->Remove(_id);
        _core.reset();
        _id = 0;
    }
    bool IsSubscribed() const {
        if (_id == 0) return false;
        auto core = _core.lock();
        return core && core->Contains(_id);
    }

private:
    std::weak_ptr<Detail::EventCoreBase> _core;
    std::uint64_t _id = 0;
};

}  // namespace Runtime
