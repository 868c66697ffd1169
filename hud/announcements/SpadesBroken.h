#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Spades were broken: the banner sounds, may be tapped away once it has opened the skip gate, and
// closes the gate as it goes.
class SpadesBroken : public Runtime::Component {
public:
    void PlayAudio();
    void PostSkippableEvent();

protected:
    void OnDestroy() override;
};

}  // namespace Tarnwick::Spades
