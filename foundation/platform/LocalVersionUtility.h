#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::Spades::Utility {

// The version text saved on this device, kept in the key-value store under "localSavedVersion".
class LocalVersionUtility {
public:
    static constexpr std::string_view LocalVersionPrefsKey = "localSavedVersion";

    // None when nothing is stored.
    static std::optional<std::string> CurrentVersion();
    // None deletes the stored text.
    static void SetCurrentVersion(std::optional<std::string> version);
};

}  // namespace Tarnwick::Spades::Utility
