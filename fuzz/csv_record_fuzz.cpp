// CsvParsingUtility on arbitrary text: the string maps, a typed record read from the text as it is,
// and the same record under a header that names every member, so that the values reach the
// conversions. Only format and overflow errors (and, for records, a line with a value past the last
// header name) may escape; anything else, or a broken invariant, is a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/data/CsvParsingUtility.h"
#include "runtime/json/JsonMembers.h"

namespace FuzzRecords {

struct Player {
    std::string name;
    std::int32_t level = 0;
    std::int64_t score = 0;
    std::uint32_t wins = 0;
    double ratio = 0;
    bool active = false;
    std::string note;
};
RUNTIME_JSON_MEMBERS(Player, (name, "name"), (level, "level"), (score, "score"), (wins, "wins"), (ratio, "ratio"),
                     (active, "active"), (note, "note"))

}  // namespace FuzzRecords

namespace {

using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;
using Tarnwick::Utility::CsvParsingUtility;
using Tarnwick::Utility::CsvShapeError;

#define FUZZ_CHECK(condition)              \
    do {                                   \
        if (!(condition)) __builtin_trap(); \
    } while (0)

// Quotes are trimmed before backslashes go, so a value may still start or end with a quote that a
// backslash shielded; only the backslashes are sure to be gone.
void CheckValue(const std::string& value) { FUZZ_CHECK(value.find('\\') == std::string::npos); }

void ReadRecords(const std::string& text) {
    std::size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r') ? 1 : 0;
    std::size_t count = 0;
    try {
        for (const FuzzRecords::Player& player : CsvParsingUtility::ParseAsType<FuzzRecords::Player>(text)) {
            CheckValue(player.name);
            CheckValue(player.note);
            ++count;
        }
    } catch (const CsvFormatError&) {
    } catch (const CsvOverflowError&) {
    } catch (const CsvShapeError&) {
    }
    FUZZ_CHECK(count < lines);
}

template <class T>
void Convert(std::string_view value) {
    try {
        (void)CsvParsingUtility::ParseValueAs<T>(value);
    } catch (const CsvFormatError&) {
    } catch (const CsvOverflowError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r') ? 1 : 0;
    std::size_t count = 0;
    for (const auto& dict : CsvParsingUtility::ParseAsStringDicts(text)) {
        ++count;
        for (const auto& entry : dict) CheckValue(entry.second);
    }
    // The header line is never a record, and each record is a line of its own.
    FUZZ_CHECK(count < lines);

    ReadRecords(text);
    ReadRecords("name,level,score,wins,ratio,active,note\n" + text);

    Convert<std::int8_t>(text);
    Convert<std::uint16_t>(text);
    Convert<std::int32_t>(text);
    Convert<std::uint64_t>(text);
    Convert<float>(text);
    Convert<double>(text);
    Convert<bool>(text);
    return 0;
}
