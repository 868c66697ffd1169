#pragma once

#include <cstddef>
#include <vector>

#include "runtime/core/Subscription.h"

namespace Runtime {

// Holds any number of subscriptions and ends them together (on Clear or destruction), for objects
// that subscribe to several events.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) noexcept = default;
    SubscriptionBag& operator=(SubscriptionBag&&) noexcept = default;
    ~SubscriptionBag() { Clear(); }

    void Add(Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Clear() {
        // Moved out first: an ending subscription may run code that adds to this bag.
        std::vector<Subscription> ending;
        ending.swap(_subscriptions);
    }
    std::size_t Size() const { return _subscriptions.size(); }

private:
    std::vector<Subscription> _subscriptions;
};

}  // namespace Runtime
