#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "rules/objectives/ActionLibrary.h"

namespace Tarnwick::Actions {

// After a game: keeps the win streak for a replayed round, resets it when a league closed (when the
// league says so), and otherwise advances it on a round the player scored in and resets it on one the
// player did not. What the context lacks is logged and leaves the streak as it is.
class OfflineLeagueHandleWinStreak final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view LogCategory = "OfflineLeague";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
