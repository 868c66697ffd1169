/*
 * Makes, reads, writes and hashes 128-bit identifiers. Creation and parsing both fill a local byte
 * array and wrap it only once it is complete, so a failure never yields a half-filled value.
 * Parsing and printing place hyphens before the same byte indexes, so printed text parses back to
 * the same bytes.
 */
#include "runtime/util/Guid.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/random.h>
#include <system_error>

namespace Runtime {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    Bytes bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            // A signal can interrupt the call before it delivers anything; that is a retry, not a
            // failure.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "Guid::NewGuid: the system gave no random bytes");
        }
        // The kernel may hand over fewer bytes than asked for, so the next call continues after
        // those received.
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // The brackets must match as a pair; stripping them leaves 36 characters, which the hyphenated
    // form below requires.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    Bytes bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte 4 follows eight digits, so its hyphen is at position 8; the others fall at 13, 18
        // and 23.
        if (hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        // The length check above keeps pos + 1 inside the text for all sixteen bytes.
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        pos += 2;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw std::invalid_argument(fmt::format("\"{}\" is not a GUID", text));
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < _bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[_bytes[i] >> 4];
        text += digits[_bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace Runtime

std::size_t std::hash<Runtime::Guid>::operator()(const Runtime::Guid& guid) const noexcept {
    // The bytes of a new identifier are random already; folding the two halves is enough.
    std::uint64_t high = 0, low = 0;
    std::memcpy(&high, guid.ToBytes().data(), 8);
    std::memcpy(&low, guid.ToBytes().data() + 8, 8);
    // Multiplying one half keeps two equal halves from simply cancelling out in the XOR.
    return static_cast<std::size_t>(high ^ (low * 0x9E3779B97F4A7C15ULL));
}
