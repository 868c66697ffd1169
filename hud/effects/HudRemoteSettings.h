#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Tarnwick::Spades {

// The remote switches the HUD's effects and widgets read (a highlight style, a tap that opens a panel, a
// setting's default). They are read when the component that needs one wakes or acts, never cached here,
// so a new remote configuration takes effect at the next use.
class HudRemoteSettings {
public:
    // The raw text of a variable, or none when the configuration does not hold it.
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;

    // From the registered remote configuration service once it can answer; without one (or before it is
    // ready) the default, with a logged warning naming the variable.
    static bool ReadBool(const std::string& name, bool defaultValue);
    static std::string ReadString(const std::string& name, const std::string& defaultValue);

    // Tests answer the variables themselves (a variable the reader does not hold takes its default);
    // null goes back to the remote configuration service.
    static void SetReader(Reader reader);

private:
    static Reader& CurrentReader();
};

}  // namespace Tarnwick::Spades
