#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/core/TypeName.h"
#include "runtime/time/DateTime.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

class Context;

template <>
struct TypeName<Runtime::DateTime> {
    static std::string Get() { return "DateTime"; }
};

// A present value that cannot be read as the wanted type.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ValueKind : std::uint8_t { Null, Bool, Int32, Int64, Float, Double, String, Enum, DateTime, Record, Object };

// The general number form of the invariant culture with the shortest text that reads back to the same
// value: 2.5, 0.1, 1E+20, 1E-05, NaN, Infinity. Shared by every text that shows a floating value.
std::string FormatGeneral(double value);
std::string FormatGeneral(float value);

// Targets for which a stored null reads as their empty value rather than failing: the types that are
// references in the data's own terms (shared objects, texts, lists). Records may specialise it.
template <class T>
struct NullableTarget : std::false_type {};
template <class T>
struct NullableTarget<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct NullableTarget<std::vector<T>> : std::true_type {};
template <>
struct NullableTarget<std::string> : std::true_type {};

// The identity of one enumeration type, shared by every value of that type.
struct EnumInfo {
    const std::type_info* type;
    std::string_view fullName;
    std::optional<std::string_view> (*nameOf)(std::int64_t);
};

template <Runtime::NamedEnum E>
const EnumInfo& EnumInfoOf() {
    static const EnumInfo info{&typeid(E), Runtime::EnumTypeName<E>(), [](std::int64_t number) {
                                   return Runtime::EnumName(static_cast<E>(number));
                               }};
    return info;
}

namespace detail {
template <class T>
struct SharedPtrTraits : std::false_type {};
template <class T>
struct SharedPtrTraits<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct OptionalTraits : std::false_type {};
template <class T>
struct OptionalTraits<std::optional<T>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
inline constexpr bool IsCharType = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                   std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                   std::is_same_v<T, char32_t>;
template <class T>
inline constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !IsCharType<T>;
template <class T>
inline constexpr bool IsText = std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>;
}  // namespace detail

// One value of a context dictionary. It keeps its run-time type: null, bool, 32- and 64-bit integers,
// float, double, text, an enumeration value, a date-time, a record (stored by copy) or a shared object
// (a std::shared_ptr, shared and never copied). Copies are cheap: texts, records and objects sit behind
// one shared immutable payload, everything else inline. Values are safe to read from several threads.
class Value {
public:
    // The shared payload of a record or an object.
    class Holder {
    public:
        virtual ~Holder() = default;
        virtual const std::type_info& Type() const noexcept = 0;
        virtual bool IsObject() const noexcept = 0;
        virtual bool IsConstObject() const noexcept { return false; }
        virtual std::string TypeName() const = 0;
        virtual std::string Text() const = 0;
        virtual bool Equals(const Holder& other) const = 0;
        virtual const void* Address() const noexcept = 0;
        // Objects only: what keeps the object alive, and a throw of its pointer, so that a read as a
        // base class can ask the language whether the stored type converts.
        virtual std::shared_ptr<void> Owner() const { return nullptr; }
        [[noreturn]] virtual void ThrowPointer() const { throw std::logic_error("not an object"); }
    };

    Value() noexcept = default;
    Value(const Value&) = default;
    Value& operator=(const Value&) = default;
    Value(Value&& other) noexcept : _kind(other._kind), _data(std::move(other._data)) { other.Reset(); }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            _kind = other._kind;
            _data = std::move(other._data);
            other.Reset();
        }
        return *this;
    }

    // Any storable value: nullptr, bool, integers, float, double, texts, named enumerations,
    // Runtime::DateTime, std::optional (none is null), std::shared_ptr objects (null is null), and
    // copyable records. Contexts travel as ContextPtr, never by copy.
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    Value(T&& value) {  // NOLINT: implicit on purpose, contexts are filled as ctx.Set("k", 5)
        Assign(std::forward<T>(value));
    }

    ValueKind Kind() const noexcept { return _kind; }
    bool IsNull() const noexcept { return _kind == ValueKind::Null; }

    // The full name of the stored type ("int32", "Tarnwick.Spades.Card"); "null" for null.
    std::string StoredTypeName() const;
    // The text form: "True"/"False", decimal integers, floats in the general form, texts unchanged,
    // enumerations by member name, date-times in ISO round-trip form, records and objects by their own
    // ToString() when they have one, else by their type's full name; empty for null.
    std::string ToString() const;

    // The text without a copy; empty unless the value is a text.
    std::string_view AsStringView() const noexcept;
    // The stored enumeration's type and number; none unless the value is an enumeration.
    const EnumInfo* EnumType() const noexcept;
    std::int64_t EnumNumber() const noexcept;

    // Exactly a T (any integer type of the stored width and signedness; for shared objects, exactly the
    // stored pointee type).
    template <class T>
    bool Is() const noexcept;

    // The stored record itself when it is exactly a T, without copying it; null otherwise. Valid as
    // long as this value (or a copy of it) lives.
    template <class T>
    const T* RecordIf() const noexcept {
        if (_kind != ValueKind::Record || HolderPtr()->Type() != typeid(T)) return nullptr;
        return static_cast<const T*>(HolderPtr()->Address());
    }

    // The stored value as it is, without conversion: exactly a T, or for a shared object also one whose
    // pointee derives from T's; a null gives T's empty value for nullable targets and false otherwise.
    // `out` is left unchanged on false.
    template <class T>
    bool TryCast(T& out) const;

    // The one conversion rule of the game (typed context reads, the bus's getters, the value fetcher):
    // TryCast first; then numbers of any width to each other (floating to integer rounds half to even,
    // out of range fails), enumeration to its number, text parsed as a number (invariant culture), a
    // bool ("True"/"False", any case) or a date-time (ISO forms), bool to 1/0, number to bool (non-zero is
    // true), number, bool, date-time or enumeration to text. An enumeration target converts from text
    // only (member name, case-sensitive, or a number); a record target from nothing but itself.
    // `out` is left unchanged on false.
    template <class T>
    bool TryConvert(T& out) const;

    // TryConvert or a ConversionError with the standard message for `key`.
    template <class T>
    T ConvertTo(std::string_view key) const {
        T out{};
        if (TryConvert(out)) return out;
        throw ConversionError(ConversionFailureMessage(key, TypeNameOf<T>(), *this));
    }

    // "TryGetAs key [{key}] expected [{wantedType}] got a [{stored text}]".
    static std::string ConversionFailureMessage(std::string_view key, std::string_view wantedType, const Value& stored);

    // Same kind and equal payload; records by their own equality when they have one (else identity),
    // objects by identity. No conversion: 1 (int32) is not 1 (int64).
    bool operator==(const Value& other) const;

private:
    struct EnumValue {
        const EnumInfo* info;
        std::int64_t number;
    };
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, EnumValue,
                              Runtime::DateTime, std::shared_ptr<const std::string>, std::shared_ptr<const Holder>>;

    template <class T>
    class RecordHolder;
    template <class T>
    class ObjectHolder;

    void Reset() noexcept {
        _kind = ValueKind::Null;
        _data = std::monostate{};
    }

    template <class T>
    void Assign(T&& value);

    const Holder* HolderPtr() const noexcept {
        auto* holder = std::get_if<std::shared_ptr<const Holder>>(&_data);
        return holder ? holder->get() : nullptr;
    }

    // Conversion steps shared by every target type of a family.
    bool ReadInt64(std::int64_t& out) const;  // floating values rounded half to even
    bool ReadDouble(double& out) const;
    bool ReadFloat(float& out) const;
    bool ReadBool(bool& out) const;
    bool ReadText(std::string& out) const;
    bool ReadDateTime(Runtime::DateTime& out) const;

    ValueKind _kind = ValueKind::Null;
    Data _data;
};

template <class T>
class Value::RecordHolder final : public Value::Holder {
public:
    explicit RecordHolder(T value) : _value(std::move(value)) {}
    const std::type_info& Type() const noexcept override { return typeid(T); }
    bool IsObject() const noexcept override { return false; }
    std::string TypeName() const override { return TypeNameOf<T>(); }
    std::string Text() const override {
        if constexpr (detail::HasToString<T>)
            return _value.ToString();
        else
            return TypeNameOf<T>();
    }
    bool Equals(const Holder& other) const override {
        if (other.IsObject() || other.Type() != typeid(T)) return false;
        if constexpr (std::equality_comparable<T>)
            return _value == *static_cast<const T*>(other.Address());
        else
            return this == &other;
    }
    const void* Address() const noexcept override { return &_value; }

private:
    T _value;
};

template <class T>
class Value::ObjectHolder final : public Value::Holder {
public:
    explicit ObjectHolder(std::shared_ptr<T> object) : _object(std::move(object)) {}
    const std::type_info& Type() const noexcept override { return typeid(T); }
    bool IsObject() const noexcept override { return true; }
    bool IsConstObject() const noexcept override { return std::is_const_v<T>; }
    std::string TypeName() const override { return TypeNameOf<T>(); }
    std::string Text() const override {
        if constexpr (detail::HasToString<T>)
            return _object->ToString();
        else
            return TypeNameOf<T>();
    }
    bool Equals(const Holder& other) const override { return other.IsObject() && other.Address() == Address(); }
    const void* Address() const noexcept override { return _object.get(); }
    std::shared_ptr<void> Owner() const override {
        return std::const_pointer_cast<std::remove_const_t<T>>(_object);
    }
    [[noreturn]] void ThrowPointer() const override { throw _object.get(); }

private:
    std::shared_ptr<T> _object;
};

template <class T>
void Value::Assign(T&& input) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_null_pointer_v<U>) {
        Reset();
    } else if constexpr (std::is_same_v<U, bool>) {
        _kind = ValueKind::Bool;
        _data = static_cast<bool>(input);
    } else if constexpr (detail::IsCharType<U>) {
        static_assert(!detail::IsCharType<U>, "a character is ambiguous in a context: store a text or a number");
    } else if constexpr (detail::IsInteger<U>) {
        if constexpr (std::is_signed_v<U> ? sizeof(U) <= 4 : sizeof(U) < 4) {
            _kind = ValueKind::Int32;
            _data = static_cast<std::int32_t>(input);
        } else {
            if (!std::in_range<std::int64_t>(input))
                throw std::overflow_error("Value: " + std::to_string(input) + " does not fit a 64-bit integer");
            _kind = ValueKind::Int64;
            _data = static_cast<std::int64_t>(input);
        }
    } else if constexpr (std::is_same_v<U, float>) {
        _kind = ValueKind::Float;
        _data = static_cast<float>(input);
    } else if constexpr (std::is_floating_point_v<U>) {
        _kind = ValueKind::Double;
        _data = static_cast<double>(input);
    } else if constexpr (detail::IsText<U>) {
        if constexpr (std::is_pointer_v<U>) {
            if (input == nullptr) {
                Reset();
                return;
            }
        }
        _kind = ValueKind::String;
        _data = std::make_shared<const std::string>(std::string_view(input));
    } else if constexpr (std::is_enum_v<U>) {
        static_assert(Runtime::NamedEnum<U>, "declare the enumeration's names with RUNTIME_ENUM_NAMES");
        _kind = ValueKind::Enum;
        _data = EnumValue{&EnumInfoOf<U>(), static_cast<std::int64_t>(input)};
    } else if constexpr (std::is_same_v<U, Runtime::DateTime>) {
        _kind = ValueKind::DateTime;
        _data = input;
    } else if constexpr (detail::OptionalTraits<U>::value) {
        if (input.has_value())
            Assign(*std::forward<T>(input));
        else
            Reset();
    } else if constexpr (detail::SharedPtrTraits<U>::value) {
        using Element = typename detail::SharedPtrTraits<U>::Element;
        if (!input) {
            Reset();
            return;
        }
        _kind = ValueKind::Object;
        _data = std::shared_ptr<const Holder>(std::make_shared<ObjectHolder<Element>>(std::forward<T>(input)));
    } else {
        static_assert(!std::is_pointer_v<U>, "store objects as std::shared_ptr, never as raw pointers");
        static_assert(!std::is_same_v<U, Context>, "contexts travel by reference: store a ContextPtr");
        static_assert(std::is_class_v<U> && std::is_copy_constructible_v<U>, "a stored record must be copyable");
        _kind = ValueKind::Record;
        _data = std::shared_ptr<const Holder>(std::make_shared<RecordHolder<U>>(std::forward<T>(input)));
    }
}

template <class T>
bool Value::Is() const noexcept {
    if constexpr (std::is_same_v<T, bool>) {
        return _kind == ValueKind::Bool;
    } else if constexpr (detail::IsInteger<T>) {
        if constexpr (std::is_signed_v<T> && sizeof(T) == 4) return _kind == ValueKind::Int32;
        if constexpr (std::is_signed_v<T> && sizeof(T) == 8) return _kind == ValueKind::Int64;
        return false;
    } else if constexpr (std::is_same_v<T, float>) {
        return _kind == ValueKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return _kind == ValueKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return _kind == ValueKind::String;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (Runtime::NamedEnum<T>) {
            return _kind == ValueKind::Enum && *std::get<EnumValue>(_data).info->type == typeid(T);
        }
        return false;
    } else if constexpr (std::is_same_v<T, Runtime::DateTime>) {
        return _kind == ValueKind::DateTime;
    } else if constexpr (detail::SharedPtrTraits<T>::value) {
        using Element = typename detail::SharedPtrTraits<T>::Element;
        const Holder* holder = HolderPtr();
        return _kind == ValueKind::Object && holder->Type() == typeid(Element) &&
               (std::is_const_v<Element> || !holder->IsConstObject());
    } else if constexpr (std::is_class_v<T>) {
        return _kind == ValueKind::Record && HolderPtr()->Type() == typeid(T);
    } else {
        return false;
    }
}

template <class T>
bool Value::TryCast(T& out) const {
    if constexpr (std::is_same_v<T, Value>) {
        out = *this;
        return true;
    } else {
        if (_kind == ValueKind::Null) {
            if constexpr (NullableTarget<T>::value) {
                out = T{};
                return true;
            }
            return false;
        }
        if constexpr (detail::SharedPtrTraits<T>::value) {
            using Element = typename detail::SharedPtrTraits<T>::Element;
            if (_kind != ValueKind::Object) return false;
            const Holder& holder = *HolderPtr();
            if (Is<T>()) {
                out = std::shared_ptr<Element>(holder.Owner(), static_cast<Element*>(const_cast<void*>(holder.Address())));
                return true;
            }
            // A base class of the stored type: only a throw asks the language about any type pair.
            try {
                holder.ThrowPointer();
            } catch (Element* pointer) {
                out = std::shared_ptr<Element>(holder.Owner(), pointer);
                return true;
            } catch (...) {
            }
            return false;
        } else {
            if (!Is<T>()) return false;
            if constexpr (std::is_same_v<T, bool>) {
                out = std::get<bool>(_data);
            } else if constexpr (detail::IsInteger<T>) {
                if constexpr (sizeof(T) == 4)
                    out = static_cast<T>(std::get<std::int32_t>(_data));
                else
                    out = static_cast<T>(std::get<std::int64_t>(_data));
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                out = std::get<T>(_data);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out = *std::get<std::shared_ptr<const std::string>>(_data);
            } else if constexpr (std::is_enum_v<T>) {
                out = static_cast<T>(std::get<EnumValue>(_data).number);
            } else if constexpr (std::is_same_v<T, Runtime::DateTime>) {
                out = std::get<Runtime::DateTime>(_data);
            } else if constexpr (std::is_class_v<T>) {
                out = *static_cast<const T*>(HolderPtr()->Address());
            } else {
                return false;
            }
            return true;
        }
    }
}

template <class T>
bool Value::TryConvert(T& out) const {
    if (TryCast(out)) return true;
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(out);
    } else if constexpr (detail::IsInteger<T>) {
        std::int64_t number = 0;
        if (!ReadInt64(number) || !std::in_range<T>(number)) return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(out);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadDouble(out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadText(out);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(Runtime::NamedEnum<T>, "declare the enumeration's names with RUNTIME_ENUM_NAMES");
        if (_kind != ValueKind::String) return false;
        if (auto parsed = Runtime::EnumParse<T>(AsStringView(), false)) {
            out = *parsed;
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<T, Runtime::DateTime>) {
        return ReadDateTime(out);
    } else {
        return false;
    }
}

}  // namespace Tarnwick
