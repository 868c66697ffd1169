#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Runtime {
class AudioClip;
}

namespace Tarnwick::Spades {

// One sound of the catalogue. A missing clip (null) plays as silence: the failure to load it was logged
// when the catalogue was read.
struct AudioClipSO {
    AudioClipSO() = default;
    // Implicit, so that a clip can stand wherever its catalogue entry is expected.
    AudioClipSO(std::shared_ptr<const Runtime::AudioClip> clip) : audioClip(std::move(clip)) {}  // NOLINT

    std::shared_ptr<const Runtime::AudioClip> audioClip;
};

// Several takes of one sound, of which one is played at random.
struct AudioListSO {
    std::vector<std::shared_ptr<const Runtime::AudioClip>> clipsList;
};

}  // namespace Tarnwick::Spades
