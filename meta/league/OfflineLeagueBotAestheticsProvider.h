#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "meta/league/IOfflineLeagueBotAestheticsProvider.h"
#include "rules/data/IGameData.h"
#include "rules/data/OfflineLeagueBotAestheticsDefinition.h"
#include "runtime/util/Random.h"

namespace Tarnwick {

// Looks for new league bots. The hand-made profiles come first, each once per installation, in an
// order shuffled once per device; after them names are made from name lists, numbers and letter runs
// along the keyboard, and avatars drawn from the league's avatar group.
class OfflineLeagueBotAestheticsProvider final : public IOfflineLeagueBotAestheticsProvider {
public:
    static constexpr std::string_view SeedValueKey = "OfflineLeagueBotAestheticsProvider.seed";
    static constexpr std::string_view BotsGeneratedKey = "OfflineLeagueBotAestheticsProvider.generatedCnt";
    static constexpr std::string_view FirstNamesGroup = "botFirstNames";
    static constexpr std::string_view LastNamesGroup = "botLastNames";
    static constexpr std::string_view RandomWordsGroup = "playerNameSuggestions";
    static constexpr std::string_view KeyboardRow = "qwertyuiopasdfghjklzxcvbnm";

    // Throws std::invalid_argument for a missing game data.
    explicit OfflineLeagueBotAestheticsProvider(std::shared_ptr<IGameData> gameData);

    void SetupAestheticsForBot(IOfflineLeagueStorage::StoredOfflineLeagueParticipant& participant,
                               const OfflineLeagueData& leagueData) override;

    // The hand-made profiles in this device's order.
    const std::vector<OfflineLeagueBotAestheticsDefinition>& PreConfiguredProfiles();
    std::string GenerateName();
    std::string GenerateNumber();
    std::string GenerateRandomString(std::int32_t length);
    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }

    // The entry a real u in [0, 1) picks: u times the sum of the weights, less each weight in turn, is
    // first at or below 0 there; the last entry when it never is.
    static std::size_t WeightedIndex(std::span<const float> weights, double u);
    // Lower-cased when u is below 0.2.
    static std::string LowerCasedBelow(std::string name, double u);
    // One step of the letter walk: -1, 0 or +1 along the row, around its ends.
    static std::int32_t WalkStep(std::int32_t position, std::int32_t move);

private:
    std::string RandomGroupEntry(std::string_view groupName);

    std::shared_ptr<IGameData> _gameData;
    Runtime::Random _random;
    std::optional<std::vector<OfflineLeagueBotAestheticsDefinition>> _preConfiguredProfiles;
};

}  // namespace Tarnwick
