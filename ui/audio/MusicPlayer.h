#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Placed in a scene: when it starts it hands the audio system the player's stored music and effects
// choices (offered only where the remote switches allow them) and starts or fades out the music. Without
// an audio system it does nothing.
class MusicPlayer : public Runtime::Component {
protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
