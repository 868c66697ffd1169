/*
 * Checks how services are registered in a container and found again by type through GameSystems.
 * The tests that need a container hold a ScopedServices, register through its container and look
 * up through the static calls. The sample types cover an interface with its implementation and
 * constructors whose dependency is or is not there. One test runs with no container, and the last
 * one registers and looks up from eight threads at once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "support/ScopedServices.h"

namespace {
using Tarnwick::GameSystems;
using Tarnwick::KeyNotFoundError;
using Tarnwick::ServiceLocatorContainer;

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};
struct Greeter : IGreeter {
    int Id() const override { return 1; }
};
struct Unregistered {};
struct NeedsGreeter {
    // Constructors take their dependencies from the locator, as every service does.
    NeedsGreeter() : greeter(GameSystems::Get<IGreeter>()) {}
    std::shared_ptr<IGreeter> greeter;
};
struct NeedsMissing {
    NeedsMissing() { GameSystems::Get<Unregistered>(); }
};

TEST(ServiceLocatorTest, RegistrationReplacesAndIsKeyedByTheRegisteredType) {
    TestSupport::ScopedServices services;
    // Two separate objects of one type, so comparing pointers shows which registration won.
    auto first = std::make_shared<Greeter>();
    auto second = std::make_shared<Greeter>();
    services.container->AddService<IGreeter>(first);
    services.container->AddService<IGreeter>(second);
    EXPECT_EQ(GameSystems::Get<IGreeter>(), second);

    // The stored object is a Greeter but was registered as IGreeter. Lookup goes by the registered
    // type, so asking for the implementation finds nothing.
    std::shared_ptr<Greeter> asImplementation;
    EXPECT_FALSE(GameSystems::TryGet(asImplementation));
    EXPECT_EQ(asImplementation, nullptr);
    EXPECT_EQ(ServiceLocatorContainer::GetActiveContainer(), services.container);
}

TEST(ServiceLocatorTest, MissingServicesFailWithTheTypeName) {
    TestSupport::ScopedServices services;
    std::shared_ptr<Unregistered> missing;
    EXPECT_FALSE(GameSystems::TryGet(missing));
    try {
        GameSystems::Get<Unregistered>();
        FAIL() << "expected a key-not-found error";
    } catch (const KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Unregistered"), std::string::npos) << e.what();
    }
    // A constructor that cannot find its dependency registers nothing.
    EXPECT_THROW((services.container->AddService<NeedsMissing>()), KeyNotFoundError);
    std::shared_ptr<NeedsMissing> none;
    EXPECT_FALSE(GameSystems::TryGet(none));

    // The order matters: the constructor of NeedsGreeter looks up IGreeter, so the greeter has to
    // be registered first.
    services.container->AddService<Greeter, IGreeter>();
    services.container->AddService<NeedsGreeter>();
    EXPECT_EQ(GameSystems::Get<NeedsGreeter>()->greeter->Id(), 1);

    // A service registered as null is found, and is null.
    services.container->AddService<Unregistered>(nullptr);
    std::shared_ptr<Unregistered> nullEntry;
    // True means that an entry exists, not that the pointer can be used, so a caller still has to
    // check for null.
    EXPECT_TRUE(GameSystems::TryGet(nullEntry));
    EXPECT_EQ(nullEntry, nullptr);
}

TEST(ServiceLocatorTest, NoContainerInstalled) {
    GameSystems::SetContainer(nullptr);
    std::shared_ptr<IGreeter> greeter;
    EXPECT_FALSE(GameSystems::TryGet(greeter));
    EXPECT_THROW(GameSystems::Get<IGreeter>(), std::logic_error);
    EXPECT_EQ(ServiceLocatorContainer::GetActiveContainer(), nullptr);
}

// Each N makes a distinct type and therefore a separate key in the container.
template <int N>
struct Numbered {
    int value = N;
};

TEST(ServiceLocatorTest, ConcurrentRegistrationAndLookup) {
    TestSupport::ScopedServices services;
    std::vector<std::thread> threads;
    auto registerAll = [&]<int... I>(std::integer_sequence<int, I...>) {
        (threads.emplace_back([&] {
             services.container->AddService<Numbered<I>>();
             // Looks for the neighbour's type, so thread 7 asks for Numbered<0>. Whether it is
             // there yet depends on timing, so the result is ignored.
             for (int k = 0; k < 200; ++k) GameSystems::TryGet<Numbered<(I + 1) % 8>>();
         }),
         ...);
    };
    registerAll(std::make_integer_sequence<int, 8>{});
    // The threads hold references to services, so they must end before it goes out of scope, and
    // before the final lookup.
    for (auto& t : threads) t.join();
    EXPECT_EQ(GameSystems::Get<Numbered<5>>()->value, 5);
}
}  // namespace
