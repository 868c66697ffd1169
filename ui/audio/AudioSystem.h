#pragma once

#include <memory>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class AudioClip;
class AudioSource;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The game's catalogue of sound effects, set by the audio system's template.
struct GameAudioDB {
    // A popup or dialog button is pressed.
    std::shared_ptr<const Runtime::AudioClip> popupButtonClick;
};

// The one way the game plays sound effects: one instance, kept across scene loads and reached through
// Instance(). Effects are silent while SfxEnabled is off.
class AudioSystem : public Runtime::Component {
public:
    // Null until the start-up has made the system (and in tools and tests that make none).
    static AudioSystem* Instance() { return _instance.Get(); }

    // Set by the template: the source the effects play on. Without one the system makes its own.
    Runtime::Ref<Runtime::AudioSource> sfxSource;
    GameAudioDB gameAudioDB;

    bool SfxEnabled() const { return _sfxEnabled; }
    void SetSfxEnabled(bool enabled) { _sfxEnabled = enabled; }

    // Once, over whatever plays on the effects source; with `loop`, as the source's own looping clip.
    void PlaySFX(const std::shared_ptr<const Runtime::AudioClip>& audioClip, bool loop);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Runtime::Ref<AudioSystem> _instance;
    bool _sfxEnabled = true;
    bool _isDuplicate = false;
};

}  // namespace Tarnwick::Spades
