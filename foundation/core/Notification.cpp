/*
 * Builds a notification's data from a flat list of keys and values, and reads single entries back
 * as a requested type. The getters go through RequireValue, which goes through RequireData, so
 * missing data or a missing key throws before any conversion is tried.
 */
#include "foundation/core/Notification.h"

#include <string>

#include "foundation/core/EventExtensions.h"

namespace Tarnwick {

ContextPtr Notification::ParametersFromValues(const std::vector<Value>& args) {
    // Checked before the loop, so args[i + 1] is always in range.
    if (args.size() % 2 != 0) {
        Extensions::detail::LogError("NotificationManager Error: Parameters requires an even number of arguments!");
        return nullptr;
    }
    auto context = MakeContext();
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const Value& key = args[i];
        if (key.Kind() != ValueKind::String)
            throw std::invalid_argument("Notification::Parameters: the key at position " + std::to_string(i) +
                                        " is a [" + key.StoredTypeName() + "], not a text");
        // Add refuses a key that is already there, naming it.
        context->Add(key.AsStringView(), args[i + 1]);
    }
    return context;
}

const Context& Notification::RequireData() const {
    if (!data) throw std::logic_error("Notification [" + name + "] carries no data");
    return *data;
}

const Value& Notification::RequireValue(std::string_view key) const {
    const Value* stored = RequireData().Find(key);
    if (stored == nullptr)
        throw std::out_of_range("Notification [" + name + "] has no key [" + std::string(key) + "]");
    return *stored;
}

template <class T>
T Notification::ConvertNumber(std::string_view key) const {
    const Value& stored = RequireValue(key);
    // A stored none is answered here and never reaches ConvertTo.
    if (stored.IsNull()) return T{};
    return stored.ConvertTo<T>(key);
}

bool Notification::GetBool(std::string_view key) const {
    const Value& stored = RequireValue(key);
    bool value = false;
    // Both tests must pass, and a stored none throws here, whereas the number and text getters
    // turn it into 0 or an empty text.
    if (!stored.Is<bool>() || !stored.TryCast(value))
        throw ConversionError(Value::ConversionFailureMessage(key, TypeNameOf<bool>(), stored));
    return value;
}

std::int32_t Notification::GetInt(std::string_view key) const { return ConvertNumber<std::int32_t>(key); }
std::int64_t Notification::GetLong(std::string_view key) const { return ConvertNumber<std::int64_t>(key); }
float Notification::GetFloat(std::string_view key) const { return ConvertNumber<float>(key); }

std::string Notification::GetString(std::string_view key) const {
    const Value& stored = RequireValue(key);
    if (stored.IsNull()) return {};
    if (stored.Kind() != ValueKind::String)
        throw ConversionError(Value::ConversionFailureMessage(key, TypeNameOf<std::string>(), stored));
    // Returns a copy, so the result stays valid if the context is changed or released later.
    return std::string(stored.AsStringView());
}

}  // namespace Tarnwick
