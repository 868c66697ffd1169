#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace JsonTestTexts {

struct CorruptText {
    std::string what;
    std::string text;
};

// Texts that no loader may take, made from a valid stored document of the loader's own in which one
// integer member's value is written as $INT: numbers beyond the range of a double (the library's
// parser raises an out-of-range error, not a parse error, for them), the document cut short, a wrong
// type, and nesting deep enough to overflow the stack of any recursive reader.
inline std::vector<CorruptText> CorruptVariantsOf(std::string_view document) {
    const auto with = [&](std::string_view value) {
        std::string text(document);
        const std::size_t at = text.find("$INT");
        text.replace(at, 4, value);
        return text;
    };
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    const std::string whole = with("1");
    return {
        {"a number beyond a double", with("1e400")},
        {"a negative number beyond a double in an integer member", with("-1e400")},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"text in an integer member", with("\"many\"")},
        {"a fraction in an integer member", with("2.5")},
        {"nested 70,000 levels", deep},
        {"nested 70,000 levels in a member", with(deep)},
    };
}

}  // namespace JsonTestTexts
