#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Event.h"
#include "runtime/core/SubscriptionBag.h"

namespace {

using namespace Runtime;

TEST(EventTest, SubscribersRunInOrderUntilTheirSubscriptionEnds) {
    Event<int> event;
    std::vector<int> calls;
    Subscription a = event.Subscribe([&](int v) { calls.push_back(v); });
    Subscription b = event.Subscribe([&](int v) { calls.push_back(v * 10); });
    event.Invoke(1);
    {
        Subscription moved = std::move(b);
        EXPECT_FALSE(b.IsSubscribed());
        EXPECT_TRUE(moved.IsSubscribed());
    }
    event.Invoke(2);
    a.Unsubscribe();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, ChangesDuringAnInvocationAreSafe) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription later, added, self;
    self = event.Subscribe([&] {
        calls.push_back("self");
        self.Unsubscribe();     // ends itself while running
        later.Unsubscribe();    // and one that has not run yet
        added = event.Subscribe([&] { calls.push_back("added"); });
    });
    later = event.Subscribe([&] { calls.push_back("later"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(EventTest, TheEventMayDieBeforeOrDuringItsSubscriptions) {
    auto event = std::make_unique<Event<>>();
    Subscription outlives = event->Subscribe([] {});
    Subscription killer = event->Subscribe([&] { event.reset(); });
    bool afterKiller = false;
    Subscription next = event->Subscribe([&] { afterKiller = true; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_TRUE(afterKiller);  // the invocation that destroyed it still finishes
    EXPECT_FALSE(outlives.IsSubscribed());
    outlives.Unsubscribe();
}

TEST(EventTest, TokenBoundSubscriptionsEndWithTheToken) {
    Event<> event;
    CancellationTokenSource lifetime;
    int calls = 0;
    event.Subscribe(lifetime.Token(), [&] { ++calls; });
    event.Invoke();
    lifetime.Cancel();
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
    event.Subscribe(lifetime.Token(), [&] { ++calls; });  // already over
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, InvokeStopsAtAnErrorButInvokeCatchingGoesOn) {
    Event<> event;
    int after = 0;
    auto a = event.Subscribe([] { throw std::runtime_error("bad subscriber"); });
    auto b = event.Subscribe([&] { ++after; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    int errors = 0;
    event.InvokeCatching([&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(after, 1);
}

TEST(EventTest, ABagEndsAllItsSubscriptionsTogether) {
    Event<> event;
    int calls = 0;
    {
        SubscriptionBag bag;
        bag += event.Subscribe([&] { ++calls; });
        bag.Add(event.Subscribe([&] { ++calls; }));
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 2);
}

}  // namespace
