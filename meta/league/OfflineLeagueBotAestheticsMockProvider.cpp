/*
 * Dresses each new bot in place with a name built from a running character counter and a display
 * row picked at random. The counter lives in the provider and is not stored, so names start over
 * with each new instance. The league's avatar group, when it names one, limits the choice of rows.
 */
#include "meta/league/OfflineLeagueBotAestheticsMockProvider.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "rules/data/GroupedContentData.h"
#include "rules/display/EngineDisplayData.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick {

OfflineLeagueBotAestheticsMockProvider::OfflineLeagueBotAestheticsMockProvider(std::shared_ptr<IGameData> gameData)
    : _gameData(std::move(gameData)),
      _random(static_cast<std::uint64_t>(Runtime::WallClock::Current()->UtcNow().Ticks())) {
    if (!_gameData) throw std::invalid_argument("OfflineLeagueBotAestheticsMockProvider needs the game data");
}

void OfflineLeagueBotAestheticsMockProvider::SetupAestheticsForBot(
    IOfflineLeagueStorage::StoredOfflineLeagueParticipant& participant, const OfflineLeagueData& leagueData) {
    // The counter is a character code: past the letters it goes on through the codes that follow.
    participant.name = "to do " + std::string(1, static_cast<char>(_tempCounter));
    ++_tempCounter;

    // Without a group the search starts at a random row and wraps round, so each row is looked at
    // once at most: with 5 rows and a start of 3 it visits 3, 4, 0, 1, 2. If no row is generic,
    // displayDataName keeps the value it came with.
    if (leagueData.displayDataGroup.empty()) {
        const auto rows = _gameData->GetAllOfType<EngineDisplayData>();
        if (rows.empty()) return;
        const auto count = static_cast<std::int32_t>(rows.size());
        const std::int32_t start = _random.Range(0, count);
        for (std::int32_t step = 0; step < count; ++step) {
            const auto& row = rows[static_cast<std::size_t>((start + step) % count)];
            if (row && row->scriptableObject.Is<GenericDisplayData>()) {
                participant.displayDataName = row->name;
                return;
            }
        }
        return;
    }
    const auto group = _gameData->GetData<GroupedContentData>(leagueData.displayDataGroup);
    if (!group || group->members.empty()) return;
    const auto index = _random.Range(0, static_cast<std::int32_t>(group->members.size()));
    participant.displayDataName = group->members[static_cast<std::size_t>(index)].content;
}

}  // namespace Tarnwick
