#include "runtime/platform/PlatformSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "runtime/platform/Clipboard.h"

namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Id() const = 0;
};

struct StandInService : IService {
    int Id() const override { return 0; }
};

struct InstalledService : IService {
    explicit InstalledService(int serviceId) : id(serviceId) {}
    int Id() const override { return id; }
    int id;
};

TEST(PlatformSlot, StartsWithItsStandInAndPutsAFreshOneBackForNull) {
    Runtime::PlatformSlot<IService> slot(&Runtime::MakeStandIn<IService, StandInService>);
    const auto standIn = slot.Current();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->Id(), 0);

    auto installed = std::make_shared<InstalledService>(7);
    EXPECT_EQ(slot.Set(installed), standIn);
    EXPECT_EQ(slot.Current(), installed);

    EXPECT_EQ(slot.Set(nullptr), installed);
    const auto fresh = slot.Current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, standIn);
    EXPECT_EQ(fresh->Id(), 0);
}

TEST(PlatformSlot, AReaderKeepsTheServiceItGotWhileAnotherThreadReplacesIt) {
    Runtime::PlatformSlot<IService> slot(&Runtime::MakeStandIn<IService, StandInService>);
    std::atomic<bool> sawNull{false};
    std::thread writer([&] {
        for (int i = 1; i <= 2000; ++i) slot.Set(i % 2 ? std::make_shared<InstalledService>(i) : nullptr);
    });
    for (int i = 0; i < 2000; ++i) {
        const auto service = slot.Current();
        if (!service) sawNull = true;
        else (void)service->Id();
    }
    writer.join();
    EXPECT_FALSE(sawNull);
}

// The process's slots share the rule: null restores the stand-in instead of leaving the slot empty.
TEST(PlatformSlot, TheClipboardSlotNeverReadsAsEmpty) {
    const auto before = Runtime::Clipboard::SetCurrent(nullptr);
    EXPECT_NE(Runtime::Clipboard::Current(), nullptr);
    Runtime::Clipboard::SetCurrent(before);
    EXPECT_EQ(Runtime::Clipboard::Current(), before);
}

}  // namespace
