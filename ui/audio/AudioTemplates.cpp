/*
 * Builds the audio object: an AudioSystem on the root, two child sources wired into it, then the
 * loaded catalogue and music bed moved in. Registering ties that builder to AudioSystemId.
 */
#include "ui/audio/AudioTemplates.h"

#include <string>

#include "runtime/audio/AudioSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "ui/audio/AudioSystem.h"
#include "ui/audio/GameAudioDB.h"

namespace Tarnwick::Spades::AudioTemplates {

void BuildAudioSystem(Runtime::GameObject& root) {
    auto& audio = root.AddComponent<AudioSystem>();

    // The AudioSystem has to exist first, because both sources take their mixer group from it.
    auto& music = Runtime::GameObject::Create("MusicSource", &root).AddComponent<Runtime::AudioSource>();
    music.SetGroup(audio.musicGroup);
    music.SetLoop(true);
    audio.musicSource = Runtime::Ref<Runtime::AudioSource>(&music);

    auto& effects = Runtime::GameObject::Create("SfxSource", &root).AddComponent<Runtime::AudioSource>();
    effects.SetGroup(audio.sfxGroup);
    audio.sfxSource = Runtime::Ref<Runtime::AudioSource>(&effects);

    // A missing or unparsable catalogue gives empty content, so the system is still built and
    // simply has no clips.
    GameAudioContent content = GameAudioDBLoader::LoadFromResources();
    audio.gameAudioDB = std::move(content.sounds);
    audio.backgroundMusic = std::move(content.backgroundMusic);
    audio.musicFadeDuration = 2.0f;
    audio.SetUnmutedVolume(AudioSystem::UnityVolume);
}

void RegisterAudioTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(AudioSystemId), BuildAudioSystem);
}

}  // namespace Tarnwick::Spades::AudioTemplates
