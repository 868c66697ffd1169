#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dailydeal/DailyDealGameData.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::DailyDealPopupSupport {

// "{tricks} / {target}".
std::string ScoreLine(std::int32_t tricks, std::int32_t target);

// The tricks the player's team has taken in the running game, as the table shows them.
std::int32_t PlayerTeamTricks();

// An error of the daily deal's popups, through the game's logger (the platform log without one).
void LogError(const std::string& text);

// The fixed texts of a popup by their keys, written in the selected language on Apply.
class LocalizedTexts {
public:
    void Add(Runtime::Text& text, std::string key);
    void Apply() const;

private:
    std::vector<std::pair<Runtime::Ref<Runtime::Text>, std::string>> _texts;
};

// Calls `apply` at every language change until it is reset: a popup holds one while it is enabled.
Runtime::Subscription FollowLanguage(std::function<void()> apply);

}  // namespace Tarnwick::DailyDealPopupSupport
