#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/json/JsonError.h"
#include "runtime/util/EnumNames.h"

namespace Infrastructure::Utilities::General {

// A member converter for enumerations read from hand-written or foreign data, where the value comes
// as a text in whatever case: "spade", "SPADE" or "3". It never writes: a member that carries it is
// left out of the JSON text. Use it in a member table:
//
//   RUNTIME_JSON_MEMBERS(SuitChoice,
//       (suit, "suit", Runtime::JsonWith(Infrastructure::Utilities::General::GenericEnumConverter<Suit>{})))
template <Runtime::NamedEnum TEnum>
class GenericEnumConverter {
public:
    GenericEnumConverter() = default;

    // A string token holding a member name (letter case ignored) or a decimal integer (the value of
    // that number, member or not). Anything else raises "Unable to parse <Name> from JSON.".
    TEnum Read(const nlohmann::ordered_json& token) const {
        if (token.is_string()) {
            if (auto value = Runtime::EnumParse<TEnum>(token.get_ref<const std::string&>(), true)) return *value;
        }
        throw Runtime::JsonError("Unable to parse " + std::string(TypeName()) + " from JSON.");
    }

    bool Write(nlohmann::ordered_json&, const TEnum&) const { return false; }

private:
    // The type's own name, without the namespaces of its full name.
    static std::string_view TypeName() {
        std::string_view full = Runtime::EnumTypeName<TEnum>();
        auto dot = full.rfind('.');
        return dot == std::string_view::npos ? full : full.substr(dot + 1);
    }
};

}  // namespace Infrastructure::Utilities::General
