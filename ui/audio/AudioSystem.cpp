#include "ui/audio/AudioSystem.h"

#include "runtime/audio/AudioGroup.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::Spades {

void AudioSystem::Awake() {
    if (_instance && _instance.Get() != this) {
        // A second system (a scene that carries its own) would play every effect twice.
        _isDuplicate = true;
        Runtime::Destroy(this);
        return;
    }
    _instance = Runtime::Ref<AudioSystem>(this);
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
    if (!sfxSource) {
        auto& source = GetGameObject().AddComponent<Runtime::AudioSource>();
        source.SetGroup(Runtime::AudioGroup::SFX);
        sfxSource = Runtime::Ref<Runtime::AudioSource>(&source);
    }
}

void AudioSystem::OnDestroy() {
    if (!_isDuplicate && _instance.Get() == this) _instance.Reset();
}

void AudioSystem::PlaySFX(const std::shared_ptr<const Runtime::AudioClip>& audioClip, bool loop) {
    if (!_sfxEnabled) return;
    Runtime::AudioSource* source = sfxSource.Get();
    if (!source) return;
    if (!loop) {
        source->PlayOneShot(audioClip);
        return;
    }
    source->SetClip(audioClip);
    source->SetLoop(true);
    source->Play();
}

}  // namespace Tarnwick::Spades
