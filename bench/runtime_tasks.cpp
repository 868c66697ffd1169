/*
 * Measures how fast a frame loop resumes many coroutines that each wait one frame, with and
 * without the cost of starting them. Each round refills a vector with tasks and runs one frame,
 * after which a shared counter tells how many resumed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"

namespace {

// Holds the counter by reference, so the counter must outlive the suspended task.
Runtime::Task<> WaitOneFrame(int& resumed) {
    co_await Runtime::NextFrame();
    ++resumed;
}

// The cost of one frame that resumes every waiting task (creation is not timed).
void BM_ResumeWaitingTasksInOneFrame(benchmark::State& state) {
    Runtime::FrameLoop loop;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Runtime::Task<>> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tasks.clear();
        for (int i = 0; i < count; ++i) tasks.push_back(WaitOneFrame(resumed));
        state.ResumeTiming();
        loop.RunFrame();
    }
    // Each iteration must add count: three iterations of 10,000 tasks have to leave 30,000.
    if (resumed != count * static_cast<int>(state.iterations())) state.SkipWithError("not every task resumed");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeWaitingTasksInOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting the tasks, their wait registrations and the frame that resumes them.
void BM_StartAndResumeTasks(benchmark::State& state) {
    Runtime::FrameLoop loop;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Runtime::Task<>> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    int resumed = 0;
    for (auto _ : state) {
        // Destroying the previous round's tasks falls inside the timed loop here.
        tasks.clear();
        for (int i = 0; i < count; ++i) tasks.push_back(WaitOneFrame(resumed));
        loop.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StartAndResumeTasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
