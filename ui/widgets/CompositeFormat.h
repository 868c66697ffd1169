#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tarnwick::Spades {

// The numbered-placeholder patterns the widgets' editor settings are written in: "{0}" inserts an
// argument as it is, "{1:D2}" an integer padded with zeros to at least two digits, and "{{" / "}}" are
// literal braces. Kept this small on purpose: the timer and bar patterns need nothing more.
class CompositeFormat {
public:
    using Argument = std::variant<std::int64_t, std::string>;

    // Throws std::invalid_argument naming the pattern when a placeholder is malformed, refers past
    // the arguments, or asks for digits of a text argument.
    static std::string Format(std::string_view pattern, const std::vector<Argument>& arguments);
};

}  // namespace Tarnwick::Spades
