/*
 * Turns JSON text into tokens and back, and holds the range checks, float handling and nesting
 * guards for typed reading and writing. Text passes a depth scan before the library parses it, and
 * the library's exceptions are turned into JsonError on the way out. Two thread-local variables
 * hold the objects now being written and the authored source now being read; guard objects set and
 * restore them, so these must end in reverse order of their creation. The record of unknown
 * members already logged is shared by all threads under a mutex.
 */
#include "runtime/json/JsonSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "runtime/platform/PlatformLog.h"
#include "runtime/util/Demangle.h"

namespace Runtime {

namespace {

// The library's messages start with "[json.exception.parse_error.101] "; the reader of our message
// wants what went wrong and where.
std::string WithoutExceptionTag(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        auto end = text.find("] ");
        // Text with an opening bracket but no "] " is kept whole.
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Numbers are quoted by value, but strings, arrays and objects by kind alone, so the message stays
// short however large the token is.
std::string FoundDescription(const OrderedJson& token) {
    switch (token.type()) {
        case OrderedJson::value_t::null: return "null";
        case OrderedJson::value_t::boolean: return token.get<bool>() ? "true" : "false";
        case OrderedJson::value_t::string: return "a string";
        case OrderedJson::value_t::array: return "an array";
        case OrderedJson::value_t::object: return "an object";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned:
        case OrderedJson::value_t::number_float: return "the number " + token.dump();
        default: return token.type_name();
    }
}

// Not-a-number and the infinities have no JSON form; they are written as these texts so that
// nothing is lost, and read back from them.
constexpr std::string_view NaNText = "NaN";
constexpr std::string_view PositiveInfinityText = "Infinity";
constexpr std::string_view NegativeInfinityText = "-Infinity";

// The match is exact, case included: "nan" gives none, and JsonReadDouble then reports it as a
// string where a number was expected.
std::optional<double> NonFiniteFromText(const OrderedJson& token) {
    if (!token.is_string()) return std::nullopt;
    const auto& text = token.get_ref<const std::string&>();
    if (text == NaNText) return std::numeric_limits<double>::quiet_NaN();
    if (text == PositiveInfinityText) return std::numeric_limits<double>::infinity();
    if (text == NegativeInfinityText) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// Expects a value that is not finite; a finite positive one would come out as "Infinity". Both
// callers test for that first.
OrderedJson NonFiniteToText(double value) {
    if (std::isnan(value)) return std::string(NaNText);
    return std::string(value > 0 ? PositiveInfinityText : NegativeInfinityText);
}

// A stack with one address per live JsonLoopGuard. Being per thread, it lets two threads write the
// same object without either seeing a loop.
thread_local std::vector<const void*> objectsBeingWritten;
// Points at the caller's JsonSource, not a copy; null while the innermost reading scope is not
// authored.
thread_local const JsonSource* authoredReading = nullptr;

// The parser keeps its own nesting on the heap, but everything done with the value afterwards
// recurses once per level, so text nested too deep is refused before the parser builds anything.
// Brackets inside strings do not count; up to the first fault the parser would report, this counts
// exactly the levels the parser would build.
void RequireDepthWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too: in "a\"[" the inner quote would otherwise end the
            // string and the bracket would be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A depth equal to the limit is still allowed; the first bracket beyond it throws.
            if (++depth <= JsonMaxDepth) continue;
            const std::string_view before = text.substr(0, i);
            const std::size_t lineStart = before.rfind('\n');
            const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
            // Columns start at 1 and count bytes. For a bracket at offset 3 with the last line
            // break at offset 1, this gives 3 - 2 + 1 = 2.
            const std::size_t column = i - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
            throw JsonError("JSON nested deeper than " + std::to_string(JsonMaxDepth) + " levels at line " +
                            std::to_string(line) + ", column " + std::to_string(column));
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for a depth above zero keeps a stray closing bracket from wrapping the
            // unsigned count; the parser rejects such text later.
            --depth;
        }
    }
}

struct UnknownMembersLogged {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>, std::less<>> pairs;
};

UnknownMembersLogged& LoggedUnknownMembers() {
    static UnknownMembersLogged logged;
    return logged;
}

}  // namespace

namespace detail {

void JsonThrowExpected(std::string_view expected, const OrderedJson& found) {
    throw JsonError("expected " + std::string(expected) + ", found " + FoundDescription(found));
}

std::string JsonLibraryMessage(const std::exception& error) { return WithoutExceptionTag(error.what()); }

std::int64_t JsonReadSigned(const OrderedJson& token, std::int64_t min, std::int64_t max, std::string_view what) {
    // The library counts unsigned tokens as integers too, so they are excluded here and compared
    // as unsigned below, where values above the signed range stay intact.
    if (token.is_number_integer() && !token.is_number_unsigned()) {
        auto value = token.get<std::int64_t>();
        if (value >= min && value <= max) return value;
    } else if (token.is_number_unsigned()) {
        auto value = token.get<std::uint64_t>();
        // A negative max must be ruled out before the cast, which would turn it into a huge
        // unsigned limit.
        if (max >= 0 && value <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(value);
    } else if (token.is_number_float()) {
        // A whole number written with a fraction part (3.0) is still that number.
        auto value = token.get<double>();
        if (std::isfinite(value) && std::trunc(value) == value &&
            static_cast<long double>(value) >= static_cast<long double>(min) &&
            static_cast<long double>(value) <= static_cast<long double>(max))
            return static_cast<std::int64_t>(value);
    } else {
        JsonThrowExpected(what, token);
    }
    // Reached by numbers of every kind that failed their test: with a range of -128 to 127, both
    // 200 and 3.5 end here, while a token that is no number has already thrown.
    throw JsonError(FoundDescription(token) + " does not fit " + std::string(what));
}

// Follows the same pattern as JsonReadSigned: with a max of 255, 4.0 is read as 4, while 300 and
// -1 fall through to the last throw.
std::uint64_t JsonReadUnsigned(const OrderedJson& token, std::uint64_t max, std::string_view what) {
    if (token.is_number_unsigned()) {
        auto value = token.get<std::uint64_t>();
        if (value <= max) return value;
    } else if (token.is_number_integer()) {
        // Negative: the unsigned case above takes every non-negative integer.
    } else if (token.is_number_float()) {
        auto value = token.get<double>();
        if (std::isfinite(value) && std::trunc(value) == value && value >= 0 &&
            static_cast<long double>(value) <= static_cast<long double>(max))
            return static_cast<std::uint64_t>(value);
    } else {
        JsonThrowExpected(what, token);
    }
    throw JsonError(FoundDescription(token) + " does not fit " + std::string(what));
}

OrderedJson JsonWriteDouble(double value) {
    // The library would write a non-finite number as null, and the value would be lost.
    if (!std::isfinite(value)) return NonFiniteToText(value);
    return value;
}

OrderedJson JsonWriteFloat(float value) {
    if (!std::isfinite(value)) return NonFiniteToText(value);
    // The token holds a double; the double nearest to the float's shortest text is written as that
    // text (0.1f as 0.1, not 0.100000001490116) and reads back as the same float.
    char buffer[64];
    // to_chars adds no terminator, and strtod needs one; the shortest form of a float is far below
    // 64 characters, so there is room for it.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// Integer tokens are accepted as well; beyond 2^53 they may be rounded to a nearby double.
double JsonReadDouble(const OrderedJson& token) {
    if (token.is_number()) return token.get<double>();
    if (auto special = NonFiniteFromText(token)) return *special;
    JsonThrowExpected("a number", token);
}

float JsonReadFloat(const OrderedJson& token) {
    double value = JsonReadDouble(token);
    // Half-way between the largest float and 2^128: anything at or beyond it is no float.
    static const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    // The limit is 2^128 - 2^103. Finite values below it round to a float that exists, at most the
    // largest one; the tie itself would round to infinity, hence >=. Infinities and NaN skip the
    // test and pass through the cast.
    if (std::isfinite(value) && std::fabs(value) >= limit)
        throw JsonError(FoundDescription(token) + " does not fit a 32-bit float");
    return static_cast<float>(value);
}

JsonLoopGuard::JsonLoopGuard(const void* object) {
    // Only objects still being written count, so one object reached twice side by side is fine,
    // while A holding B holding A throws.
    if (std::find(objectsBeingWritten.begin(), objectsBeingWritten.end(), object) != objectsBeingWritten.end())
        throw JsonError("reference loop: an object contains itself");
    if (objectsBeingWritten.size() >= JsonMaxDepth)
        throw JsonError("objects nested deeper than " + std::to_string(JsonMaxDepth) + " levels");
    // Pushed after both checks: a constructor that throws gets no destructor call, so an earlier
    // push would stay on the stack.
    objectsBeingWritten.push_back(object);
}

// Removes the last entry without looking at it, so a guard must end on the thread that made it and
// after the guards made later.
JsonLoopGuard::~JsonLoopGuard() { objectsBeingWritten.pop_back(); }

const JsonSource* JsonAuthoredReading() noexcept { return authoredReading; }

JsonReadingScope::JsonReadingScope(const JsonSource& source) noexcept : _previous(authoredReading) {
    // A nested source that is not authored hides an outer authored one until its scope ends. The
    // address is kept, so the source must outlive the scope.
    authoredReading = source.authored ? &source : nullptr;
}

JsonReadingScope::~JsonReadingScope() { authoredReading = _previous; }

void JsonReportUnknownMember(const JsonSource& source, const std::type_info& record, std::string_view member) {
    auto& logged = LoggedUnknownMembers();
    {
        std::lock_guard lock(logged.mutex);
        // The record type is not part of the key: the same member name in two record types of one
        // source is logged once. The lock ends before the message is built and logged.
        if (!logged.pairs.emplace(source.name, std::string(member)).second) return;
    }
    std::string text = source.name.empty() ? std::string() : source.name + ": ";
    text += "unknown member \"" + std::string(member) + "\" of " + DemangledName(record) + " is ignored";
    PlatformLog::Warning(text);
}

}  // namespace detail

OrderedJson JsonSerializer::Parse(std::string_view text, std::string_view source) {
    try {
        // Inside the try block, so that a depth error gets the source as well.
        RequireDepthWithinLimit(text);
        return OrderedJson::parse(text.begin(), text.end());
    } catch (JsonError& e) {
        e.SetSource(source);
        // Rethrows the same object, which e refers to, so the source just set travels with it.
        throw;
    } catch (const OrderedJson::exception& e) {
        // Parse errors, and the out-of-range error of a number beyond the range of a double (1e400).
        JsonError error("malformed JSON: " + WithoutExceptionTag(e.what()));
        error.SetSource(source);
        throw error;
    }
}

std::optional<OrderedJson> JsonSerializer::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const JsonError&) {
        // Parse has already turned the library's errors into JsonError; other exceptions, such as
        // a failed allocation, still reach the caller.
        return std::nullopt;
    }
}

void JsonSerializer::RethrowAsJsonError(std::string_view source) {
    try {
        // Raises the exception in flight again so the handlers below can sort it by type. With
        // none in flight, this would end the program.
        throw;
    } catch (JsonError& e) {
        e.SetSource(source);
        throw;
    } catch (const OrderedJson::exception& e) {
        JsonError error(detail::JsonLibraryMessage(e));
        error.SetSource(source);
        throw error;
    }
}

std::string JsonSerializer::Dump(const OrderedJson& token, JsonFormat format) {
    try {
        // An indent of -1 selects the compact form. Characters outside ASCII are written as they
        // are, and the strict handler raises the type_error caught below for invalid UTF-8 instead
        // of replacing bytes.
        return token.dump(format == JsonFormat::Indented ? 2 : -1, ' ', false, OrderedJson::error_handler_t::strict);
    } catch (const OrderedJson::type_error& e) {
        throw JsonError("cannot write: " + WithoutExceptionTag(e.what()));
    }
}

}  // namespace Runtime
