/*
 * Plays the chime and posts two notifications with the banner as sender: skippable when asked, and
 * finished on destruction, which is sent even if the skippable one never was.
 */
#include "hud/announcements/SpadesBroken.h"

#include <string>

#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementManager.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

void SpadesBroken::PlayAudio() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.spadesBroken, false);
}

void SpadesBroken::PostSkippableEvent() {
    NotificationManager::Post(this, std::string(AnnouncementManager::SkippableNotification));
}

void SpadesBroken::OnDestroy() {
    NotificationManager::Post(this, std::string(AnnouncementManager::FinishedNotification));
}

}  // namespace Tarnwick::Spades
