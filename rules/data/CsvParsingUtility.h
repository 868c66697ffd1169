#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/TypeName.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Utility {

// A value text that is not a number or flag of the wanted type.
class CsvFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A well-formed number that does not fit the wanted type.
class CsvOverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A record line with a value past the last of its header's names: the value belongs to no column.
class CsvShapeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct CsvStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// One data line: header name -> value text.
using CsvStringDict = std::unordered_map<std::string, std::string, CsvStringHash, std::equal_to<>>;

namespace CsvDetail {

template <class T>
inline constexpr bool IsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                    std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                    std::is_same_v<T, char32_t>;

template <class T>
inline constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !IsCharacter<T>;

// The member types a record may have filled from a table: text and the primitive types. Characters
// count although no value ever converts to one, so a table that names a character member fails loudly
// instead of leaving the member silently unset.
template <class T>
inline constexpr bool IsSupportedMember = std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                                          IsCharacter<T> || IsInteger<T> || std::is_same_v<T, float> ||
                                          std::is_same_v<T, double>;

// Each throws CsvFormatError or CsvOverflowError naming the value and the wanted type.
std::int64_t ParseSigned(std::string_view value, std::int64_t min, std::int64_t max, std::string_view typeName);
std::uint64_t ParseUnsigned(std::string_view value, std::uint64_t max, std::string_view typeName);
double ParseDouble(std::string_view value);
float ParseFloat(std::string_view value);
bool ParseBool(std::string_view value);

[[noreturn]] void ThrowUnsupported(const std::string& typeName);
[[noreturn]] void RethrowForMember(std::string_view member);

// How many values a line splits into.
std::size_t CountValues(std::string_view line);
// Whether the reader skips the line: its first value, before any trimming, is empty.
bool IsSkippedLine(std::string_view line);

// Splits a whole text into lines and every line into values, one data line per call. The text is
// borrowed and must outlive the reader.
class DictReader {
public:
    // `refuseValuesPastHeader`: a data line with a value past the last header name that is not empty
    // once trimmed throws CsvShapeError instead of having it dropped.
    explicit DictReader(std::string_view text, bool refuseValuesPastHeader = false)
        : _text(text), _refuseValuesPastHeader(refuseValuesPastHeader) {}
    // Fills `out` with the next data line that is not skipped; false once the text is exhausted.
    bool Next(CsvStringDict& out);

private:
    bool NextLine(std::string_view& line);

    std::string_view _text;
    bool _refuseValuesPastHeader;
    std::size_t _position = 0;
    bool _started = false;
    bool _exhausted = false;
    std::vector<std::string> _headers;
    std::vector<std::string_view> _values;
};

}  // namespace CsvDetail

// A lazy, single-pass sequence over the data lines of a text. Each begin() starts a new pass over the
// same text; iterators of one pass share it, so a pass is consumed by one thread. The sequence keeps
// its text alive, so it may outlive the string it was made from.
template <class Element>
class CsvSequence {
    using Convert = Element (*)(CsvStringDict&);

    struct Pass {
        Pass(std::shared_ptr<const std::string> passText, Convert converter, bool refuseValuesPastHeader)
            : text(std::move(passText)), reader(*text, refuseValuesPastHeader), convert(converter) {}

        void Advance() {
            current.reset();
            try {
                if (reader.Next(scratch))
                    current.emplace(convert(scratch));
                else
                    done = true;
            } catch (...) {
                // A line that fails ends the pass: the records before it have been handed out.
                done = true;
                throw;
            }
        }

        std::shared_ptr<const std::string> text;
        CsvDetail::DictReader reader;
        Convert convert;
        CsvStringDict scratch;
        std::optional<Element> current;
        bool done = false;
    };

public:
    class Iterator {
    public:
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;

        Element& operator*() const { return *_pass->current; }
        Element* operator->() const { return &*_pass->current; }
        Iterator& operator++() {
            _pass->Advance();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it._pass || it._pass->done; }

    private:
        friend class CsvSequence;
        explicit Iterator(std::shared_ptr<Pass> pass) : _pass(std::move(pass)) {}
        std::shared_ptr<Pass> _pass;
    };

    CsvSequence(std::shared_ptr<const std::string> text, Convert convert, bool refuseValuesPastHeader = false)
        : _text(std::move(text)), _convert(convert), _refuseValuesPastHeader(refuseValuesPastHeader) {}

    // Splits and converts up to the first record; its errors are thrown here.
    Iterator begin() const {
        auto pass = std::make_shared<Pass>(_text, _convert, _refuseValuesPastHeader);
        pass->Advance();
        return Iterator(std::move(pass));
    }
    std::default_sentinel_t end() const { return {}; }

private:
    std::shared_ptr<const std::string> _text;
    Convert _convert;
    bool _refuseValuesPastHeader;
};

// Reads tables that map one line to one record whose members are named like the columns. Its line and
// quote rules are its own (the grid tables go through CSVTable): lines end at CR LF, LF CR, LF or CR;
// a comma splits only when an even number of quotes follows it on its line; values lose their
// surrounding quotes and every backslash; a line whose first value is empty is skipped.
class CsvParsingUtility {
public:
    // The rules above as regular expressions. The splitter below gives the same results in one pass
    // per line, without a regex engine.
    static constexpr std::string_view LineSplitRe = "\\r\\n|\\n\\r|\\n|\\r";
    static constexpr std::string_view SplitRe = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    static constexpr char TrimChars = '"';

    // One map per data line, made when asked for.
    static CsvSequence<CsvStringDict> ParseAsStringDicts(std::string csvContents) {
        return CsvSequence<CsvStringDict>(std::make_shared<const std::string>(std::move(csvContents)),
                                          [](CsvStringDict& dict) { return std::move(dict); });
    }

    // One record per data line, made when asked for. T's settable members are the entries of its member
    // table (RUNTIME_JSON_MEMBERS) whose type is text or primitive, in table order, matched to the
    // columns by their table name, case-sensitively. Columns without a member are ignored; members
    // without a column keep their constructed values.
    //
    // A line with fewer values than the header has names leaves the members of the names it lacks as
    // constructed; empty values past the last name are dropped. A value past the last name that is
    // not empty belongs to no column, and what its author typed would be lost: such a line fails the
    // sequence there with CsvShapeError.
    template <Runtime::JsonRecord T>
        requires std::is_default_constructible_v<T>
    static CsvSequence<T> ParseAsType(std::string csvContents) {
        return CsvSequence<T>(std::make_shared<const std::string>(std::move(csvContents)), &FillRecord<T>, true);
    }

    // The whole table as a list, parsed on a worker and delivered on the main thread; a failing line
    // fails the task with its error.
    template <Runtime::JsonRecord T>
        requires std::is_default_constructible_v<T>
    static Runtime::Task<std::vector<T>> ParseAsTypeAsync(std::string csvContents) {
        return Runtime::RunOnThreadPool([text = std::move(csvContents)]() mutable {
            std::vector<T> records;
            for (T& record : ParseAsType<T>(std::move(text))) records.push_back(std::move(record));
            return records;
        });
    }

    // A value text as T: text as it is; integers as a 64-bit decimal integer (surrounding white space
    // and a leading sign allowed) narrowed to T, out of range an overflow error; floating point in the
    // invariant form ("." decimal point, "," group separator, optional exponent and sign, white space
    // around); flags "True"/"False" in any case with white space around. Any other T, characters
    // included, fails with std::out_of_range "Unsupported field type: " + the type's name.
    template <class T>
    static T ParseValueAs(std::string_view value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            return CsvDetail::ParseBool(value);
        } else if constexpr (CsvDetail::IsInteger<T> && std::is_signed_v<T>) {
            return static_cast<T>(CsvDetail::ParseSigned(value, std::numeric_limits<T>::min(),
                                                         std::numeric_limits<T>::max(), TypeNameOf<T>()));
        } else if constexpr (CsvDetail::IsInteger<T>) {
            return static_cast<T>(CsvDetail::ParseUnsigned(value, std::numeric_limits<T>::max(), TypeNameOf<T>()));
        } else if constexpr (std::is_same_v<T, double>) {
            return CsvDetail::ParseDouble(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return CsvDetail::ParseFloat(value);
        } else {
            CsvDetail::ThrowUnsupported(TypeNameOf<T>());
        }
    }

private:
    template <class T>
    static T FillRecord(CsvStringDict& values) {
        T record{};
        std::apply([&](const auto&... member) { (SetMember(record, member, values), ...); }, Runtime::JsonMembersOf<T>());
        return record;
    }

    template <class T, class Member>
    static void SetMember(T& record, const Member& member, const CsvStringDict& values) {
        using M = typename Member::MemberType;
        if constexpr (CsvDetail::IsSupportedMember<M>) {
            auto found = values.find(member.name);
            if (found == values.end()) return;
            try {
                record.*(member.pointer) = ParseValueAs<M>(found->second);
            } catch (const CsvFormatError&) {
                CsvDetail::RethrowForMember(member.name);
            } catch (const CsvOverflowError&) {
                CsvDetail::RethrowForMember(member.name);
            }
        }
    }
};

}  // namespace Tarnwick::Utility
