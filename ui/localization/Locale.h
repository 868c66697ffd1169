#pragma once

#include <string>

namespace Tarnwick::Spades {

// A language the game can show its texts in, named by its code ("en", "fr"). A pseudo-locale has no
// table of its own: it shows the texts of its source locale transformed (accented, lengthened and
// bracketed), so that a text that reaches the screen without passing through the tables stands out.
struct Locale {
    std::string Code;
    std::string Name;
    // Non-empty for a pseudo-locale: the locale whose texts it transforms.
    std::string PseudoSourceCode;

    bool IsPseudo() const { return !PseudoSourceCode.empty(); }
    // The locale whose tables and number conventions serve this one.
    const std::string& TableCode() const { return IsPseudo() ? PseudoSourceCode : Code; }

    static Locale Pseudo(const std::string& sourceCode) {
        return Locale{sourceCode + "-XA", "Pseudo (" + sourceCode + ")", sourceCode};
    }

    bool operator==(const Locale&) const = default;
};

}  // namespace Tarnwick::Spades
