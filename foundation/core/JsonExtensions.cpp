/*
 * Turns values and contexts into JSON trees by mutual recursion: a context writes each entry as a
 * value, and a value holding a context or an array of contexts comes back through
 * WriteContextObject. The profile is handed down unchanged. Errors pass outwards through each
 * level, which adds its own key or index.
 */
#include "foundation/core/JsonExtensions.h"

namespace Runtime {

using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::Value;
using Tarnwick::ValueKind;

namespace {

OrderedJson WriteContextObject(const std::shared_ptr<const Context>& context, JsonProfile profile) {
    if (!context) return nullptr;
    // A context may hold itself, directly or through an array.
    detail::JsonLoopGuard guard(context.get());
    return JsonAdapter<Context>::Write(*context, profile);
}

}  // namespace

OrderedJson JsonAdapter<Value>::Write(const Value& value, JsonProfile profile) {
    switch (value.Kind()) {
        case ValueKind::Null: return nullptr;
        case ValueKind::Bool: return value.ConvertTo<bool>("");
        case ValueKind::Int32:
        case ValueKind::Int64: return value.ConvertTo<std::int64_t>("");
        case ValueKind::Float: return detail::JsonWriteFloat(value.ConvertTo<float>(""));
        case ValueKind::Double: return detail::JsonWriteDouble(value.ConvertTo<double>(""));
        case ValueKind::String: return std::string(value.AsStringView());
        case ValueKind::Enum: {
            // Under the Game profile a named number becomes its name; a number without a name, or
            // another profile, gives the plain number. With Live = 1, 1 becomes "Live" and 7 stays
            // 7.
            if (profile == JsonProfile::Game) {
                if (auto name = value.EnumType()->nameOf(value.EnumNumber())) return std::string(*name);
            }
            return value.EnumNumber();
        }
        case ValueKind::DateTime: return JsonAdapter<DateTime>::Write(value.ConvertTo<DateTime>(""), profile);
        case ValueKind::Object: {
            if (value.Is<std::shared_ptr<const Context>>()) {
                std::shared_ptr<const Context> context;
                value.TryCast(context);
                return WriteContextObject(context, profile);
            }
            if (value.Is<std::shared_ptr<const ContextArray>>()) {
                std::shared_ptr<const ContextArray> array;
                value.TryCast(array);
                detail::JsonLoopGuard guard(array.get());
                // Starts as an array, so an empty one is written as [] and not as null.
                OrderedJson out = OrderedJson::array();
                for (std::size_t i = 0; i < array->size(); ++i) {
                    try {
                        out.push_back(WriteContextObject((*array)[i], profile));
                    } catch (JsonError& e) {
                        // The path grows from the inside out: a failure at "hp" in element 2 of
                        // "units" collects "hp", then 2, then "units".
                        e.PrependIndex(i);
                        throw;
                    }
                }
                return out;
            }
            return value.ToString();
        }
        case ValueKind::Record: return value.ToString();
    }
    return value.ToString();
}

OrderedJson JsonAdapter<Context>::Write(const Context& context, JsonProfile profile) {
    // An explicit object makes an empty context {}; a default-constructed JSON value would be
    // null.
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : context) {
        try {
            out[key] = JsonAdapter<Value>::Write(value, profile);
        } catch (JsonError& e) {
            e.PrependKey(key);
            throw;
        }
    }
    return out;
}

}  // namespace Runtime
