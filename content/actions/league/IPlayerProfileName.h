#pragma once

#include <optional>
#include <string>

namespace Tarnwick::Actions {

// The player's one name, wherever it is read (the leagues button and the onboarding before they start
// the league, the leaderboard's own row, the profile, the username popup): the name the back end has
// confirmed when there is one, else the name kept on the device; none before the player has chosen
// one. The launch registers the source behind it, with its writing side (IPlayerNameWriter).
class IPlayerProfileName {
public:
    virtual ~IPlayerProfileName() = default;

    virtual std::optional<std::string> PlayerName() const = 0;
};

// A player who has no name: no league is started for it.
class NoPlayerProfileName final : public IPlayerProfileName {
public:
    std::optional<std::string> PlayerName() const override { return std::nullopt; }
};

}  // namespace Tarnwick::Actions
