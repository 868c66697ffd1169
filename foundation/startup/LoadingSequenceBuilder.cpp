#include "foundation/startup/LoadingSequenceBuilder.h"

#include <stdexcept>

#include "foundation/startup/LoadingService.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::LoadingSequence {

namespace {

// A member keeps running after its group has failed, possibly after the sequence (and so the group)
// is gone; holding the member here keeps it alive until its own end.
Runtime::Task<> RunMember(std::shared_ptr<ILoadingStep> member, Runtime::CancellationToken cancellationToken) {
    co_await member->Run(std::move(cancellationToken));
}

// Free functions with by-value parameters, so the wait owns what it needs rather than pointing into
// a handler object.
Runtime::Task<> WaitFrames(int frameCount) { co_await Runtime::DelayFrames(frameCount); }

Runtime::Task<> WaitFor(std::function<bool()> predicate) { co_await Runtime::WaitUntil(std::move(predicate)); }

}  // namespace

Runtime::Task<> LoadingSequenceBuilder::ParallelLoadingStep::Run(Runtime::CancellationToken cancellationToken) {
    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepStarted(*this, true);

    std::vector<Runtime::Task<>> members;
    members.reserve(_subSteps.size());
    // One after the other: a main-thread member runs to its first real wait before the next starts.
    for (const auto& subStep : _subSteps)
        members.push_back(subStep ? RunMember(subStep, cancellationToken) : Runtime::CompletedTask());
    auto all = Runtime::WhenAll(std::move(members));
    try {
        co_await all;
    } catch (const Runtime::TaskAbandonedError&) {
        // A member can never end now: what it waited on went first, as every wait goes when the game
        // closes. When the run had been given up by then, that is simply how it ends; a failure would
        // only be reported to nobody.
        if (!cancellationToken.IsCancellationRequested()) throw;
        throw Runtime::OperationCanceledError("The loading sequence was given up while a group was running.");
    }

    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepCompleted(*this, true);
}

LoadingSequenceBuilder::DummyLoadingStep::DummyLoadingStep(std::string name, Handler handler)
    : _name(std::move(name)), _handler(std::move(handler)) {
    if (!_handler) throw std::invalid_argument("DummyLoadingStep '" + _name + "' needs a handler");
}

Runtime::Task<> LoadingSequenceBuilder::DummyLoadingStep::Run(Runtime::CancellationToken) {
    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepStarted(*this, false);
    co_await _handler();
    if (auto handler = LoadingService::CallbackHandler()) handler->OnStepCompleted(*this, false);
}

LoadingSequenceBuilder& LoadingSequenceBuilder::AddSequential(std::shared_ptr<ILoadingStep> step) {
    CollapseParallelStepIfNeeded();
    _currentSteps->push_back(std::move(step));
    return *this;
}

LoadingSequenceBuilder& LoadingSequenceBuilder::AddParallel(std::shared_ptr<ILoadingStep> step) {
    _currentParallelSteps.push_back(std::move(step));
    return *this;
}

LoadingSequenceBuilder& LoadingSequenceBuilder::AddDelayFrames(int frameCount) {
    if (frameCount < 0)
        throw std::invalid_argument("AddDelayFrames needs a frame count of 0 or more, not " +
                                    std::to_string(frameCount));
    return AddSequential(std::make_shared<DummyLoadingStep>("AddDelayFrames(" + std::to_string(frameCount) + ")",
                                                            [frameCount] { return WaitFrames(frameCount); }));
}

LoadingSequenceBuilder& LoadingSequenceBuilder::WaitUntil(std::function<bool()> predicate, std::string description) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    return AddSequential(std::make_shared<DummyLoadingStep>(
        "WaitUntil(" + description + ")", [predicate = std::move(predicate)] { return WaitFor(predicate); }));
}

LoadingSequenceBuilder& LoadingSequenceBuilder::WaitForCompletion() {
    CollapseParallelStepIfNeeded();
    return *this;
}

std::shared_ptr<LoadingSequence> LoadingSequenceBuilder::Build(std::string name) {
    CollapseParallelStepIfNeeded();
    return std::make_shared<LoadingSequence>(_currentSteps, std::move(name));
}

void LoadingSequenceBuilder::CollapseParallelStepIfNeeded() {
    if (_currentParallelSteps.empty()) return;
    if (_currentParallelSteps.size() == 1) {
        _currentSteps->push_back(std::move(_currentParallelSteps.front()));
    } else {
        _currentSteps->push_back(std::make_shared<ParallelLoadingStep>(std::move(_currentParallelSteps)));
    }
    _currentParallelSteps.clear();
}

}  // namespace Tarnwick::LoadingSequence
