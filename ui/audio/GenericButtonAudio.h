#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Spades {

// Bound to a button's click in a template: the popup button click, through the audio system.
class GenericButtonAudio final : public Runtime::Component {
public:
    void PlayAudio() {
        if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.popupButtonClick, false);
    }

    // What a template does for a popup's own button: the click sounds for as long as the button lives.
    static GenericButtonAudio& BindTo(Runtime::Button& button) {
        auto& audio = button.GetGameObject().AddComponent<GenericButtonAudio>();
        button.OnClick().Subscribe(audio, [&audio] { audio.PlayAudio(); });
        return audio;
    }
};

}  // namespace Tarnwick::Spades
