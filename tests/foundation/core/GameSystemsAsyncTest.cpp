/*
 * Checks the awaitable service lookup in its two situations: the service is already registered, or
 * first the container and then the service are missing while the lookup is pending. Frames are run
 * by hand on a FrameLoop, so the second test can say exactly how long the lookup may wait.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/core/GameSystemsAsync.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/FrameLoop.h"
#include "foundation/support/ScopedServices.h"

namespace {

using Tarnwick::GameSystems;
using Tarnwick::GameSystemsAsync;

struct ILateService {
    virtual ~ILateService() = default;
};
struct LateService : ILateService {};

TEST(GameSystemsAsyncTest, RegisteredServiceIsReturnedWithoutWaitingAFrame) {
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    auto service = std::make_shared<LateService>();
    services.container->AddService<ILateService>(service);

    auto lookup = GameSystemsAsync::GetAsync<ILateService>();
    ASSERT_TRUE(lookup.IsCompletedSuccessfully());
    EXPECT_EQ(lookup.Result(), service);
}

TEST(GameSystemsAsyncTest, WaitsThroughAMissingContainerAndServiceAndResolvesWithinAFrameOfRegistration) {
    Runtime::FrameLoop loop;
    // Leaves the lookup with no container to ask; the ScopedServices created below then supplies
    // one while the task is already pending.
    GameSystems::SetContainer(nullptr);
    auto lookup = GameSystemsAsync::GetAsync<ILateService>();
    loop.RunFrames(3);
    EXPECT_FALSE(lookup.IsCompleted());

    TestSupport::ScopedServices services;
    // Registered under the implementation type only: not what was asked for.
    services.container->AddService<LateService>();
    loop.RunFrames(3);
    EXPECT_FALSE(lookup.IsCompleted());

    auto service = std::make_shared<LateService>();
    services.container->AddService<ILateService>(service);
    loop.RunFrame();
    ASSERT_TRUE(lookup.IsCompletedSuccessfully());
    EXPECT_EQ(lookup.Result(), service);
}

}  // namespace
