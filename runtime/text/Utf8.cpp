/*
 * Converts UTF-8 bytes to code points and back, putting ReplacementCharacter in place of whatever
 * is invalid in either direction. DecodeUtf8 walks the bytes through DecodeOne, whose length of 0
 * signals an invalid sequence; EncodeUtf8 builds its result through AppendUtf8. Neither direction
 * reports an error.
 */
#include "runtime/text/Utf8.h"

namespace Runtime {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the sequence at `i`, and its length; length 0 when the bytes are not valid UTF-8.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + length > text.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c)) return {0, 0};
        // Each continuation byte adds six bits: C3 A9 starts with 3 and ends as (3 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (c & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 would decode to 0, below the 0x80 that a two-byte
    // sequence must reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
    return {value, length};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [codepoint, length] = DecodeOne(text, i);
        if (length == 0) {
            out.push_back(ReplacementCharacter);
            // Moves on by one byte, so a valid character right after a broken lead byte is still
            // found.
            ++i;
        } else {
            out.push_back(codepoint);
            i += length;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = ReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // One byte per code point is a lower bound; the string grows for anything beyond ASCII.
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace Runtime
