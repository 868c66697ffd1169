/*
 * Produces repeatable random numbers from a 256-bit state. Seeding expands one 64-bit number into
 * the four state words, and every draw goes through NextUInt64, which advances the state. Below
 * turns draws into unbiased integers and may use more than one, so the number of draws, and not
 * just their order, is part of what a seed reproduces.
 */
#include "runtime/util/Random.h"

#include <random>

namespace Runtime {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be from 1 to 63, since a shift by 64 is undefined.
constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t OsSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}
}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }
Random::Random() { Seed(OsSeed()); }

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // SplitMix64 advances x, so each word differs. That rules out the all-zero state, from which
    // the generator would only ever give 0.
    for (auto& word : _state.s) word = SplitMix64(x);
}

std::uint64_t Random::NextUInt64() {
    auto& s = _state.s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: exact uniformity with one multiplication in the common case.
    unsigned __int128 m = static_cast<unsigned __int128>(NextUInt64()) * bound;
    auto low = static_cast<std::uint64_t>(m);
    if (low < bound) {
        // This is 2^64 mod bound, computed in 64 bits by wraparound. For bound 3 it is 1, so only
        // low == 0 is drawn again. It is always less than bound, so the outer test can skip the
        // division.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(NextUInt64()) * bound;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span can exceed 32 bits' signed range: from -2000000000 to
    // 2000000000 it is 4000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

std::int64_t Random::Range64(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unsigned arithmetic wraps, so even a span wider than the signed range comes out right, and
    // so does the addition below.
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + Below(span));
}

// The shift leaves 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
// never rounds up to 1.
double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 bits over [0, 1] inclusive, so both ends can come up.
    const float unit = static_cast<float>(NextUInt64() >> 40) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace Runtime
