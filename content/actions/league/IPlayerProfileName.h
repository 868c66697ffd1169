#pragma once

#include <optional>
#include <string>

namespace Tarnwick::Actions {

// The player's name as the cloud client's player profile holds it: none before the player has chosen
// one. The first-league onboarding starts the league under that name. The launch registers an adapter
// over the cloud player data under this interface.
class IPlayerProfileName {
public:
    virtual ~IPlayerProfileName() = default;

    virtual std::optional<std::string> PlayerName() const = 0;
};

// The profile of a game without the cloud: the player has no name, so no league is started for it.
class NoPlayerProfileName final : public IPlayerProfileName {
public:
    std::optional<std::string> PlayerName() const override { return std::nullopt; }
};

}  // namespace Tarnwick::Actions
