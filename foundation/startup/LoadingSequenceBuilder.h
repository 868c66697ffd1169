#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/startup/ILoadingStep.h"
#include "foundation/startup/LoadingSequence.h"

namespace Tarnwick::LoadingSequence {

// Assembles a sequence. Steps added with AddParallel gather into a pending group that the next
// sequential addition, WaitForCompletion or Build closes; a group of one is just that step.
class LoadingSequenceBuilder {
public:
    // Runs its members together and ends when all have; fails or is cancelled as soon as the first
    // member is, while the others run on to their own end.
    class ParallelLoadingStep final : public ILoadingStep {
    public:
        explicit ParallelLoadingStep(std::vector<std::shared_ptr<ILoadingStep>> subSteps)
            : _subSteps(std::move(subSteps)) {}

        std::string Name() const override { return "Parallel Group"; }
        Runtime::Task<> Run(Runtime::CancellationToken cancellationToken) override;

        const std::vector<std::shared_ptr<ILoadingStep>>& SubSteps() const { return _subSteps; }

    private:
        std::vector<std::shared_ptr<ILoadingStep>> _subSteps;
    };

    // A plain wait between steps. It stays on the thread it runs on, ignores cancellation and lets a
    // failure of its handler end the sequence.
    class DummyLoadingStep final : public ILoadingStep {
    public:
        using Handler = std::function<Runtime::Task<>()>;

        DummyLoadingStep(std::string name, Handler handler);

        std::string Name() const override { return _name; }
        Runtime::Task<> Run(Runtime::CancellationToken cancellationToken) override;

    private:
        std::string _name;
        Handler _handler;
    };

    static LoadingSequenceBuilder Create() { return LoadingSequenceBuilder(); }

    LoadingSequenceBuilder& AddSequential(std::shared_ptr<ILoadingStep> step);
    template <class T>
    LoadingSequenceBuilder& AddSequential() {
        static_assert(std::is_base_of_v<ILoadingStep, T>, "a loading step must implement ILoadingStep");
        return AddSequential(std::make_shared<T>());
    }

    LoadingSequenceBuilder& AddParallel(std::shared_ptr<ILoadingStep> step);
    template <class T>
    LoadingSequenceBuilder& AddParallel() {
        static_assert(std::is_base_of_v<ILoadingStep, T>, "a loading step must implement ILoadingStep");
        return AddParallel(std::make_shared<T>());
    }

    // A step that waits `frameCount` frames, named "AddDelayFrames(N)".
    LoadingSequenceBuilder& AddDelayFrames(int frameCount);

    // A step that polls `predicate` once per frame, with no time limit, until it returns true. Named
    // "WaitUntil(<description>)", since a C++ callable cannot print itself.
    LoadingSequenceBuilder& WaitUntil(std::function<bool()> predicate, std::string description = "predicate");

    LoadingSequenceBuilder& WaitForCompletion();

    // The sequence shares this builder's list: later additions show up in it.
    std::shared_ptr<LoadingSequence> Build(std::string name);

private:
    LoadingSequenceBuilder() = default;

    void CollapseParallelStepIfNeeded();

    std::shared_ptr<LoadingStepList> _currentSteps = std::make_shared<LoadingStepList>();
    std::vector<std::shared_ptr<ILoadingStep>> _currentParallelSteps;
};

}  // namespace Tarnwick::LoadingSequence
