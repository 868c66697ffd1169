#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/startup/LoadingStepBase.h"
#include "foundation/startup/MainThreadLoadingStepBase.h"
#include "foundation/startup/ThreadPoolLoadingStepBase.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

// The generic start-up steps: each registers, creates or instantiates one thing. Their names carry the
// types they work on, since the loading reporter keys its figures by step name and two steps of one
// kind run side by side.
namespace Tarnwick::SceneManagement::Loading::Steps {

namespace Detail {

// The container the start-up fills; a registering step has nothing to do without it.
inline std::shared_ptr<ServiceLocatorContainer> RequireActiveContainer(std::string_view stepName) {
    auto container = ServiceLocatorContainer::GetActiveContainer();
    if (!container)
        throw std::logic_error(std::string(stepName) + ": no service container is installed (the container step must run first)");
    return container;
}

inline std::string TypeName(const std::type_info& type) { return LoadingSequence::LoadingStepTypeName(type); }

}  // namespace Detail

// Registers an object made beforehand under TInterface.
template <class TInterface>
class RegisterService final : public LoadingSequence::ThreadPoolLoadingStepBase {
public:
    explicit RegisterService(std::shared_ptr<TInterface> instance) : _instance(std::move(instance)) {}
    std::string Name() const override { return "RegisterService`1 [" + Detail::TypeName(typeid(TInterface)) + "]"; }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        Detail::RequireActiveContainer(Name())->template AddService<TInterface>(_instance);
        co_return;
    }

private:
    std::shared_ptr<TInterface> _instance;
};

// Constructs a TService with its parameterless constructor, on the step's own thread, and registers it
// under TInterface. `Arity` only shows in the name: the one-type form names its type twice.
template <class TInterface, class TService, int Arity, class Base>
class CreateAndRegisterServiceStep : public Base {
public:
    std::string Name() const override {
        return std::string(Base::RunningMode() == LoadingSequence::LoadingStepBase::StepRunningMode::MainThread
                               ? "CreateAndRegisterServiceMainThread`"
                               : "CreateAndRegisterService`") +
               std::to_string(Arity) + " [" + Detail::TypeName(typeid(TInterface)) + ", " +
               Detail::TypeName(typeid(TService)) + "]";
    }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        Detail::RequireActiveContainer(Name())->template AddService<TService, TInterface>();
        co_return;
    }
};

// As CreateAndRegisterService, for a service whose constructor takes its collaborators: `make` fetches
// them from the locator, on the step's thread, as a parameterless constructor would.
template <class TInterface, class TService, class Base = LoadingSequence::ThreadPoolLoadingStepBase>
class CreateAndRegisterServiceWith final : public Base {
public:
    using Maker = std::function<std::shared_ptr<TService>()>;
    explicit CreateAndRegisterServiceWith(Maker make) : _make(std::move(make)) {}
    std::string Name() const override {
        return std::string(Base::RunningMode() == LoadingSequence::LoadingStepBase::StepRunningMode::MainThread
                               ? "CreateAndRegisterServiceMainThread`2 ["
                               : "CreateAndRegisterService`2 [") +
               Detail::TypeName(typeid(TInterface)) + ", " + Detail::TypeName(typeid(TService)) + "]";
    }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        auto container = Detail::RequireActiveContainer(Name());
        std::shared_ptr<TInterface> service = _make();
        container->template AddService<TInterface>(std::move(service));
        co_return;
    }

private:
    Maker _make;
};

template <class TInterface, class TService = TInterface>
class CreateAndRegisterService final
    : public CreateAndRegisterServiceStep<TInterface, TService, 2, LoadingSequence::ThreadPoolLoadingStepBase> {};

// The one-type form: registers TService under its own type.
template <class TService>
class CreateAndRegisterServiceOf final
    : public CreateAndRegisterServiceStep<TService, TService, 1, LoadingSequence::ThreadPoolLoadingStepBase> {};

template <class TInterface, class TService = TInterface>
class CreateAndRegisterServiceMainThread final
    : public CreateAndRegisterServiceStep<TInterface, TService, 2, LoadingSequence::MainThreadLoadingStepBase> {};

template <class TService>
class CreateAndRegisterServiceMainThreadOf final
    : public CreateAndRegisterServiceStep<TService, TService, 1, LoadingSequence::MainThreadLoadingStepBase> {};

// Creates an empty object named after TService in the active scene, adds a TService component (its
// own waking-up code runs within the step) and registers the component. The scene owns the component;
// the container only points at it, which is sound because the start-up scene is never unloaded.
template <class TService>
class CreateEngineComponentService final : public LoadingSequence::MainThreadLoadingStepBase {
public:
    std::string Name() const override {
        return "CreateEngineComponentService`1 [" + Detail::TypeName(typeid(TService)) + "]";
    }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        auto container = Detail::RequireActiveContainer(Name());
        Runtime::GameObject& object = Runtime::GameObject::Create(Detail::TypeName(typeid(TService)));
        TService& component = object.AddComponent<TService>();
        container->template AddService<TService>(std::shared_ptr<TService>(&component, [](TService*) {}));
        co_return;
    }
};

}  // namespace Tarnwick::SceneManagement::Loading::Steps

namespace Tarnwick::SceneManagement::Loading::Steps {

// For a service of the main thread that is not a component but needs its collaborators handed in:
// made by `make` in the step's frame and registered under TService, under the same name as a component
// service would have.
template <class TService>
class CreateEngineServiceWith final : public LoadingSequence::MainThreadLoadingStepBase {
public:
    using Maker = std::function<std::shared_ptr<TService>()>;
    explicit CreateEngineServiceWith(Maker make) : _make(std::move(make)) {}
    std::string Name() const override {
        return "CreateEngineComponentService`1 [" + Detail::TypeName(typeid(TService)) + "]";
    }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        auto container = Detail::RequireActiveContainer(Name());
        container->template AddService<TService>(_make());
        co_return;
    }

private:
    Maker _make;
};

}  // namespace Tarnwick::SceneManagement::Loading::Steps
