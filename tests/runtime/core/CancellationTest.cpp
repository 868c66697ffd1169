#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/OperationCanceledError.h"

namespace {

using namespace Runtime;

TEST(CancellationTest, CallbacksRunOnceInRegistrationOrderUnlessDisposed) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto dropped = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    dropped.Dispose();
    EXPECT_FALSE(dropped.IsRegistered());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledError);

    // Registering on a cancelled token runs the callback at once.
    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);

    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    auto never = none.Register([&] { calls.push_back(5); });
    EXPECT_EQ(calls.size(), 3u);
}

TEST(CancellationTest, AThrowingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource source;
    int ran = 0;
    auto a = source.Token().Register([] { throw std::runtime_error("first"); });
    auto b = source.Token().Register([&] { ++ran; });
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, LinkedSourcesFollowTheirParentsButNotTheOtherWay) {
    CancellationTokenSource parentA, parentB;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({parentA.Token(), parentB.Token()});
    auto other = CancellationTokenSource::CreateLinkedTokenSource({parentA.Token()});
    other.Cancel();
    EXPECT_FALSE(parentA.IsCancellationRequested());
    parentB.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());

    CancellationTokenSource done;
    done.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource({done.Token()}).IsCancellationRequested());

    // A linked source may die before its parent.
    { auto shortLived = CancellationTokenSource::CreateLinkedTokenSource({parentA.Token()}); }
    EXPECT_NO_THROW(parentA.Cancel());
}

TEST(CancellationTest, DisposingWaitsForTheCallbackRunningOnAnotherThread) {
    CancellationTokenSource source;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    auto registration = source.Token().Register([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        finished = true;
    });
    std::thread canceller([&] { source.Cancel(); });
    while (!started) std::this_thread::yield();
    registration.Dispose();
    EXPECT_TRUE(finished);  // what the callback uses may be released now
    canceller.join();
}

TEST(CancellationTest, ACallbackMayDisposeItsOwnRegistration) {
    CancellationTokenSource source;
    CancellationTokenRegistration registration;
    registration = source.Token().Register([&] { registration.Dispose(); });
    source.Cancel();  // must not dead-lock
    EXPECT_FALSE(registration.IsRegistered());
}

}  // namespace
