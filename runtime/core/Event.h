#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Subscription.h"

namespace Runtime {

// A multicast callback with owned subscriptions. Main thread only.
//
// Subscribers run in subscription order. One that subscribes during an invocation is first called by
// the next one; one that is unsubscribed during an invocation (by itself or by another subscriber) is
// not called again, not even later in the same invocation. The event may be destroyed by one of its
// own subscribers.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Subscribed until the returned subscription ends.
    Subscription Subscribe(Callback callback) {
        auto& core = GetCore();
        const std::uint64_t id = core->Add(std::move(callback));
        return Subscription(std::weak_ptr<Detail::EventCoreBase>(core), id);
    }

    // Subscribed until the token is cancelled (at all, if it already is). The event keeps the
    // subscription; the token's source decides how long it lasts.
    void Subscribe(const CancellationToken& lifetime, Callback callback) {
        if (lifetime.IsCancellationRequested()) return;
        auto& core = GetCore();
        const std::uint64_t id = core->Add(std::move(callback));
        std::weak_ptr<Core> weak = core;
        auto link = lifetime.Register([weak, id] {
            if (auto c = weak.lock()) c->Remove(id);
        });
        core->AttachLink(id, std::move(link));
    }

    // Subscribed until `owner` (a scene object or component) is destroyed: the callback never outlives
    // what it belongs to.
    template <class Owner>
        requires requires(const Owner& o) {
            { o.DestroyCancellationToken() } -> std::convertible_to<CancellationToken>;
        }
    void Subscribe(const Owner& owner, Callback callback) {
        Subscribe(owner.DestroyCancellationToken(), std::move(callback));
    }

    // Calls every subscriber. An error propagates and the remaining subscribers are not called.
    void Invoke(Args... args) {
        if (!_core) return;
        auto core = _core;  // a subscriber may destroy this event
        core->Run([&](const Callback& fn) { fn(args...); });
    }
    // Calls every subscriber; an error from one goes to `onError` and the next is still called.
    void InvokeCatching(const std::function<void(std::exception_ptr)>& onError, Args... args) {
        if (!_core) return;
        auto core = _core;
        core->Run([&](const Callback& fn) {
            try {
                fn(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        });
    }

    std::size_t SubscriberCount() const { return _core ? _core->Count() : 0; }
    void Clear() {
        if (_core) _core->Clear();
    }

private:
    struct Entry {
        std::uint64_t id;
        Callback callback;
        bool active = true;
        CancellationTokenRegistration link;
    };

    class Core : public Detail::EventCoreBase {
    public:
        std::uint64_t Add(Callback callback) {
            const std::uint64_t id = _nextId++;
            _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(callback), true, {}}));
            return id;
        }
        void AttachLink(std::uint64_t id, CancellationTokenRegistration link) {
            if (auto* e = Find(id)) e->link = std::move(link);
        }
        void Remove(std::uint64_t id) override {
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                if (_entries[i]->id != id || !_entries[i]->active) continue;
                _entries[i]->active = false;
                if (_depth == 0) {
                    auto removed = std::move(_entries[i]);
                    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    _dirty = true;
                }
                return;
            }
        }
        bool Contains(std::uint64_t id) const override {
            for (const auto& e : _entries)
                if (e->id == id && e->active) return true;
            return false;
        }
        std::size_t Count() const {
            std::size_t n = 0;
            for (const auto& e : _entries) n += e->active ? 1 : 0;
            return n;
        }
        void Clear() {
            for (auto& e : _entries) e->active = false;
            if (_depth == 0) {
                auto removed = std::move(_entries);
                _entries.clear();
            } else {
                _dirty = true;
            }
        }
        template <class F>
        void Run(F&& call) {
            struct Depth {
                Core& core;
                explicit Depth(Core& c) : core(c) { ++core._depth; }
                ~Depth() {
                    if (--core._depth == 0 && core._dirty) core.Compact();
                }
            } depth(*this);
            const std::size_t count = _entries.size();
            for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
                std::shared_ptr<Entry> entry = _entries[i];  // alive through its own call
                if (entry->active) call(entry->callback);
            }
        }

    private:
        Entry* Find(std::uint64_t id) {
            for (auto& e : _entries)
                if (e->id == id) return e.get();
            return nullptr;
        }
        void Compact() {
            _dirty = false;
            std::vector<std::shared_ptr<Entry>> removed;
            std::vector<std::shared_ptr<Entry>> kept;
            for (auto& e : _entries) (e->active ? kept : removed).push_back(std::move(e));
            _entries = std::move(kept);
        }

        std::vector<std::shared_ptr<Entry>> _entries;
        std::uint64_t _nextId = 1;
        int _depth = 0;
        bool _dirty = false;
    };

    std::shared_ptr<Core>& GetCore() {
        if (!_core) _core = std::make_shared<Core>();
        return _core;
    }

    std::shared_ptr<Core> _core;
};

}  // namespace Runtime
