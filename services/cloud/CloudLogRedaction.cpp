#include "services/cloud/CloudLogRedaction.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace OrrenvaleSDK::APIClient {

namespace {

constexpr std::array<std::string_view, 5> SecretMembers{"token", "authorization", "advertisingId", "vendorId",
                                                        "installationId"};

bool EqualsIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
    return at + word.size() <= text.size() && text.substr(at, word.size()) == word;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// When a secret member's value starts at `at` (just after its name's closing quote), the range of the
// value's characters between its quotes; the quote is `"` in plain JSON and `\"` in JSON that sits
// escaped inside a string.
bool FindSecretValue(std::string_view text, std::size_t at, std::string_view quote, std::size_t& begin,
                     std::size_t& end) {
    at = SkipSpaces(text, at);
    if (at >= text.size() || text[at] != ':') return false;
    at = SkipSpaces(text, at + 1);
    if (!StartsWith(text, at, quote)) return false;
    begin = at + quote.size();
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (StartsWith(text, i, quote)) {
            end = i;
            return true;
        }
        if (quote.size() == 1 && text[i] == '\\') ++i;
    }
    // An unterminated value (a truncated line): hide the rest.
    end = text.size();
    return true;
}

}  // namespace

std::string CloudLogRedaction::Redact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '"' || StartsWith(text, i, "\\\"")) {
            const std::string_view quote = text[i] == '"' ? std::string_view("\"") : std::string_view("\\\"");
            const std::size_t nameAt = i + quote.size();
            for (std::string_view member : SecretMembers) {
                if (!EqualsIgnoringCase(text, nameAt, member) || !StartsWith(text, nameAt + member.size(), quote))
                    continue;
                std::size_t begin = 0;
                std::size_t end = 0;
                if (!FindSecretValue(text, nameAt + member.size() + quote.size(), quote, begin, end)) continue;
                out.append(text.substr(i, begin - i));
                out.append(Mask);
                i = end;
                replaced = true;
                break;
            }
        } else if (EqualsIgnoringCase(text, i, "Bearer ")) {
            std::size_t begin = SkipSpaces(text, i + 7);
            std::size_t end = begin;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
                   text[end] != '\\' && text[end] != '\'' && text[end] != ',')
                ++end;
            if (end > begin) {
                out.append(text.substr(i, begin - i));
                out.append(Mask);
                i = end;
                replaced = true;
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

}  // namespace OrrenvaleSDK::APIClient
