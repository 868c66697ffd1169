#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Runtime {
class Random;
}

// Pronounceable random names of 4 to 12 letters, mostly alternating consonants and vowels, with a capital
// first piece. The picks come in a fixed order from one generator, so one seed gives one name. Main
// thread only: the text buffer is shared.
class PlayerNameGenerator {
public:
    static constexpr std::array<std::string_view, 19> contestants{"b", "c", "d", "f", "g", "h", "j", "k", "l", "m",
                                                                  "n", "p", "q", "r", "s", "s", "t", "t", "w"};
    static constexpr std::array<std::string_view, 4> rareContestants{"q", "x", "z", "v"};
    static constexpr std::array<std::string_view, 13> contestantPairs{"tt", "mm", "th", "ck", "ll", "wn", "mb",
                                                                      "rm", "ft", "st", "ch", "yn", "cr"};
    static constexpr std::array<std::string_view, 4> vowels{"a", "e", "i", "o"};
    static constexpr std::array<std::string_view, 2> rareVowels{"u", "y"};

    // -1 always gives the same name (the generator is seeded with -1); any other value a name from a
    // generator seeded from the clock.
    static std::string Generate(int deterministicNameSeed);
    // A name from the given generator's next draws.
    static std::string Generate(Runtime::Random& random);

private:
    // The shared text buffer a name is built in.
    static std::string& SharedBuffer();
};
