/*
 * Applies the player's sound choices to the audio system once, at scene start. For music and
 * effects alike, a remote switch decides whether the choice counts at all, and only then is the
 * stored value or its remote default used. The two enabled flags are set first, because the volume
 * and playback steps at the end read them back.
 */
#include "ui/audio/MusicPlayer.h"

#include <string>

#include <fmt/format.h>

#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/audio/AudioRemoteSettings.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

namespace {

// Choices are stored as integers. With nothing stored and a default of true this gives 1, which
// callers read as on because it is above 0. Without a shared store the default decides alone.
int StoredChoice(std::string_view key, bool defaultValue) {
    const int fallback = defaultValue ? 1 : 0;
    return Runtime::KeyValueStore::HasShared() ? Runtime::KeyValueStore::Shared().GetInt(key, fallback) : fallback;
}

}  // namespace

Runtime::Task<> MusicPlayer::Start() {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) co_return;
    audio->SetMusicPlayer(this);

    if (AudioRemoteSettings::Read(AudioRemoteSettings::MusicActive)) {
        const bool defaultValue = AudioRemoteSettings::Read(AudioRemoteSettings::MusicDefaultValue);
        const int stored = StoredChoice(AudioSystem::MusicEnabledPrefsKey, defaultValue);
        Runtime::PlatformLog::Info(fmt::format("[AUDIOSYSTEM] MusicPlayer MusicEnabled {} {}", stored,
                                               defaultValue ? "True" : "False"));
        audio->SetMusicEnabled(stored > 0);
    } else {
        // A switched-off feature overrides the stored choice, which is not even read.
        audio->SetMusicEnabled(false);
    }
    if (AudioRemoteSettings::Read(AudioRemoteSettings::SfxActive)) {
        const bool defaultValue = AudioRemoteSettings::Read(AudioRemoteSettings::SfxDefaultValue);
        audio->SetSfxEnabled(StoredChoice(AudioSystem::SfxEnabledPrefsKey, defaultValue) > 0);
    } else {
        audio->SetSfxEnabled(false);
    }

    // The volume is set before playback starts, so the music does not begin at an earlier level.
    if (audio->MusicEnabled()) {
        audio->SetMusicVolume(audio->UnmutedVolume());
        audio->StartBackgroundMusic();
    } else {
        Runtime::PlatformLog::Info("[AUDIOSYSTEM] MusicPlayer StopMusicWithFade");
        audio->StopMusicWithFade();
    }
    // Effects have nothing to start or stop here; being off is expressed as the muted volume.
    audio->SetSFXVolume(audio->SfxEnabled() ? audio->UnmutedVolume() : audio->MutedVolume());
}

}  // namespace Tarnwick::Spades
