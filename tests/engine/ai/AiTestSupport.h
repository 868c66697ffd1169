#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "foundation/support/RecordingDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/ConditionData.h"
#include "rules/data/IGameData.h"
#include "runtime/util/Random.h"

namespace AiTests {

using RecordingDebug = TestSupport::ExceptionsAsErrorsDebug;

// Answers condition rows by their name and named conditions by name (both pass unless told otherwise),
// combining lists the way the real system does, and remembers what it was asked.
class ScriptedConditionSystem : public Tarnwick::IConditionSystem {
public:
    bool Evaluate(std::string_view conditionName, const Tarnwick::Context&) override {
        askedNames.emplace_back(conditionName);
        const auto it = results.find(std::string(conditionName));
        return it == results.end() || it->second;
    }
    bool Evaluate(std::span<const std::string> names, const Tarnwick::Context& context, bool passOnAny) override {
        anyFlags.push_back(passOnAny);
        bool result = true;
        for (const std::string& name : names) {
            result = Evaluate(name, context);
            if (result == passOnAny) break;
        }
        return result;
    }
    bool Evaluate(const Tarnwick::ConditionData& row, const Tarnwick::Context& context) override {
        return Evaluate(row.name, context);
    }
    bool Evaluate(std::span<const Tarnwick::ConditionData> rows, const Tarnwick::Context& context, bool passOnAny) override {
        anyFlags.push_back(passOnAny);
        bool result = true;
        for (const Tarnwick::ConditionData& row : rows) {
            result = Evaluate(row, context);
            if (result == passOnAny) break;
        }
        return result;
    }

    std::map<std::string, bool> results;
    std::vector<std::string> askedNames;
    std::vector<bool> anyFlags;
};

// Game data that holds exactly the rows a test files.
class FakeGameData : public Tarnwick::IGameData {
public:
    template <class Row>
    void File(std::string name, Row row) {
        row.name = name;
        rows[{std::type_index(typeid(Row)), name}] = std::make_shared<const Row>(std::move(row));
    }

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    bool HaveDataWithName(std::string_view, std::span<const std::type_index>) override { return false; }

    int misses = 0;

protected:
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        auto row = FindDataOfType(type, name);
        if (!row) ++misses;
        return row;
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override {
        const auto it = rows.find({type, std::string(name)});
        return it == rows.end() ? nullptr : it->second;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override { return {}; }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Tarnwick::DataDefinition>> rows;
};

// A seat that only has to tell its team.
class TeamPlayer : public Tarnwick::Spades::ISpadesPlayer {
public:
    explicit TeamPlayer(std::int32_t team) : _team(team) {}
    std::int32_t seat() const override { return _team; }
    std::int32_t team() const override { return _team; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Tarnwick::Spades::Card>&, std::int32_t minimum, std::int32_t,
                                    Tarnwick::ContextPtr) override {
        co_return minimum;
    }
    Runtime::Task<Tarnwick::Spades::Card> PlayCard(const std::vector<Tarnwick::Spades::Card>& hand,
                                                   const std::vector<Tarnwick::Spades::Card>&, std::int32_t,
                                                   std::int32_t, Tarnwick::ContextPtr) override {
        co_return hand.front();
    }
    Runtime::Task<bool> PromptBlindRound() override { co_return false; }

private:
    std::int32_t _team;
};

constexpr std::uint64_t InverseOfOdd(std::uint64_t a) {
    std::uint64_t x = a;  // right to 3 bits; each step doubles them
    for (int i = 0; i < 6; ++i) x *= 2 - a * x;
    return x;
}

// A generator whose next NextDouble() is `r` (to its 53 bits), so that a test can put a draw exactly
// where it wants: the generator's first output is rotl(s1 * 5, 7) * 9, which is solved for s1.
inline Runtime::Random RandomWithNextDouble(double r) {
    const std::uint64_t output = static_cast<std::uint64_t>(r * 0x1p53) << 11;
    const std::uint64_t rotated = output * InverseOfOdd(9);
    const std::uint64_t product = (rotated >> 7) | (rotated << 57);
    Runtime::Random random(1u);
    Runtime::Random::State state = random.GetState();
    state.s[1] = product * InverseOfOdd(5);
    random.SetState(state);
    return random;
}

// The largest double below 1, the top of every draw.
constexpr double TopDraw = 1.0 - 0x1p-53;

}  // namespace AiTests
