#pragma once

#include <cstdint>

namespace Runtime {

// The one random generator of the game. The algorithm is fixed (xoshiro256** seeded through
// SplitMix64) so that a seed means the same deal on every machine and in every version: never swap it
// for a standard-library engine, whose distributions differ between implementations.
class Random {
public:
    struct State {
        std::uint64_t s[4];
    };

    explicit Random(std::uint64_t seed);
    Random();  // seeded from the operating system

    void Seed(std::uint64_t seed);
    State GetState() const { return _state; }
    void SetState(const State& state) { _state = state; }

    std::uint64_t NextUInt64();
    std::uint32_t NextUInt32() { return static_cast<std::uint32_t>(NextUInt64() >> 32); }

    // Uniform integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
    // Uniform in [0, bound); bound 0 gives 0. Unbiased (rejection on the short tail).
    std::uint64_t Below(std::uint64_t bound);

    // Uniform double in [0, 1) with 53 random bits.
    double NextDouble();
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    // The engine's shared generator (main thread only), used where the game asks for "the" random
    // generator, for example shuffles that have no generator of their own.
    static Random& Shared();

private:
    State _state{};
};

}  // namespace Runtime
