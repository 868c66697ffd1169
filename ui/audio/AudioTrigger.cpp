/*
 * Forwards each request to the current AudioSystem and adds two automatic moments, enable and
 * destroy. The system is looked up anew on every call and never cached, so a trigger may exist
 * before it or outlive it. Without one the request is dropped silently.
 */
#include "ui/audio/AudioTrigger.h"

#include "runtime/platform/PlatformLog.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

void AudioTrigger::OnEnable() {
    // The sound is requested before the event fires, so listeners run after it. The event fires
    // even when no sound is bound.
    if (soundOnEnable) PlaySFX(*soundOnEnable);
    onEnableEvent.Invoke();
}

void AudioTrigger::OnDestroy() {
    // The system may already be gone during teardown; PlaySFX then does nothing and the event
    // still fires.
    if (soundOnDestory) PlaySFX(*soundOnDestory);
    onDestroyEvent.Invoke();
}

void AudioTrigger::PlaySFX(const AudioClipSO& clip) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(clip, false);
}

void AudioTrigger::StopSFX() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->StopSFX();
}

void AudioTrigger::PlayMusic(const AudioClipSO& clip) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayMusic(clip);
}

void AudioTrigger::StopMusic() {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->StopMusic();
}

void AudioTrigger::PlayMusicWithFade(const AudioClipSO& clip) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayMusicWithFade(clip);
}

void AudioTrigger::StopMusicWithFade() {
    Runtime::PlatformLog::Info("[AUDIOSYSTEM] AudioTrigger StopMusicWithFade");
    if (AudioSystem* audio = AudioSystem::Instance()) audio->StopMusicWithFade();
}

void AudioTrigger::PlayRandomSFXClip(const AudioListSO& list) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayRandomSFXClip(list);
}

void AudioTrigger::PlayRandomMusic(const AudioListSO& list) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayRandomMusic(list);
}

}  // namespace Tarnwick::Spades
