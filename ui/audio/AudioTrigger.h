#pragma once

#include <optional>

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "ui/audio/AudioClipSO.h"

namespace Tarnwick::Spades {

// Sounds bound in a template: one as the object appears and one as it goes, and operations for UI
// events to call. Everything goes through AudioSystem::Instance(), so nothing sounds without one.
class AudioTrigger : public Runtime::Component {
public:
    // Template values; either sound may be left out.
    std::optional<AudioClipSO> soundOnEnable;
    std::optional<AudioClipSO> soundOnDestory;
    Runtime::Event<> onEnableEvent;
    Runtime::Event<> onDestroyEvent;

    void PlaySFX(const AudioClipSO& clip);
    void StopSFX();
    void PlayMusic(const AudioClipSO& clip);
    void StopMusic();
    void PlayMusicWithFade(const AudioClipSO& clip);
    void StopMusicWithFade();
    void PlayRandomSFXClip(const AudioListSO& list);
    void PlayRandomMusic(const AudioListSO& list);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades
