#pragma once

#include "runtime/scene/Component.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

// Bound to a button's click in a template: the popup button click, through the audio system.
class GenericButtonAudio final : public Runtime::Component {
public:
    void PlayAudio() {
        if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.popupButtonClick, false);
    }
};

}  // namespace Tarnwick::Spades
