/*
 * Each handler looks up the audio system when called and plays its own entry from the game audio
 * catalogue. The instance is not kept between calls, so a missing audio system simply means
 * silence.
 */
#include "hud/announcements/RoundResultAnnouncements.h"

#include "runtime/platform/PlatformLog.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

void ExcellentRound::PlayAudio() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.excellentRound, false);
}

void IncredibleRound::PlayAudio() {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) return;
    // The clip is tested first, so a gap in the catalogue ends as an error line and PlaySFX is not
    // reached.
    if (!audio->gameAudioDB.incredibleRound.audioClip) {
        Runtime::PlatformLog::Error("Attempted to play the 'incredibleRound' Audio SFX but it was null in the GameAudioDB");
        return;
    }
    audio->PlaySFX(audio->gameAudioDB.incredibleRound, false);
}

void RoundComplete::PlayAudio() {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) return;
    if (!audio->gameAudioDB.roundComplete.audioClip) {
        Runtime::PlatformLog::Error("Attempted to play a 'roundComplete' audio SFX but it was null in the Game Audio DB");
        return;
    }
    audio->PlaySFX(audio->gameAudioDB.roundComplete, false);
}

}  // namespace Tarnwick::Spades
