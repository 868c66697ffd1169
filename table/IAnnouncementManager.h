#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/core/Context.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// How an announcement holds up whoever awaits it.
enum class AnnouncementStyle : std::int32_t {
    DelayNoSkip = 0,  // awaited to its end, no skipping (the default)
    TapToSkip = 1,    // awaited to its end, which a tap brings forward
    NoDelay = 2,      // the await ends at once
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::AnnouncementStyle, "Tarnwick.Spades.AnnouncementStyle", DelayNoSkip, TapToSkip,
                   NoDelay)

namespace Tarnwick::Spades {

// The table's announcements (a bid met, a round over, a trophy), played by asset name. The table
// installs its manager as the instance; until then (and in tools and tests without a table) the
// instance is the least manager, under which every announcement is over at once.
class IAnnouncementManager {
public:
    virtual ~IAnnouncementManager() = default;

    // `playerIndex` -1 ties the announcement to no seat; `context` is handed to the announcement.
    virtual Runtime::Task<> PlayAnnouncement(std::string announcementName, std::int32_t index, std::int32_t playerIndex,
                                             AnnouncementStyle style, ContextPtr context) = 0;

    // Never null. Main thread only.
    static std::shared_ptr<IAnnouncementManager> Instance();
    // Null puts the least manager back.
    static void SetInstance(std::shared_ptr<IAnnouncementManager> instance) { Slot() = std::move(instance); }

private:
    // Kept across scene reloads: whoever installs the table's manager also takes it out.
    struct InstanceState {
        static constexpr std::string_view Name = "IAnnouncementManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        std::shared_ptr<IAnnouncementManager> instance;
    };
    static std::shared_ptr<IAnnouncementManager>& Slot() { return ProcessState::Of<InstanceState>().instance; }
};

// A table without announcements.
class NoAnnouncementManager final : public IAnnouncementManager {
public:
    Runtime::Task<> PlayAnnouncement(std::string, std::int32_t, std::int32_t, AnnouncementStyle, ContextPtr) override {
        return Runtime::CompletedTask();
    }
};

inline std::shared_ptr<IAnnouncementManager> IAnnouncementManager::Instance() {
    if (!Slot()) Slot() = std::make_shared<NoAnnouncementManager>();
    return Slot();
}

}  // namespace Tarnwick::Spades
