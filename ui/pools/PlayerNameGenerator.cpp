/*
 * Builds a name piece by piece in a text buffer kept in process state. The seed overload makes a
 * generator and passes it to the other overload, which draws the length first and then the pieces.
 * Each draw moves the generator on, so adding, dropping or reordering one changes the name a given
 * seed yields.
 */
#include "ui/pools/PlayerNameGenerator.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/util/Random.h"

namespace {

// A uniform integer in min..max, both included.
int Between(Runtime::Random& random, int min, int max) { return random.Range(min, max + 1); }

template <std::size_t N>
std::string_view Pick(Runtime::Random& random, const std::array<std::string_view, N>& list) {
    return list[static_cast<std::size_t>(Between(random, 0, static_cast<int>(N) - 1))];
}

struct NameBufferState {
    static constexpr std::string_view Name = "PlayerNameGenerator";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    std::string sb;
};

}  // namespace

std::string& PlayerNameGenerator::SharedBuffer() { return Tarnwick::ProcessState::Of<NameBufferState>().sb; }

std::string PlayerNameGenerator::Generate(int deterministicNameSeed) {
    const std::uint64_t seed =
        deterministicNameSeed == -1
            ? static_cast<std::uint64_t>(std::int64_t{-1})
            : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Runtime::Random random(seed);
    return Generate(random);
}

std::string PlayerNameGenerator::Generate(Runtime::Random& random) {
    std::string& sb = SharedBuffer();
    sb.clear();
    const auto length = static_cast<std::size_t>(Between(random, 4, 12));
    bool vowelNext = Between(random, 0, 1) == 0;
    while (sb.size() < length) {
        // Drawn whichever kind comes next; 0, so 1 time in 20, picks from the rare list.
        const int r = Between(random, 0, 19);
        std::string_view piece;
        if (vowelNext) {
            piece = r == 0 ? Pick(random, rareVowels) : Pick(random, vowels);
            vowelNext = Between(random, 0, 5) == 5;
        } else {
            // A pair only where two letters still fit, and no draw for it otherwise.
            const bool pair = sb.size() + 1 < length && Between(random, 0, 14) == 14;
            piece = r == 0  ? Pick(random, rareContestants)
                    : pair ? Pick(random, contestantPairs)
                           : Pick(random, contestants);
            // A won pair draw forces a vowel next; otherwise one follows for 1 to 9 out of 0 to 9,
            // 9 times in 10.
            vowelNext = pair || Between(random, 0, 9) > 0;
        }
        std::string text(piece);
        // The buffer is empty just for the first piece, so an opening pair is capitalised whole:
        // "th" becomes "TH".
        if (sb.empty())
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        sb += text;
    }
    // The caller gets a copy, which the next call's clear cannot touch.
    return sb;
}
