#include "services/cloud/CloudLogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <mutex>
#include <utility>

#include "foundation/core/ProcessState.h"
#include "runtime/json/JsonAdapter.h"

namespace OrrenvaleSDK::APIClient {

namespace {

constexpr std::array<std::string_view, 5> SecretMembers{"token", "authorization", "advertisingId", "vendorId",
                                                        "installationId"};
// Longer than any secret member's name written out with escapes; a longer name is none of them.
constexpr std::size_t MaxEncodedNameLength = 128;
// A process remembers its one token; the bound only keeps a misuse from growing without end.
constexpr std::size_t MaxRememberedSecrets = 16;

// Read from the cloud's worker threads as well as the main one.
struct RememberedSecrets {
    static constexpr std::string_view Name = "CloudLogRedaction";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    std::mutex mutex;
    std::vector<std::string> values;
    void Reset() {
        std::lock_guard lock(mutex);
        values.clear();
    }
};

RememberedSecrets& Remembered() { return Tarnwick::ProcessState::Of<RememberedSecrets>(); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsSecretMember(std::string_view name) {
    return std::any_of(SecretMembers.begin(), SecretMembers.end(),
                       [&](std::string_view member) { return EqualsIgnoringCase(name, member); });
}

bool EqualsIgnoringCaseAt(std::string_view text, std::size_t at, std::string_view word) {
    return at + word.size() <= text.size() && EqualsIgnoringCase(text.substr(at, word.size()), word);
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
    return at + word.size() <= text.size() && text.substr(at, word.size()) == word;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One level of JSON string escapes undone. Only ASCII matters for the names compared here: any other
// character becomes a byte that matches none of them.
std::string DecodeEscapes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out.push_back(raw[i]);
            continue;
        }
        const char next = raw[++i];
        if (next == 'u' && i + 4 < raw.size()) {
            int code = 0;
            bool hex = true;
            for (std::size_t k = 1; k <= 4; ++k) {
                const int digit = HexValue(raw[i + k]);
                if (digit < 0) hex = false;
                code = code * 16 + std::max(digit, 0);
            }
            if (hex) {
                out.push_back(code < 0x80 ? static_cast<char>(code) : '\x01');
                i += 4;
                continue;
            }
        }
        out.push_back(next);
    }
    return out;
}

// Where a member name that starts at `at` ends (at its closing quote), in plain JSON (`"`) or in JSON
// that sits escaped inside a string (`\"`, where the name's own escapes are doubled); npos when it
// does not end soon enough to be one of the secret names.
std::size_t NameEnd(std::string_view text, std::size_t at, std::string_view quote) {
    const std::size_t limit = std::min(text.size(), at + MaxEncodedNameLength);
    for (std::size_t i = at; i < limit; ++i) {
        if (StartsWith(text, i, quote)) return i;
        if (text[i] == '\\') ++i;
    }
    return std::string_view::npos;
}

// When a secret member's value starts at `at` (just after its name's closing quote), the range of the
// value's characters between its quotes.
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
        // In plain JSON `\x` is one escape; escaped inside a string, an escape of the value is `\\x`
        // and the closing quote is `\"`.
        if (text[i] == '\\' && (quote.size() == 1 || StartsWith(text, i + 1, "\\"))) ++i;
    }
    // An unterminated value (a truncated line): hide the rest.
    end = text.size();
    return true;
}

std::string RedactMembers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '"' || StartsWith(text, i, "\\\"")) {
            const std::string_view quote = text[i] == '"' ? std::string_view("\"") : std::string_view("\\\"");
            const std::size_t nameAt = i + quote.size();
            const std::size_t nameEnd = NameEnd(text, nameAt, quote);
            if (nameEnd != std::string_view::npos) {
                const std::string_view raw = text.substr(nameAt, nameEnd - nameAt);
                const std::string name = quote.size() == 1 ? DecodeEscapes(raw) : DecodeEscapes(DecodeEscapes(raw));
                std::size_t begin = 0;
                std::size_t end = 0;
                if (IsSecretMember(name) && FindSecretValue(text, nameEnd + quote.size(), quote, begin, end)) {
                    out.append(text.substr(i, begin - i));
                    out.append(CloudLogRedaction::Mask);
                    i = end;
                    replaced = true;
                }
            }
        } else if (EqualsIgnoringCaseAt(text, i, "Bearer ")) {
            std::size_t begin = SkipSpaces(text, i + 7);
            std::size_t end = begin;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
                   text[end] != '\\' && text[end] != '\'' && text[end] != ',')
                ++end;
            if (end > begin) {
                out.append(text.substr(i, begin - i));
                out.append(CloudLogRedaction::Mask);
                i = end;
                replaced = true;
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view value) {
    if (value.size() < CloudLogRedaction::MinimumSecretLength) return;
    for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at)) {
        text.replace(at, value.size(), CloudLogRedaction::Mask);
        at += CloudLogRedaction::Mask.size();
    }
}

// The value as it is and as JSON may write it inside a string: with quotes, backslashes and control
// characters escaped, and "/" escaped as well, as some writers do.
void HideValue(std::string& text, const std::string& value) {
    ReplaceAll(text, value);
    const std::string dumped =
        Runtime::OrderedJson(value).dump(-1, ' ', false, Runtime::OrderedJson::error_handler_t::replace);
    std::string written = dumped.size() >= 2 ? dumped.substr(1, dumped.size() - 2) : std::string();
    if (written != value) ReplaceAll(text, written);
    if (written.find('/') == std::string::npos) return;
    std::string slashes;
    for (const char c : written) {
        if (c == '/') slashes.push_back('\\');
        slashes.push_back(c);
    }
    ReplaceAll(text, slashes);
}

}  // namespace

std::string CloudLogRedaction::Redact(std::string_view text, const std::vector<std::string>& alsoHide) {
    std::string out = RedactMembers(text);
    {
        std::lock_guard lock(Remembered().mutex);
        for (const std::string& value : Remembered().values) HideValue(out, value);
    }
    for (const std::string& value : alsoHide) HideValue(out, value);
    return out;
}

void CloudLogRedaction::RememberSecret(const std::string& value) {
    if (value.size() < MinimumSecretLength) return;
    RememberedSecrets& secrets = Remembered();
    std::lock_guard lock(secrets.mutex);
    if (std::find(secrets.values.begin(), secrets.values.end(), value) != secrets.values.end()) return;
    if (secrets.values.size() >= MaxRememberedSecrets) secrets.values.erase(secrets.values.begin());
    secrets.values.push_back(value);
}

std::vector<std::string> CloudLogRedaction::SecretValuesIn(std::string_view jsonText) {
    std::vector<std::string> found;
    const Runtime::OrderedJson document = Runtime::OrderedJson::parse(jsonText, nullptr, false);
    if (document.is_discarded()) return found;
    // Walked with a stack of its own: an answer may nest deeper than a thread's stack would take.
    std::vector<const Runtime::OrderedJson*> pending{&document};
    while (!pending.empty()) {
        const Runtime::OrderedJson* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                if (IsSecretMember(it.key()) && it.value().is_primitive() && !it.value().is_null())
                    found.push_back(it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
                if (it.value().is_structured()) pending.push_back(&it.value());
            }
        } else if (node->is_array()) {
            for (const auto& element : *node)
                if (element.is_structured()) pending.push_back(&element);
        }
    }
    return found;
}

}  // namespace OrrenvaleSDK::APIClient
