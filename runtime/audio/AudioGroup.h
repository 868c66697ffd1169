#pragma once

#include <string_view>

namespace Runtime {

// The mixer's groups. Music and SFX both play through Master.
enum class AudioGroup { Master, Music, SFX };

constexpr std::string_view AudioGroupName(AudioGroup group) {
    switch (group) {
        case AudioGroup::Master: return "Master";
        case AudioGroup::Music: return "Music";
        case AudioGroup::SFX: return "SFX";
    }
    return "?";
}

}  // namespace Runtime
