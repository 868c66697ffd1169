#pragma once

#include <string>

namespace Tarnwick {

// The remote texts the cosmetics read: the default choices and the avatars unlocked from the start.
// Read afresh at every question; the controllers cache what they build from them.
class ICosmeticsRemoteValues {
public:
    virtual ~ICosmeticsRemoteValues() = default;

    virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
};

}  // namespace Tarnwick
