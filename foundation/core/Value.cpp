/*
 * Turns a stored value into text, compares two values and converts one to another type, choosing
 * each case by _kind. The kind and the alternative held in _data must agree, because std::get
 * throws on a mismatch and some accessors here are noexcept. TryConvert reaches the Read methods
 * only after TryCast has found no exact match; they take numbers directly and pass text to the
 * parsers at the top. A failed read returns false and leaves the output as it was. Number parsing
 * and formatting use from_chars and to_chars, so the process locale has no effect on them.
 */
#include "foundation/core/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Tarnwick {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// An explicit leading '+' is allowed, as the invariant culture reads numbers; from_chars takes only '-'.
bool StripPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and then parse as -5.
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    return !text.empty();
}

// Accepts a decimal integer that fills the whole trimmed text: " +42 " gives 42, while "12abc",
// "5.0", an empty text and a number beyond 64 bits fail.
bool ParseInteger(std::string_view text, std::int64_t& out) {
    text = Trim(text);
    if (!StripPlus(text)) return false;
    // Parsed into a local because from_chars stores 12 for "12abc" before the end check rejects
    // it; out must not change on failure.
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = number;
    return true;
}

// Same rules as ParseInteger, with exponents allowed: "1e3" gives 1000. from_chars also reads
// "NaN" and "Infinity", so the special texts written by FormatGeneralImpl parse back.
template <class F>
bool ParseFloating(std::string_view text, F& out) {
    text = Trim(text);
    if (!StripPlus(text)) return false;
    F number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = number;
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal reads as many characters from b as a has.
    // Only A to Z are folded, whatever the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Half to even, independent of the floating-point environment's rounding mode.
double RoundHalfToEven(double value) {
    // floor rounds towards minus infinity, so the fraction is never negative and one test serves
    // both signs: 2.5 has the even floor 2 and stays there, 3.5 goes up to 4, and -2.5 has the odd
    // floor -3 and goes up to -2.
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) floor += 1.0;
    return floor;
}

// Takes the shortest round-trip digits from to_chars in scientific form, then lays them out again
// by its own rule. For 2.5 the text is "2.5e+00", which gives digits "25" and exponent 0.
template <class F>
std::string FormatGeneralImpl(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // The shortest scientific form of a double takes at most 24 characters, so the conversion
    // can't run out of room and its error is ignored.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)error;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    // atoi accepts the leading plus of "+20", which from_chars would refuse.
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string result = negative ? "-" : "";
    // Zero leaves early but keeps its sign, so negative zero reads "-0".
    if (digits == "0") return result + "0";

    // The layout rule of the general format: scientific once the decimal point would sit beyond the
    // type's precision (or the shortest digits, when there are more) or more than four places left of
    // the first digit.
    const int digitCount = static_cast<int>(digits.size());
    // The number of digits before the decimal point; zero or less means that many zeros follow
    // "0." first. 2.5 gives 1, 0.1 gives 0 and 0.0001 gives -3.
    const int pointPosition = exponent + 1;
    // With precision 15, 1e14 has its point at 15 and is written out in full, while 1e15 has it at
    // 16 and becomes "1E+15". At the small end 0.0001 stays plain and 0.00001 becomes "1E-05".
    if (pointPosition > std::max(digitCount, precision) || pointPosition < -3) {
        result += digits[0];
        if (digitCount > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += exponent < 0 ? "E-" : "E+";
        std::string exponentDigits = std::to_string(std::abs(exponent));
        // The exponent has at least two digits, so 5 is written "05" and 100 stays as it is.
        if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
        return result + exponentDigits;
    }
    if (pointPosition <= 0) return result + "0." + std::string(static_cast<std::size_t>(-pointPosition), '0') + digits;
    // The digits end at or before the decimal point, so zeros fill the gap: digits "12" with the
    // point at 4 give "1200".
    if (pointPosition >= digitCount)
        return result + digits + std::string(static_cast<std::size_t>(pointPosition - digitCount), '0');
    return result + digits.substr(0, static_cast<std::size_t>(pointPosition)) + "." +
           digits.substr(static_cast<std::size_t>(pointPosition));
}

}  // namespace

std::string FormatGeneral(double value) { return FormatGeneralImpl(value, 15); }
std::string FormatGeneral(float value) { return FormatGeneralImpl(value, 7); }

std::string Value::StoredTypeName() const {
    switch (_kind) {
        case ValueKind::Null: return "null";
        case ValueKind::Bool: return TypeNameOf<bool>();
        case ValueKind::Int32: return TypeNameOf<std::int32_t>();
        case ValueKind::Int64: return TypeNameOf<std::int64_t>();
        case ValueKind::Float: return TypeNameOf<float>();
        case ValueKind::Double: return TypeNameOf<double>();
        case ValueKind::String: return TypeNameOf<std::string>();
        case ValueKind::Enum: return std::string(std::get<EnumValue>(_data).info->fullName);
        case ValueKind::DateTime: return TypeNameOf<Runtime::DateTime>();
        case ValueKind::Record:
        case ValueKind::Object: return HolderPtr()->TypeName();
    }
    return {};
}

std::string Value::ToString() const {
    switch (_kind) {
        case ValueKind::Null: return {};
        case ValueKind::Bool: return std::get<bool>(_data) ? "True" : "False";
        case ValueKind::Int32: return std::to_string(std::get<std::int32_t>(_data));
        case ValueKind::Int64: return std::to_string(std::get<std::int64_t>(_data));
        case ValueKind::Float: return FormatGeneral(std::get<float>(_data));
        case ValueKind::Double: return FormatGeneral(std::get<double>(_data));
        case ValueKind::String: return *std::get<std::shared_ptr<const std::string>>(_data);
        case ValueKind::Enum: {
            const auto& e = std::get<EnumValue>(_data);
            // A number without a declared member name is shown as the number itself.
            if (auto name = e.info->nameOf(e.number)) return std::string(*name);
            return std::to_string(e.number);
        }
        case ValueKind::DateTime: return std::get<Runtime::DateTime>(_data).ToIso8601();
        case ValueKind::Record:
        case ValueKind::Object: return HolderPtr()->Text();
    }
    return {};
}

// The view points into the shared text, so it is valid only while this value or a copy still holds
// that text.
std::string_view Value::AsStringView() const noexcept {
    if (_kind != ValueKind::String) return {};
    return *std::get<std::shared_ptr<const std::string>>(_data);
}

const EnumInfo* Value::EnumType() const noexcept {
    return _kind == ValueKind::Enum ? std::get<EnumValue>(_data).info : nullptr;
}

std::int64_t Value::EnumNumber() const noexcept {
    return _kind == ValueKind::Enum ? std::get<EnumValue>(_data).number : 0;
}

std::string Value::ConversionFailureMessage(std::string_view key, std::string_view wantedType, const Value& stored) {
    std::string message = "TryGetAs key [";
    message += key;
    message += "] expected [";
    message += wantedType;
    message += "] got a [";
    // Shows the stored text rather than its type; a stored null therefore appears as "got a []".
    message += stored.ToString();
    message += "]";
    return message;
}

bool Value::operator==(const Value& other) const {
    // Equal kinds guarantee that the std::get calls on other below find the same alternative.
    if (_kind != other._kind) return false;
    switch (_kind) {
        case ValueKind::Null: return true;
        case ValueKind::Bool: return std::get<bool>(_data) == std::get<bool>(other._data);
        case ValueKind::Int32: return std::get<std::int32_t>(_data) == std::get<std::int32_t>(other._data);
        case ValueKind::Int64: return std::get<std::int64_t>(_data) == std::get<std::int64_t>(other._data);
        case ValueKind::Float: return std::get<float>(_data) == std::get<float>(other._data);
        // Ordinary floating comparison, so a stored NaN is not equal even to itself, and 0 equals
        // -0.
        case ValueKind::Double: return std::get<double>(_data) == std::get<double>(other._data);
        case ValueKind::String: return AsStringView() == other.AsStringView();
        case ValueKind::Enum: {
            const auto& a = std::get<EnumValue>(_data);
            const auto& b = std::get<EnumValue>(other._data);
            // Compares the type_info objects rather than the EnumInfo addresses, so equality
            // doesn't depend on both values sharing one EnumInfo.
            return *a.info->type == *b.info->type && a.number == b.number;
        }
        case ValueKind::DateTime: {
            const auto& a = std::get<Runtime::DateTime>(_data);
            const auto& b = std::get<Runtime::DateTime>(other._data);
            // The same ticks with a different kind are not equal.
            return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
        }
        case ValueKind::Record:
        case ValueKind::Object: return HolderPtr()->Equals(*other.HolderPtr());
    }
    return false;
}

bool Value::ReadInt64(std::int64_t& out) const {
    double floating = 0;
    switch (_kind) {
        case ValueKind::Bool: out = std::get<bool>(_data) ? 1 : 0; return true;
        case ValueKind::Int32: out = std::get<std::int32_t>(_data); return true;
        case ValueKind::Int64: out = std::get<std::int64_t>(_data); return true;
        case ValueKind::Enum: out = std::get<EnumValue>(_data).number; return true;
        // Text must be an integer already: the text "2.5" fails, although the double 2.5 reads as
        // 2.
        case ValueKind::String: return ParseInteger(AsStringView(), out);
        case ValueKind::Float: floating = std::get<float>(_data); break;
        case ValueKind::Double: floating = std::get<double>(_data); break;
        default: return false;
    }
    // NaN has to be stopped here: both range comparisons below are false for it, so it would reach
    // the cast, which is undefined for such a value.
    if (!std::isfinite(floating)) return false;
    const double rounded = RoundHalfToEven(floating);
    // [-2^63, 2^63): both bounds are exact doubles.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(rounded);
    return true;
}

bool Value::ReadDouble(double& out) const {
    switch (_kind) {
        case ValueKind::Bool: out = std::get<bool>(_data) ? 1.0 : 0.0; return true;
        case ValueKind::Int32: out = std::get<std::int32_t>(_data); return true;
        // Integers beyond 2^53 may lose their low bits: 9007199254740993 becomes 9007199254740992.
        case ValueKind::Int64: out = static_cast<double>(std::get<std::int64_t>(_data)); return true;
        case ValueKind::Float: out = std::get<float>(_data); return true;
        case ValueKind::Double: out = std::get<double>(_data); return true;
        case ValueKind::Enum: out = static_cast<double>(std::get<EnumValue>(_data).number); return true;
        case ValueKind::String: return ParseFloating(AsStringView(), out);
        default: return false;
    }
}

bool Value::ReadFloat(float& out) const {
    // Text goes straight to single precision: a detour through double could round twice.
    if (_kind == ValueKind::String) return ParseFloating(AsStringView(), out);
    double wide = 0;
    if (!ReadDouble(wide)) return false;
    out = static_cast<float>(wide);
    return true;
}

bool Value::ReadBool(bool& out) const {
    switch (_kind) {
        case ValueKind::Bool: out = std::get<bool>(_data); return true;
        case ValueKind::Int32: out = std::get<std::int32_t>(_data) != 0; return true;
        case ValueKind::Int64: out = std::get<std::int64_t>(_data) != 0; return true;
        case ValueKind::Float: out = std::get<float>(_data) != 0.0f; return true;
        // NaN differs from zero and so reads as true; negative zero reads as false.
        case ValueKind::Double: out = std::get<double>(_data) != 0.0; return true;
        case ValueKind::Enum: out = std::get<EnumValue>(_data).number != 0; return true;
        case ValueKind::String: {
            const std::string_view text = Trim(AsStringView());
            if (EqualsIgnoreCase(text, "True")) {
                out = true;
                return true;
            }
            if (EqualsIgnoreCase(text, "False")) {
                out = false;
                return true;
            }
            // No other text counts as a bool, not even "1" or "0", although the numbers 1 and 0 do
            // convert.
            return false;
        }
        default: return false;
    }
}

bool Value::ReadText(std::string& out) const {
    switch (_kind) {
        case ValueKind::Record:
        // Records and objects do have a text from ToString, but it is for display and doesn't
        // count as a conversion.
        case ValueKind::Object: return false;
        default: out = ToString(); return true;
    }
}

bool Value::ReadDateTime(Runtime::DateTime& out) const {
    // A stored date-time has already been taken by TryCast when TryConvert calls this, so only
    // text is left to parse.
    if (_kind != ValueKind::String) return false;
    auto parsed = Runtime::DateTime::TryParseIso8601(Trim(AsStringView()));
    if (!parsed) return false;
    out = *parsed;
    return true;
}

}  // namespace Tarnwick
