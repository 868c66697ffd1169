/*
 * Checks how the builder turns a chain of calls into a list of steps, and how steps get their
 * default names. Nothing is run here: the tests inspect the built sequence through a helper that
 * renders it as strings. Parallel steps are held back until a sequential step, a wait or the build
 * closes them, and only two or more become a group. The second part covers names derived from C++
 * types, where namespaces, enclosing scopes and template arguments must not leak into the result.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/startup/LoadingSequenceBuilder.h"
#include "foundation/startup/MainThreadLoadingStep.h"
#include "foundation/startup/MainThreadLoadingStepBase.h"
#include "foundation/startup/ThreadPoolLoadingStepBase.h"
#include "runtime/core/TaskCompletionSource.h"

namespace {

using Tarnwick::LoadingSequence::ILoadingStep;
using Tarnwick::LoadingSequence::LoadingSequenceBuilder;
using Tarnwick::LoadingSequence::LoadingStepTypeName;
using Tarnwick::LoadingSequence::MainThreadLoadingStep;
using Tarnwick::LoadingSequence::MainThreadLoadingStepBase;
using Tarnwick::LoadingSequence::ThreadPoolLoadingStepBase;
using Group = LoadingSequenceBuilder::ParallelLoadingStep;

// Its name is all the tests look at; Run only satisfies the interface.
class NamedStep : public ILoadingStep {
public:
    explicit NamedStep(std::string name) : _name(std::move(name)) {}
    std::string Name() const override { return _name; }
    Runtime::Task<> Run(Runtime::CancellationToken) override { return Runtime::CompletedTask(); }

private:
    std::string _name;
};

std::shared_ptr<ILoadingStep> S(std::string name) { return std::make_shared<NamedStep>(std::move(name)); }

// Flattens a built sequence: plain steps by name, groups as "[a,b]".
std::vector<std::string> Shape(const Tarnwick::LoadingSequence::ILoadingSequence& sequence) {
    std::vector<std::string> shape;
    for (const auto& step : sequence) {
        // The cast gives null both for a plain step and for a null entry, so the other branch
        // still has to tell the two apart.
        if (auto group = std::dynamic_pointer_cast<Group>(step)) {
            std::string text = "[";
            // The text already holds the bracket, so a size above 1 means a member has been
            // written and a comma is due. Members must not be null, as they are dereferenced
            // unchecked.
            for (const auto& member : group->SubSteps()) text += (text.size() > 1 ? "," : "") + member->Name();
            shape.push_back(text + "]");
        } else {
            shape.push_back(step ? step->Name() : "null");
        }
    }
    return shape;
}

using V = std::vector<std::string>;

TEST(LoadingSequenceBuilderTest, PendingParallelStepsCloseIntoGroupsOnlyWhenThereAreTwoOrMore) {
    EXPECT_EQ(Shape(*LoadingSequenceBuilder::Create().Build("empty")), V{});
    // A lone parallel step gains nothing from a group and is added as a plain step.
    EXPECT_EQ(Shape(*LoadingSequenceBuilder::Create().AddParallel(S("a")).Build("x")), V{"a"});
    // The next sequential step closes the pending one first, which keeps the order of the calls.
    // The expected list stands in parentheses because the macro would otherwise split it at its
    // comma.
    EXPECT_EQ(Shape(*LoadingSequenceBuilder::Create().AddParallel(S("a")).AddSequential(S("b")).Build("x")),
              (V{"a", "b"}));
    // Shows three ways to close a group: the explicit wait ends [a,b], the delay ends [c,d,e] and
    // goes in after it, and the build ends [f,g].
    EXPECT_EQ(Shape(*LoadingSequenceBuilder::Create()
                         .AddSequential(S("first"))
                         .AddParallel(S("a"))
                         .AddParallel(S("b"))
                         .WaitForCompletion()
                         .AddParallel(S("c"))
                         .AddParallel(S("d"))
                         .AddParallel(S("e"))
                         .AddDelayFrames(1)
                         .AddParallel(S("f"))
                         .AddParallel(S("g"))
                         .Build("x")),
              (V{"first", "[a,b]", "[c,d,e]", "AddDelayFrames(1)", "[f,g]"}));
    // Closing with nothing pending adds nothing.
    EXPECT_EQ(
        Shape(
            *LoadingSequenceBuilder::Create().WaitForCompletion().AddSequential(S("a")).WaitForCompletion().Build("x")),
        V{"a"});
}

TEST(LoadingSequenceBuilderTest, BuiltSequenceIsNamedAndSharesTheBuildersList) {
    auto builder = LoadingSequenceBuilder::Create();
    builder.AddSequential(S("a"));
    auto sequence = builder.Build("LaunchInitializationController");
    EXPECT_EQ(sequence->Name(), "LaunchInitializationController");
    // Added after the build, yet it appears in the sequence, since both use the same list. Reusing
    // a builder therefore changes sequences it has already built.
    builder.AddSequential(S("b"));
    EXPECT_EQ(Shape(*sequence), (V{"a", "b"}));
}

TEST(LoadingSequenceBuilderTest, WaitStepsAndGroupsCarryTheirNames) {
    auto sequence = LoadingSequenceBuilder::Create()
                        .AddDelayFrames(1)
                        .AddDelayFrames(12)
                        .WaitUntil([] { return true; })
                        .WaitUntil([] { return true; }, "remote config ready")
                        .AddParallel(S("a"))
                        .AddParallel(S("b"))
                        .Build("x");
    V names;
    // Six steps are added but five names come out, because the two parallel ones are listed as one
    // group.
    for (const auto& step : *sequence) names.push_back(step->Name());
    EXPECT_EQ(names, (V{"AddDelayFrames(1)", "AddDelayFrames(12)", "WaitUntil(predicate)",
                        "WaitUntil(remote config ready)", "Parallel Group"}));
}

TEST(LoadingSequenceBuilderTest, RefusesStepsThatCouldNeverRun) {
    auto builder = LoadingSequenceBuilder::Create();
    // Bad arguments are refused when the step is added, so the error shows up at the faulty call
    // and not later during loading.
    EXPECT_THROW(builder.AddDelayFrames(-1), std::invalid_argument);
    EXPECT_THROW(builder.WaitUntil(nullptr), std::invalid_argument);
    EXPECT_THROW(MainThreadLoadingStep(nullptr), std::invalid_argument);
    // The calls that threw left nothing behind in the builder.
    EXPECT_EQ(Shape(*builder.Build("x")), V{});
}

// Types for the default step names.
class PlainStep : public MainThreadLoadingStepBase {
protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override { return Runtime::CompletedTask(); }
};

}  // namespace

namespace Scene::Loading::Steps {
// Lives in a named namespace, so its full type name has a qualifier that the step name must drop.
template <class TInterface, class TService>
class RegisterStep : public ThreadPoolLoadingStepBase {
protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override { return Runtime::CompletedTask(); }
};
template <class T>
class CreateStep : public ThreadPoolLoadingStepBase {
public:
    // A plain class inside a template: its name should carry neither the outer name nor the outer
    // arity.
    class Nested {};

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override { return Runtime::CompletedTask(); }
};
}  // namespace Scene::Loading::Steps

namespace {

TEST(LoadingStepNameTest, DefaultsToTheConcreteTypeNameWithTemplateArity) {
    using Scene::Loading::Steps::CreateStep;
    using Scene::Loading::Steps::RegisterStep;
    // A type local to a function, whose full name can include that function.
    struct LocalStep {};
    struct Case {
        // A reference because type_info cannot be copied. The objects named by typeid last until
        // the program ends, so it stays valid.
        const std::type_info& type;
        std::string expected;
    };
    // The number after the backtick counts only the outermost template arguments. The map and
    // vector in the fourth case contain commas of their own but still make one argument, so the
    // result is 2; likewise CreateStep around a two-argument RegisterStep gives 1. Types that are
    // not templates get no number.
    const Case cases[] = {
        {typeid(PlainStep), "PlainStep"},
        {typeid(LocalStep), "LocalStep"},
        {typeid(RegisterStep<int, std::string>), "RegisterStep`2"},
        {typeid(RegisterStep<std::map<int, std::vector<int>>, CreateStep<int>::Nested>), "RegisterStep`2"},
        {typeid(CreateStep<RegisterStep<int, int>>), "CreateStep`1"},
        {typeid(CreateStep<int>::Nested), "Nested"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadingStepTypeName(c.type), c.expected) << c.type.name();

    // Through the virtual Name of a step seen as its base.
    std::unique_ptr<ILoadingStep> step = std::make_unique<RegisterStep<int, float>>();
    // The name must come from the object's dynamic type, as the pointer knows only the interface.
    EXPECT_EQ(step->Name(), "RegisterStep`2");
    // A step made from a lambda reports its own class and nothing about the lambda.
    EXPECT_EQ(MainThreadLoadingStep([] { return Runtime::CompletedTask(); }).Name(), "MainThreadLoadingStep");
}

}  // namespace
