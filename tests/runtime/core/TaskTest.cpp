/*
 * Checks how coroutine tasks start, end, hand on results and failures, and combine. Almost
 * everything happens on the test's own thread without a frame: a task runs until its first wait,
 * and setting a TaskCompletionSource resumes its awaiters inside that call, so the next assertion
 * already sees the effect. Steps alone waits for a frame and needs RunFrame. Where lost failures
 * matter, a LogCapture is made before the tasks, because a failure that no handle reads ends up as
 * an error line in the platform log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/LogCapture.h"

namespace {

using namespace Runtime;
using RuntimeTest::LiveCounter;
using RuntimeTest::LogCapture;

// Leaves one mark on each side of a single frame wait, so the log shows how far the body has got.
// The log is held by reference and must outlive the task.
Task<int> Steps(std::vector<std::string>& log) {
    log.push_back("before");
    co_await NextFrame();
    log.push_back("after");
    co_return 7;
}

TEST(TaskTest, StartsEagerlyAndRunsToItsFirstSuspension) {
    FrameLoop loop;
    std::vector<std::string> log;
    Task<int> task = Steps(log);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsCompleted());
    // Asking for the result too early throws a logic_error instead of blocking, since the frame
    // that would finish the task could not run meanwhile.
    EXPECT_THROW(task.Result(), std::logic_error);
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
}

// Ends during the call itself, without a wait: 0 returns 3, 1 throws an ordinary error, and 2
// throws the cancellation type, which gives the status Canceled instead of Faulted.
Task<int> EndsWith(int mode) {
    if (mode == 1) throw std::runtime_error("boom");
    if (mode == 2) throw OperationCanceledError();
    co_return 3;
}

TEST(TaskTest, HowATaskEndsDecidesItsStatusAndWhatAwaitersSee) {
    struct Case {
        int mode;
        TaskStatus status;
    };
    for (const Case c : {Case{0, TaskStatus::Succeeded}, Case{1, TaskStatus::Faulted}, Case{2, TaskStatus::Canceled}}) {
        SCOPED_TRACE(c.mode);
        Task<int> task = EndsWith(c.mode);
        EXPECT_EQ(task.Status(), c.status);
        auto awaiter = [](Task<int> inner) -> Task<std::string> {
            try {
                co_return std::to_string(co_await inner);
            } catch (const OperationCanceledError&) {
                co_return "canceled";
            } catch (const std::exception& e) {
                co_return e.what();
            }
        };
        // Indexed by mode, so the order has to follow EndsWith: value, error text, cancellation.
        const char* expected[] = {"3", "boom", "canceled"};
        EXPECT_EQ(awaiter(task).Result(), expected[c.mode]);
        // A canceled task carries an exception too, so mode 2 expects one just as mode 1 does.
        EXPECT_EQ(task.Exception() != nullptr, c.mode != 0);
    }
}

TEST(TaskTest, AwaiterResumesWhenTheAwaitedTaskEnds) {
    FrameLoop loop;
    TaskCompletionSource<std::string> source;
    auto outer = [](Task<std::string> inner) -> Task<std::string> { co_return co_await inner + "!"; };
    Task<std::string> task = outer(source.GetTask());
    EXPECT_FALSE(task.IsCompleted());
    // Resumes the suspended lambda before returning; no frame is run between this call and the
    // check.
    source.SetResult("done");
    EXPECT_EQ(task.Result(), "done!");
}

TEST(TaskTest, EveryAwaiterOfASharedTaskGetsTheResult) {
    TaskCompletionSource<std::string> source;
    auto twice = [](TaskCompletionSource<std::string> s) -> Task<std::string> {
        // The first await suspends and the second finds the source already set, yet both get the
        // whole value: "ab" and "ab" give "abab". Reading it must therefore not empty the shared
        // result.
        std::string first = co_await s.GetTask();
        co_return first + co_await s.GetTask();
    };
    Task<std::string> both = twice(source);
    source.SetResult("ab");
    EXPECT_EQ(both.Result(), "abab");
    EXPECT_EQ(source.GetTask().Result(), "ab");

    auto moveOnly = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(4); };
    // A unique_ptr cannot be copied, so awaiting a moved task has to move the value out, unlike
    // the shared case above.
    auto unwrap = [](Task<std::unique_ptr<int>> t) -> Task<int> { co_return *co_await std::move(t); };
    EXPECT_EQ(unwrap(moveOnly()).Result(), 4);
}

TEST(TaskTest, CompletionSourceSetsOnceAndReportsLaterAttempts) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    // The Try forms answer false once a result is in, while the plain setters throw; either way
    // the first value, 1, stays.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetException(std::runtime_error("late")), std::logic_error);
    EXPECT_EQ(source.GetTask().Result(), 1);

    TaskCompletionSource<> failing;
    failing.SetException(std::runtime_error("bad"));
    EXPECT_TRUE(failing.GetTask().IsFaulted());
    EXPECT_NE(failing.GetTask().Exception(), nullptr);
    TaskCompletionSource<> canceled;
    // The type of the exception decides here as well: this one ends the task as canceled, although
    // it came in through SetException.
    canceled.SetException(OperationCanceledError());
    EXPECT_TRUE(canceled.GetTask().IsCanceled());
    EXPECT_TRUE(FromCanceled<int>().IsCanceled());
    Task<> failed = FromException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(FromResult(5).Result(), 5);
    EXPECT_TRUE(CompletedTask().IsCompletedSuccessfully());
}

TEST(TaskTest, DroppingTheLastCompletionSourceDestroysItsWaitersWithoutResumingThem) {
    int live = 0;
    bool resumed = false;
    Task<> waiter;
    {
        TaskCompletionSource<> source;
        // The closure is a temporary that dies at the end of this statement while the coroutine
        // stays suspended. What the body needs after the wait is therefore passed as parameters,
        // which live in the coroutine frame; captures would dangle.
        waiter = [](Task<> inner, int& count, bool& resumedFlag) -> Task<> {
            LiveCounter guard(count);
            co_await inner;
            resumedFlag = true;
        }(source.GetTask(), live, resumed);
        EXPECT_EQ(live, 1);
    }
    // The source went with the block, so nothing could complete the wait any more. The frame was
    // destroyed, which ran the guard's destructor and took the count from 1 to 0, while the handle
    // outside the block still reports the outcome.
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waiter.IsCanceled());
}

TEST(TaskTest, ForgottenFailuresReachThePlatformLogButCancellationsDoNot) {
    LogCapture log;
    {
        TaskCompletionSource<> later;
        auto body = [](Task<> wait) -> Task<> {
            co_await wait;
            throw std::runtime_error("late failure");
        };
        // Forget gives up the handle while the body still waits, so there is nothing to report
        // until SetResult lets it run into its throw.
        body(later.GetTask()).Forget();
        EXPECT_TRUE(log.Errors().empty());
        later.SetResult();
        EXPECT_TRUE(log.AnyErrorContains("late failure"));
    }
    EndsWith(1).Forget();  // already failed when forgotten
    // One line from the late failure and one from this task, which had failed before it was
    // forgotten. The cancellation below adds none.
    EXPECT_EQ(log.Errors().size(), 2u);
    EndsWith(2).Forget();
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(TaskTest, AFailureNobodyObservedIsReportedWhenTheLastHandleGoes) {
    // The braces matter: the report is made when the handle is destroyed, so each task gets a
    // block of its own.
    LogCapture log;
    { Task<int> unobserved = EndsWith(1); }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
    {
        Task<int> observed = EndsWith(1);
        // Reading the result counts as observing the failure, so this handle goes without adding a
        // line.
        EXPECT_THROW(observed.Result(), std::runtime_error);
    }
    { Task<int> canceled = EndsWith(2); }
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(TaskTest, SuppressCancellationThrowTurnsCancellationIntoAFlag) {
    auto probe = [](Task<> v, Task<int> t) -> Task<std::string> {
        const bool voidCanceled = co_await SuppressCancellationThrow(v);
        auto [canceled, value] = co_await SuppressCancellationThrow(t);
        co_return std::to_string(voidCanceled) + std::to_string(canceled) + std::to_string(value);
    };
    // The digits are void canceled, int canceled, value: 1, 0, 4. In the next case the int task is
    // canceled, and its value falls back to 0, giving "010".
    EXPECT_EQ(probe(FromCanceled(), FromResult(4)).Result(), "104");
    EXPECT_EQ(probe(CompletedTask(), FromCanceled<int>()).Result(), "010");
    // A real failure is not a cancellation.
    EXPECT_THROW(probe(FromException(std::make_exception_ptr(std::runtime_error("x"))), FromResult(1)).Result(),
                 std::runtime_error);
}

TEST(TaskTest, WhenAllCollectsResultsInOrder) {
    TaskCompletionSource<int> a, b;
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    // Completed in reverse on purpose: results are placed by position in the input, not by the
    // order of ending, so the outcome is 1, 2.
    b.SetResult(2);
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

    TaskCompletionSource<> v;
    auto mixed = WhenAll(FromResult(std::string("x")), v.GetTask());
    v.SetResult();
    EXPECT_EQ(std::get<0>(mixed.Result()), "x");
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST(TaskTest, WhenAllFailsAtTheFirstFailureWhileTheOthersRunOnAndLateFailuresAreLogged) {
    LogCapture log;
    TaskCompletionSource<> slow, failing, laterFailing;
    Task<> all = WhenAll(slow.GetTask(), failing.GetTask(), laterFailing.GetTask());
    failing.SetException(std::runtime_error("first"));
    // Already failed while two inputs are still open. The combined task can carry only this first
    // error, so the later "second" has to go to the log or it would be lost.
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_FALSE(slow.GetTask().IsCompleted());
    slow.SetResult();
    laterFailing.SetException(std::runtime_error("second"));
    EXPECT_TRUE(log.AnyErrorContains("second"));
    EXPECT_THROW(all.Result(), std::runtime_error);

    TaskCompletionSource<int> canceled, pending;
    // The pending task never ends, which shows that one cancellation is enough to end the whole.
    auto byCancel = WhenAll(std::vector<Task<int>>{pending.GetTask(), canceled.GetTask()});
    canceled.SetCanceled();
    EXPECT_TRUE(byCancel.IsCanceled());
}

TEST(TaskTest, WhenAnyGivesTheIndexOfTheFirstToEnd) {
    LogCapture log;
    TaskCompletionSource<int> a, b;
    Task<std::size_t> any = WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    b.SetResult(9);
    EXPECT_EQ(any.Result(), 1u);
    // The index was settled by b, so this failure has no awaiter left to reach and is logged.
    a.SetException(std::runtime_error("loser"));
    EXPECT_TRUE(log.AnyErrorContains("loser"));

    TaskCompletionSource<> first;
    TaskCompletionSource<int> second;
    auto failed = WhenAny(first.GetTask(), second.GetTask());
    first.SetException(std::runtime_error("winner failed"));
    // The first to end wins even by failing, and then its error is thrown in place of an index.
    EXPECT_THROW(failed.Result(), std::runtime_error);
    // Thrown by the call itself, not stored in a task: with no inputs nothing could ever end
    // first.
    EXPECT_THROW((void)WhenAny(std::vector<Task<>>{}), std::invalid_argument);
}

}  // namespace
