/*
 * Gives each new bot a name and an avatar, first from the shuffled profiles and, once those are
 * used up, from random draws. Two values in the shared key-value store carry this across launches:
 * the count of bots handled so far, which is the index into the profiles, and the seed that fixes
 * their order. Generated names and avatars use a separate generator, so reseeding it leaves the
 * profile order alone.
 */
#include "meta/league/OfflineLeagueBotAestheticsProvider.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <utility>

#include "rules/data/GroupedContentData.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick {

OfflineLeagueBotAestheticsProvider::OfflineLeagueBotAestheticsProvider(std::shared_ptr<IGameData> gameData)
    : _gameData(std::move(gameData)),
      _random(static_cast<std::uint64_t>(Runtime::WallClock::Current()->UtcNow().Ticks())) {
    if (!_gameData) throw std::invalid_argument("OfflineLeagueBotAestheticsProvider needs the game data");
}

void OfflineLeagueBotAestheticsProvider::SetupAestheticsForBot(
    IOfflineLeagueStorage::StoredOfflineLeagueParticipant& participant, const OfflineLeagueData& leagueData) {
    auto& store = Runtime::KeyValueStore::Shared();
    // The count moves on for generated bots too, so once it has passed the last profile it stays
    // past it. A negative stored count also leads to a generated look.
    const std::int32_t index = store.GetInt(BotsGeneratedKey, 0);
    store.SetInt(BotsGeneratedKey, index + 1);
    const auto& profiles = PreConfiguredProfiles();
    if (index >= 0 && static_cast<std::size_t>(index) < profiles.size()) {
        participant.name = profiles[static_cast<std::size_t>(index)].botName;
        participant.displayDataName = profiles[static_cast<std::size_t>(index)].avatar;
        return;
    }
    participant.name = GenerateName();
    participant.displayDataName = RandomGroupEntry(leagueData.displayDataGroup);
}

const std::vector<OfflineLeagueBotAestheticsDefinition>& OfflineLeagueBotAestheticsProvider::PreConfiguredProfiles() {
    if (_preConfiguredProfiles) return *_preConfiguredProfiles;
    auto& store = Runtime::KeyValueStore::Shared();
    std::int32_t seed = store.GetInt(SeedValueKey, 0);
    // Zero stands for a seed not yet stored, so the fresh draw starts at 1 and can't be mistaken
    // for it at the next launch.
    if (seed == 0) {
        Runtime::Random fresh;
        seed = fresh.Range(1, std::numeric_limits<std::int32_t>::max());
        store.SetInt(SeedValueKey, seed);
    }
    Runtime::Random order(static_cast<std::uint64_t>(seed));
    std::vector<std::pair<std::int32_t, OfflineLeagueBotAestheticsDefinition>> drawn;
    // Shuffles by giving each row a random key and sorting on it. The stable sort keeps rows with
    // equal keys in game data order, so the same seed and the same row sequence give the same
    // result. A row inserted in the middle would hand later rows different keys and change the
    // order.
    for (const auto& row : _gameData->GetAllOfType<OfflineLeagueBotAestheticsDefinition>())
        drawn.emplace_back(order.Range(0, std::numeric_limits<std::int32_t>::max()), *row);
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    _preConfiguredProfiles.emplace();
    for (auto& [key, row] : drawn) _preConfiguredProfiles->push_back(std::move(row));
    return *_preConfiguredProfiles;
}

std::string OfflineLeagueBotAestheticsProvider::RandomGroupEntry(std::string_view groupName) {
    const auto group = _gameData->GetData<GroupedContentData>(groupName);
    // A missing or empty group yields an empty string, so that part simply drops out of a
    // generated name.
    if (!group || group->members.empty()) return {};
    return group->members[static_cast<std::size_t>(_random.Range(0, static_cast<std::int32_t>(group->members.size())))]
        .content;
}

std::size_t OfflineLeagueBotAestheticsProvider::WeightedIndex(std::span<const float> weights, double u) {
    double sum = 0.0;
    for (float weight : weights) sum += weight;
    // With weights 50, 30, 20 and u = 0.6 the remainder goes 60, 10, -20, which picks index 1. The
    // return after the loop catches a remainder that rounding leaves just above 0.
    double remainder = u * sum;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        remainder -= weights[i];
        if (remainder <= 0.0) return i;
    }
    return weights.empty() ? 0 : weights.size() - 1;
}

std::string OfflineLeagueBotAestheticsProvider::LowerCasedBelow(std::string name, double u) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    if (u < 0.2)
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::int32_t OfflineLeagueBotAestheticsProvider::WalkStep(std::int32_t position, std::int32_t move) {
    const auto size = static_cast<std::int32_t>(KeyboardRow.size());
    // The remainder in C++ keeps the sign of its left side, hence the added size: from 0 a move of
    // -1 gives -1, then 25, the last letter.
    return ((position + move) % size + size) % size;
}

std::string OfflineLeagueBotAestheticsProvider::GenerateName() {
    // The weights are shares of their sum, 95, not percentages. Indexes 0 to 3 build on a first
    // name, 4 and 5 on a word, and 6 is a letter run of 4 to 14 characters.
    static constexpr std::array<float, 7> weights{75, 7, 5, 2, 3, 2, 1};
    // Each part is drawn in its own statement: the draws must come in the same order on every build.
    const std::size_t generator = WeightedIndex(weights, _random.NextDouble());
    std::string name;
    if (generator <= 3) {
        name = RandomGroupEntry(FirstNamesGroup);
        if (generator == 2 || generator == 3) name += RandomGroupEntry(LastNamesGroup);
        if (generator == 1 || generator == 3) name += GenerateNumber();
    } else if (generator <= 5) {
        name = RandomGroupEntry(RandomWordsGroup);
        if (generator == 5) name += GenerateNumber();
    } else {
        name = GenerateRandomString(_random.Range(4, 15));
    }
    return LowerCasedBelow(std::move(name), _random.NextDouble());
}

std::string OfflineLeagueBotAestheticsProvider::GenerateNumber() {
    static constexpr std::array<float, 3> weights{50, 30, 20};
    switch (WeightedIndex(weights, _random.NextDouble())) {
        case 0:
            // Range leaves out its upper bound, so this gives 1950 to 1999.
            return std::to_string(_random.Range(1950, 2000));
        case 1:
            return std::to_string(_random.Range(0, 9));
        default:
            return std::to_string(_random.Range(10, 10000));
    }
}

std::string OfflineLeagueBotAestheticsProvider::GenerateRandomString(std::int32_t length) {
    const auto size = static_cast<std::int32_t>(KeyboardRow.size());
    std::int32_t position = _random.Range(0, size);
    std::string text;
    while (static_cast<std::int32_t>(text.size()) < length) {
        // Half of the letters come from a step to a neighbour or a repeat, the rest from a jump
        // anywhere on the row. The position moves before each letter is written, so the starting
        // one may not appear. A length of 0 or less gives an empty string.
        if (_random.NextDouble() < 0.5)
            position = WalkStep(position, _random.Range(-1, 2));
        else
            position = _random.Range(0, size);
        text += KeyboardRow[static_cast<std::size_t>(position)];
    }
    return text;
}

}  // namespace Tarnwick
