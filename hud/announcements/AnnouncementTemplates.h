#pragma once

#include <string>
#include <vector>

#include "runtime/scene/TemplateRegistry.h"

namespace Tarnwick::Spades::AnnouncementTemplates {

// The table's announcements, each a template under its asset id ("Announcement.BidMet"). Every one
// fills its parent (the announcement canvas), carries an AnnouncementContextSetter and a
// SetAnnouncementTeam on its root beside its feedback player, and draws its texts from
// "GameLanguageTable" as it is made.
void Register(Runtime::TemplateRegistry& registry);

// The ids Register registers, in a fixed order.
const std::vector<std::string>& Ids();

}  // namespace Tarnwick::Spades::AnnouncementTemplates
