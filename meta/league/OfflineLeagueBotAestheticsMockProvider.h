#pragma once

#include <cstdint>
#include <memory>

#include "meta/league/IOfflineLeagueBotAestheticsProvider.h"
#include "rules/data/IGameData.h"
#include "runtime/util/Random.h"

namespace Tarnwick {

// A stand-in look for league bots while their real names and avatars are not authored: "to do A",
// "to do B", ... and any generic display row (or a member of the league's avatar group). Start-up does
// not register it.
class OfflineLeagueBotAestheticsMockProvider final : public IOfflineLeagueBotAestheticsProvider {
public:
    // The code of the first bot's letter.
    static constexpr std::int32_t FirstLetter = 65;

    // Throws std::invalid_argument for a missing game data.
    explicit OfflineLeagueBotAestheticsMockProvider(std::shared_ptr<IGameData> gameData);

    void SetupAestheticsForBot(IOfflineLeagueStorage::StoredOfflineLeagueParticipant& participant,
                               const OfflineLeagueData& leagueData) override;
    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }

private:
    std::shared_ptr<IGameData> _gameData;
    Runtime::Random _random;
    std::int32_t _tempCounter = FirstLetter;
};

}  // namespace Tarnwick
