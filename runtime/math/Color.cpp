/*
 * Converts between colour text and float channels. Parsing collects whole bytes first and hands
 * them to FromRgba8, while formatting rounds each channel through ToByte, so out-of-range values
 * are clamped on output.
 */
#include "runtime/math/Color.h"

#include <cstdio>

namespace Runtime {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make one byte: "8F" is 8 * 16 + 15 = 143.
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    char buffer[10];
    // Opacity is judged after rounding, so an alpha of 0.999 still prints six digits.
    if (ToByte(a) == 255)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buffer;
}

}  // namespace Runtime
