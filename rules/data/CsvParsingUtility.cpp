#include "rules/data/CsvParsingUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace Tarnwick::Utility::CsvDetail {

namespace {

// The invariant culture's white space: tab, line feed, vertical tab, form feed, carriage return, blank.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

[[noreturn]] void ThrowFormat(std::string_view value, std::string_view typeName) {
    throw CsvFormatError("Value '" + std::string(value) + "' is not a valid " + std::string(typeName));
}

[[noreturn]] void ThrowOverflow(std::string_view value, std::string_view typeName) {
    throw CsvOverflowError("Value '" + std::string(value) + "' is outside the range of " + std::string(typeName));
}

enum class Parsed { Ok, Format, Overflow };

// Sign and magnitude of a decimal integer. The whole text is checked for format before an overflow is
// reported, so "99999999999999999999x" is a format error like any other stray character.
Parsed ParseMagnitude(std::string_view value, bool& negative, std::uint64_t& magnitude) {
    std::string_view text = TrimWhite(value);
    negative = false;
    magnitude = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return Parsed::Format;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') return Parsed::Format;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (overflow) continue;
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    return overflow ? Parsed::Overflow : Parsed::Ok;
}

// A floating-point text in the invariant form, reduced to what std::from_chars reads: group separators
// dropped from the integer part, the leading '+' dropped. `decimalExponent` is the power of ten of the
// leading significant digit (meaningless for a zero), which tells an overflow from an underflow when
// the value is out of the type's range.
Parsed NormaliseFloating(std::string_view value, std::string& out, bool& negative, bool& isZero,
                         long long& decimalExponent) {
    std::string_view text = TrimWhite(value);
    out.clear();
    negative = false;
    isZero = true;
    decimalExponent = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (negative) out.push_back('-');

    std::size_t i = 0;
    long long integerDigits = 0;  // significant digits before the point
    long long leadingFractionZeros = 0;
    bool anyDigit = false;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && anyDigit))) {
        const char c = text[i++];
        if (c == ',') continue;
        anyDigit = true;
        out.push_back(c);
        if (c != '0') isZero = false;
        if (!isZero) ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        out.push_back('.');
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            const char c = text[i++];
            anyDigit = true;
            out.push_back(c);
            if (isZero && c == '0') ++leadingFractionZeros;
            if (c != '0') isZero = false;
        }
    }
    if (!anyDigit) return Parsed::Format;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out.push_back('e');
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            out.push_back(text[i]);
            ++i;
        }
        const std::size_t digitsStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            out.push_back(text[i]);
            // Saturate: beyond this the value is out of any range anyway.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == digitsStart) return Parsed::Format;
        if (exponentNegative) exponent = -exponent;
    }
    if (i != text.size()) return Parsed::Format;

    decimalExponent = (integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1)) + exponent;
    return Parsed::Ok;
}

template <class F>
F ParseFloating(std::string_view value, std::string_view typeName) {
    // The invariant culture's symbols for the values that have no digits.
    std::string_view symbol = TrimWhite(value);
    bool symbolNegative = false;
    if (!symbol.empty() && (symbol.front() == '+' || symbol.front() == '-')) {
        symbolNegative = symbol.front() == '-';
        symbol.remove_prefix(1);
    }
    if (EqualsIgnoreCase(symbol, "infinity"))
        return symbolNegative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    if (EqualsIgnoreCase(symbol, "nan")) return std::numeric_limits<F>::quiet_NaN();

    std::string normalised;
    bool negative = false;
    bool isZero = true;
    long long decimalExponent = 0;
    if (NormaliseFloating(value, normalised, negative, isZero, decimalExponent) != Parsed::Ok)
        ThrowFormat(value, typeName);

    F number = 0;
    const char* first = normalised.data();
    const char* last = first + normalised.size();
    auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too small to represent reads as zero, like the invariant culture does; too large is an error.
        if (decimalExponent < 0) return negative ? -F(0) : F(0);
        ThrowOverflow(value, typeName);
    }
    if (error != std::errc() || end != last) ThrowFormat(value, typeName);
    return number;
}

// Regex.Split semantics of ",(?=...)": a comma splits when an even number of quotes follows it up to
// the end of the line. Walking from the end keeps that parity in one variable.
void SplitValues(std::string_view line, std::vector<std::string_view>& values) {
    values.clear();
    bool evenQuotesAfter = true;
    std::size_t end = line.size();
    for (std::size_t i = line.size(); i-- > 0;) {
        const char c = line[i];
        if (c == '"') {
            evenQuotesAfter = !evenQuotesAfter;
        } else if (c == ',' && evenQuotesAfter) {
            values.push_back(line.substr(i + 1, end - i - 1));
            end = i;
        }
    }
    values.push_back(line.substr(0, end));
    std::reverse(values.begin(), values.end());
}

// Surrounding quotes go (all of them, at both ends), then every backslash anywhere.
std::string CleanValue(std::string_view value) {
    const std::size_t first = value.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    value = value.substr(first, value.find_last_not_of('"') - first + 1);
    std::string cleaned;
    cleaned.reserve(value.size());
    for (char c : value)
        if (c != '\\') cleaned.push_back(c);
    return cleaned;
}

}  // namespace

std::int64_t ParseSigned(std::string_view value, std::int64_t min, std::int64_t max, std::string_view typeName) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    const Parsed parsed = ParseMagnitude(value, negative, magnitude);
    if (parsed == Parsed::Format) ThrowFormat(value, typeName);
    if (parsed == Parsed::Overflow) ThrowOverflow(value, typeName);
    constexpr auto int64Limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > int64Limit + 1) ThrowOverflow(value, typeName);
        // -(2^63) has no positive counterpart; build it without overflowing.
        const std::int64_t number =
            magnitude == int64Limit + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
        if (number < min) ThrowOverflow(value, typeName);
        return number;
    }
    if (magnitude > int64Limit || static_cast<std::int64_t>(magnitude) > max) ThrowOverflow(value, typeName);
    return static_cast<std::int64_t>(magnitude);
}

std::uint64_t ParseUnsigned(std::string_view value, std::uint64_t max, std::string_view typeName) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    const Parsed parsed = ParseMagnitude(value, negative, magnitude);
    if (parsed == Parsed::Format) ThrowFormat(value, typeName);
    // "-0" is zero; any other negative number is below the range.
    if (parsed == Parsed::Overflow || (negative && magnitude != 0) || magnitude > max) ThrowOverflow(value, typeName);
    return magnitude;
}

double ParseDouble(std::string_view value) { return ParseFloating<double>(value, "double"); }

float ParseFloat(std::string_view value) { return ParseFloating<float>(value, "float"); }

bool ParseBool(std::string_view value) {
    const std::string_view text = TrimWhite(value);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    ThrowFormat(value, "bool");
}

void ThrowUnsupported(const std::string& typeName) { throw std::out_of_range("Unsupported field type: " + typeName); }

void RethrowForMember(std::string_view member) {
    const std::string prefix = "Member '" + std::string(member) + "': ";
    try {
        throw;
    } catch (const CsvFormatError& error) {
        throw CsvFormatError(prefix + error.what());
    } catch (const CsvOverflowError& error) {
        throw CsvOverflowError(prefix + error.what());
    }
}

std::size_t CountValues(std::string_view line) {
    std::vector<std::string_view> values;
    SplitValues(line, values);
    return values.size();
}

bool IsSkippedLine(std::string_view line) {
    std::vector<std::string_view> values;
    SplitValues(line, values);
    return values.front().empty();
}

bool DictReader::NextLine(std::string_view& line) {
    if (_exhausted) return false;
    const std::size_t size = _text.size();
    std::size_t i = _position;
    while (i < size && _text[i] != '\n' && _text[i] != '\r') ++i;
    line = _text.substr(_position, i - _position);
    if (i == size) {
        _exhausted = true;
        return true;
    }
    // CR LF and LF CR are one line end each; checked before the single characters, as the
    // alternation order of the line pattern has it.
    const bool pair = i + 1 < size && ((_text[i] == '\r' && _text[i + 1] == '\n') || (_text[i] == '\n' && _text[i + 1] == '\r'));
    _position = i + (pair ? 2 : 1);
    return true;
}

bool DictReader::Next(CsvStringDict& out) {
    if (!_started) {
        _started = true;
        std::string_view header;
        NextLine(header);
        // A text without a second line has no data lines at all.
        if (_exhausted) return false;
        SplitValues(header, _values);
        _headers.assign(_values.begin(), _values.end());
    }
    std::string_view line;
    while (NextLine(line)) {
        SplitValues(line, _values);
        if (_values.front().empty()) continue;
        if (_refuseValuesPastHeader)
            for (std::size_t j = _headers.size(); j < _values.size(); ++j)
                if (!CleanValue(_values[j]).empty())
                    throw CsvShapeError("The value '" + std::string(_values[j]) + "' lies past the last of the header's " +
                                        std::to_string(_headers.size()) + " names");
        out.clear();
        const std::size_t count = std::min(_headers.size(), _values.size());
        for (std::size_t j = 0; j < count; ++j) out.insert_or_assign(_headers[j], CleanValue(_values[j]));
        return true;
    }
    return false;
}

}  // namespace Tarnwick::Utility::CsvDetail
