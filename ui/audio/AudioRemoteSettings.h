#pragma once

#include <functional>
#include <string>

namespace Tarnwick::Spades {

// The remote switches of the sound settings, each off unless the remote configuration says otherwise.
// They are read whenever the component that needs one starts or is used, never cached, so a new remote
// configuration takes effect at the next scene's music player or the next look at a settings toggle.
class AudioRemoteSettings {
public:
    static constexpr const char* MusicActive = "settingsPopup.music.active";
    static constexpr const char* MusicDefaultValue = "settingsPopup.music.defaultValue";
    static constexpr const char* SfxActive = "settingsPopup.sfx.active";
    static constexpr const char* SfxDefaultValue = "settingsPopup.sfx.defaultValue";

    // Answers a switch by name, given its default.
    using Reader = std::function<bool(const std::string& name, bool defaultValue)>;

    // From the registered remote configuration service once it can answer; without one (or before it is
    // ready) the default, with a logged error naming the variable.
    static bool Read(const std::string& name);

    // Tests answer the switches themselves; null goes back to the remote configuration service.
    static void SetReader(Reader reader);

private:
    static Reader& CurrentReader();
};

}  // namespace Tarnwick::Spades
