/*
 * Parses the text form of a string table into key and text entries. Parse cuts the input line by
 * line, trims and checks each line, splits it at the equals sign, and stores the text with its
 * escapes resolved. A line that fails a check is logged and passed over, so parsing always reaches
 * the end of the input.
 */
#include "ui/localization/StringTable.h"

#include <cstdint>
#include <string>

#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

// The carriage return counts as blank so that files with Windows line ends parse the same.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Well-formed UTF-8 only: a table with broken bytes would reach the glyph cache as garbage.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9, which is "é".
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest value that needs this length. C0 80 decodes to 0 in two bytes, below 0x80,
        // and is refused as overlong, as are surrogates and values above 0x10FFFF.
        const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            // Both backslashes are consumed as a pair, so two backslashes followed by n give a
            // backslash and the letter n, not a line break.
            if (text[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

StringTable StringTable::Parse(std::string_view text, std::string_view source) {
    StringTable table;
    // A byte-order mark from an editor is not part of the first key.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before any line is skipped, so the logged number matches the file, blank and
        // comment lines included.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a line break; the rest is then emptied, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        auto broken = [&](std::string_view why) {
            Runtime::PlatformLog::Error("Localization: " + std::string(source) + ":" + std::to_string(lineNumber) +
                                        ": " + std::string(why) + ", the line is skipped");
        };
        if (!IsUtf8(line)) {
            broken("the line is not UTF-8 text");
            continue;
        }
        // Only the first equals sign splits: "a = b = c" gives the key "a" and the text "b = c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            broken("no '=' between a key and its text");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) {
            broken("the key is empty");
            continue;
        }
        if (key.find_first_of(" \t") != std::string_view::npos) {
            broken("the key \"" + std::string(key) + "\" holds blanks");
            continue;
        }
        // The first definition wins; a later duplicate does not overwrite it.
        if (table._entries.contains(key)) {
            broken("the key \"" + std::string(key) + "\" is already defined above");
            continue;
        }
        // Trimmed before unescaping, so a line break written as an escape at either end of the
        // text survives.
        table._entries.emplace(std::string(key), Unescape(Trim(line.substr(equals + 1))));
    }
    return table;
}

}  // namespace Tarnwick::Spades
