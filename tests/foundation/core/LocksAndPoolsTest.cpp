/*
 * Tests four small helpers: a lock that counts holds per reason, an awaiter that keeps one waiting
 * coroutine, an object pool and a success-or-error result. The awaiter tests use a minimal
 * coroutine type that starts at once and frees its own frame, so resuming and destroying can be
 * observed without a scheduler. The pool is reached through static calls, so what one test
 * registers is still there for the next in the same process.
 */
#include <gtest/gtest.h>

#include <coroutine>

#include "foundation/core/BoolOperationResult.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/MultiLock.h"
#include "foundation/core/ObjectPool.h"
#include "foundation/core/ReusableAwaiter.h"
#include "support/ScopedServices.h"

namespace LockTestEnums {
enum class Reason { ActivePopup, Tutorial };
}
RUNTIME_ENUM_NAMES(LockTestEnums::Reason, "LockTestEnums.Reason", ActivePopup, Tutorial)

namespace {
using LockTestEnums::Reason;

TEST(MultiLockTest, CountsHoldsPerReason) {
    TestSupport::ScopedServices services;
    auto debug = std::make_shared<Tarnwick::DebugEngine>();
    // The lock's warning is read back from this engine, so it has to be registered as IDebug
    // before the unlock that causes it.
    services.container->AddService<IDebug>(debug);

    Tarnwick::MultiLock<Reason> lock;
    lock.Lock(Reason::ActivePopup);
    lock.Lock(Reason::ActivePopup);
    lock.Unlock(Reason::ActivePopup);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock[Reason::ActivePopup], 1u);
    lock.Unlock(Reason::ActivePopup);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock[Reason::ActivePopup], 0u);
    // A third unlock after two locks finds the count at 0 and leaves one warning.
    lock.Unlock(Reason::ActivePopup);
    auto entries = debug->GetLastKnownLogs("MultiLock");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "[Warning] Unlocking an already unlocked lock: ActivePopup");

    lock.Lock(Reason::Tutorial);
    lock.Reset();
    EXPECT_FALSE(lock.IsLocked());
}

struct Detached {
    struct promise_type {
        Detached get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        // Not suspending at the end lets the frame free itself, since Detached keeps no handle
        // through which anybody could destroy it.
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};
Detached AwaitIt(Tarnwick::Spades::ReusableAwaiter& awaiter, int& resumed) {
    co_await awaiter;
    ++resumed;
}

TEST(ReusableAwaiterTest, ResumesOnceInsideComplete) {
    Tarnwick::Spades::ReusableAwaiter awaiter;
    int resumed = 0;
    // The coroutine starts inside this call and stops at the co_await, so resumed is still 0
    // afterwards.
    AwaitIt(awaiter, resumed);
    EXPECT_EQ(resumed, 0);
    awaiter.Complete();
    EXPECT_EQ(resumed, 1);
    awaiter.Complete();
    EXPECT_EQ(resumed, 1);
    // Already completed: the waiter goes straight on.
    AwaitIt(awaiter, resumed);
    EXPECT_EQ(resumed, 2);
}

// Only one waiter is kept; the one it replaces is gone for good, so its frame is freed, not leaked.
TEST(ReusableAwaiterTest, AReplacedWaiterIsDestroyedAndTheLastOneResumes) {
    struct Unwinds {
        int* count;
        ~Unwinds() { ++*count; }
    };
    // The awaiter and counters are passed as parameters rather than captured: references copied
    // into the frame stay valid after the lambda object is gone.
    auto awaitCounting = [](Tarnwick::Spades::ReusableAwaiter& awaiter, int& resumed, int& unwound) -> Detached {
        Unwinds unwinds{&unwound};
        co_await awaiter;
        ++resumed;
    };
    int resumed = 0;
    int unwound = 0;
    {
        Tarnwick::Spades::ReusableAwaiter awaiter;
        awaitCounting(awaiter, resumed, unwound);
        awaitCounting(awaiter, resumed, unwound);
        // The second wait replaced the first, whose frame was destroyed and with it the local
        // Unwinds; its ++resumed was never reached.
        EXPECT_EQ(unwound, 1);
        awaiter.Complete();
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(unwound, 2);

        Tarnwick::Spades::ReusableAwaiter abandoned;
        // The awaiter goes out of scope with this waiter still suspended, which accounts for the
        // third unwinding while resumed stays at 1.
        awaitCounting(abandoned, resumed, unwound);
    }
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(unwound, 3);
}

struct Pooled {
    int uses = 0;
};

TEST(ObjectPoolTest, LastInFirstOutWithCounters) {
    int made = 0;
    Tarnwick::ObjectPool::RegisterPool<Pooled>([&] { ++made; return std::make_shared<Pooled>(); },
                                               [](Pooled& p) { p.uses = 0; });
    // Made by hand and not by the factory, so made and allocations count only the object the empty
    // pool has to create later.
    auto a = std::make_shared<Pooled>();
    auto b = std::make_shared<Pooled>();
    b->uses = 3;
    Tarnwick::ObjectPool::ReleasePooledObject(a);
    Tarnwick::ObjectPool::ReleasePooledObject(b);
    EXPECT_EQ(Tarnwick::ObjectPool::GetPooledObject<Pooled>(), b);
    EXPECT_EQ(b->uses, 0) << "cleanup runs on release";
    EXPECT_EQ(Tarnwick::ObjectPool::GetPooledObject<Pooled>(), a);
    auto fresh = Tarnwick::ObjectPool::GetPooledObject<Pooled>();
    EXPECT_NE(fresh, a);
    EXPECT_EQ(made, 1);
    const auto& def = Tarnwick::ObjectPool::GetDefinition<Pooled>();
    EXPECT_EQ(def.releases, 2);
    EXPECT_EQ(def.reuses, 2);
    EXPECT_EQ(def.allocations, 1);

    Tarnwick::ObjectPool::ReleasePooledObject(fresh);
    Tarnwick::ObjectPool::RemoveObjectFromPool(fresh);
    Tarnwick::ObjectPool::ReleasePooledObject(a);
    // Registering the type again starts with an empty pool: the object a released just before is
    // not carried over.
    Tarnwick::ObjectPool::RegisterPool<Pooled>([] { return std::make_shared<Pooled>(); }, nullptr);
    EXPECT_TRUE(Tarnwick::ObjectPool::GetDefinition<Pooled>().pooledObjects.empty());
}

TEST(ObjectPoolTest, UnregisteredTypeFails) {
    struct NeverPooled {};
    EXPECT_FALSE(Tarnwick::ObjectPool::IsRegistered<NeverPooled>());
    EXPECT_THROW(Tarnwick::ObjectPool::GetPooledObject<NeverPooled>(), Tarnwick::KeyNotFoundError);
}

TEST(BoolOperationResultTest, SuccessAndFailure) {
    enum class UsernameError { None, TooShort };
    auto ok = Tarnwick::BoolOperationResult<UsernameError>::Success();
    auto bad = Tarnwick::BoolOperationResult<UsernameError>::Failure(UsernameError::TooShort);
    EXPECT_TRUE(ok.IsSuccess);
    EXPECT_EQ(ok.Error, UsernameError::None);
    EXPECT_FALSE(bad.IsSuccess);
    EXPECT_EQ(bad.Error, UsernameError::TooShort);
}
}  // namespace
