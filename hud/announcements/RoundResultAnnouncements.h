#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// The round-result announcements (plain, excellent, incredible): each sounds its own chime when its
// sequence says so. Without the audio system (tools, tests) nothing sounds; a chime its catalogue lacks is logged.
class ExcellentRound : public Runtime::Component {
public:
    void PlayAudio();
};

class IncredibleRound : public Runtime::Component {
public:
    void PlayAudio();
};

class RoundComplete : public Runtime::Component {
public:
    void PlayAudio();
};

}  // namespace Tarnwick::Spades
