/*
 * Start writes the new level and slides the score boards out; after that the card only posts
 * notifications, skippable on request and finished on destruction.
 */
#include "hud/announcements/XPLevelUp.h"

#include <string>

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementManager.h"

namespace Tarnwick::Spades {

Runtime::Task<> XPLevelUp::Start() {
    if (contextSetter && contextSetter->context) {
        if (const Value* level = contextSetter->context->Find("newLevel"); level && levelText)
            levelText->SetText(level->ToString());
    }
    // The slide does not depend on a level being found. An empty slider is skipped, since calling
    // it would throw.
    if (const ScoreBoardSlider& slide = Slider()) slide(false);
    return {};
}

void XPLevelUp::PostSkippableEvent() {
    NotificationManager::Post(this, std::string(AnnouncementManager::SkippableNotification));
}

void XPLevelUp::OnDestroy() {
    NotificationManager::Post(this, std::string(AnnouncementManager::FinishedNotification));
}

}  // namespace Tarnwick::Spades
