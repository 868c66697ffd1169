#pragma once

#include <string>
#include <utility>

#include "dailydeal/IAnnouncementPlayer.h"
#include "table/IAnnouncementManager.h"

namespace Tarnwick::Spades {

// The daily deal's view of the table's announcements: each played for no seat, waited for to its end.
class AnnouncementPlayer final : public IAnnouncementPlayer {
public:
    Runtime::Task<> PlayAnnouncement(std::string announcementName) override {
        return IAnnouncementManager::Instance()->PlayAnnouncement(std::move(announcementName), 0, -1,
                                                                  AnnouncementStyle::DelayNoSkip, nullptr);
    }
};

}  // namespace Tarnwick::Spades
