#pragma once

#include <string>

#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick {

// The table's announcements as the daily deal plays them: by name, at index 0, for no seat, in the
// style that waits and cannot be skipped. The task ends when the announcement has been played.
class IAnnouncementPlayer {
public:
    virtual ~IAnnouncementPlayer() = default;

    virtual Runtime::Task<> PlayAnnouncement(std::string announcementName) = 0;
};

// A table without announcements: each one is over at once.
class NoAnnouncementPlayer final : public IAnnouncementPlayer {
public:
    Runtime::Task<> PlayAnnouncement(std::string) override { return Runtime::CompletedTask(); }
};

}  // namespace Tarnwick
