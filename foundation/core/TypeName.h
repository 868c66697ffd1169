#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/util/Demangle.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

namespace detail {
// "Tarnwick::Spades::Card" reads as "Tarnwick.Spades.Card", the way enumeration names are declared.
inline std::string DottedTypeName(const std::type_info& type) {
    std::string name = Runtime::DemangledName(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}
}  // namespace detail

// The full name of a type as error messages and text forms show it. Records may specialise it:
//   template <> struct Tarnwick::TypeName<MyRecord> { static std::string Get() { return "Game.MyRecord"; } };
template <class T>
struct TypeName {
    static std::string Get() {
        if constexpr (Runtime::NamedEnum<T>)
            return std::string(Runtime::EnumTypeName<T>());
        else
            return detail::DottedTypeName(typeid(T));
    }
};

#define TARNWICK_PRIMITIVE_TYPE_NAME(Type, Name) \
    template <>                                  \
    struct TypeName<Type> {                      \
        static std::string Get() { return Name; } \
    };
TARNWICK_PRIMITIVE_TYPE_NAME(bool, "bool")
TARNWICK_PRIMITIVE_TYPE_NAME(char, "char")
TARNWICK_PRIMITIVE_TYPE_NAME(signed char, "int8")
TARNWICK_PRIMITIVE_TYPE_NAME(unsigned char, "uint8")
TARNWICK_PRIMITIVE_TYPE_NAME(short, "int16")
TARNWICK_PRIMITIVE_TYPE_NAME(unsigned short, "uint16")
TARNWICK_PRIMITIVE_TYPE_NAME(int, "int32")
TARNWICK_PRIMITIVE_TYPE_NAME(unsigned int, "uint32")
TARNWICK_PRIMITIVE_TYPE_NAME(long, "int64")
TARNWICK_PRIMITIVE_TYPE_NAME(unsigned long, "uint64")
TARNWICK_PRIMITIVE_TYPE_NAME(long long, "int64")
TARNWICK_PRIMITIVE_TYPE_NAME(unsigned long long, "uint64")
TARNWICK_PRIMITIVE_TYPE_NAME(float, "float")
TARNWICK_PRIMITIVE_TYPE_NAME(double, "double")
TARNWICK_PRIMITIVE_TYPE_NAME(long double, "double")
TARNWICK_PRIMITIVE_TYPE_NAME(std::string, "string")
#undef TARNWICK_PRIMITIVE_TYPE_NAME

template <class T>
struct TypeName<std::vector<T>> {
    static std::string Get() { return "List<" + TypeName<T>::Get() + ">"; }
};

// A shared object is named after what it points to.
template <class T>
struct TypeName<std::shared_ptr<T>> {
    static std::string Get() { return TypeName<std::remove_cv_t<T>>::Get(); }
};

template <class T>
std::string TypeNameOf() {
    return TypeName<std::remove_cvref_t<T>>::Get();
}

}  // namespace Tarnwick
