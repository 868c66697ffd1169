#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Value.h"

namespace Tarnwick::Spades {

// Format arguments of a text: "{0}", "{1}", ... in the text are replaced by their text forms.
using LocParameters = std::vector<Value>;

// Fills the places of a text with its arguments: "{0}" takes argument 0 as its text form, "{0:n}" takes it
// as a number written by the conventions of `numberLocaleCode` (an argument that is no number is written
// as its text form). A place without an argument, and every other brace, is left as it stands, so a text
// whose arguments are missing still shows where they belong.
class LocalizationFormat {
public:
    static std::string Format(std::string_view text, const LocParameters& parameters,
                              std::string_view numberLocaleCode = "en");
};

}  // namespace Tarnwick::Spades
