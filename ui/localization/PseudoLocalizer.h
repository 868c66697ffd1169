#pragma once

#include <string>
#include <string_view>

namespace Tarnwick::Spades {

// The text of a pseudo-locale: every Latin letter swapped for an accented look-alike, about a third
// longer (translations run longer than English, and a label that clips shows it here first) and
// bracketed, so that "[Çłöšé~~]" is a text from the tables and a plain "Close" on screen is one that
// bypassed them. Argument places ("{0}", "{1:n}") and line breaks are kept as they are.
class PseudoLocalizer {
public:
    static std::string Transform(std::string_view text);
};

}  // namespace Tarnwick::Spades
