#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/Value.h"

namespace Tarnwick {

class Notification;
// Notifications are shared: the poster, the bus and every recipient hold the very same object.
using NotificationPtr = std::shared_ptr<Notification>;

// One post on the bus: who sent it, what it is called and the facts that go with it. The bus reads only
// the name; `data` is handed on as it is, so what one recipient writes into it the next one sees.
class Notification {
public:
    Notification() = default;
    Notification(const void* aSender, std::string aName) : sender(aSender), name(std::move(aName)) {}
    Notification(const void* aSender, std::string aName, ContextPtr aData)
        : sender(aSender), name(std::move(aName)), data(std::move(aData)) {}

    // A notification without a sender whose data is Parameters(args...).
    template <class... Args>
    static NotificationPtr Create(std::string aName, Args&&... args) {
        return std::make_shared<Notification>(nullptr, std::move(aName), Parameters(std::forward<Args>(args)...));
    }

    // Alternating keys and values, ("amount", 3, "itemType", "Coins"), to a new context. An odd count
    // is logged as an error and gives none; a key that is not a text, or a key given twice, throws
    // std::invalid_argument.
    template <class... Args>
    static ContextPtr Parameters(Args&&... args) {
        std::vector<Value> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(std::forward<Args>(args)), ...);
        return ParametersFromValues(values);
    }
    static ContextPtr ParametersFromValues(const std::vector<Value>& args);

    // Typed reads of `data`. Each throws when there is no data (std::logic_error) or no such key
    // (std::out_of_range), and a ConversionError when the stored value does not fit.
    // Exactly a bool.
    bool GetBool(std::string_view key) const;
    // Converted with the game's one conversion rule; a stored none reads as 0.
    std::int32_t GetInt(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    // A text, or empty for a stored none.
    std::string GetString(std::string_view key) const;
    // Exactly a T (a shared object may also be of a derived type; none reads as T's empty value where
    // T can be empty).
    template <class T>
    T Get(std::string_view key) const {
        const Value& stored = RequireValue(key);
        T value{};
        if (!stored.TryCast(value)) throw ConversionError(Value::ConversionFailureMessage(key, TypeNameOf<T>(), stored));
        return value;
    }
    // `value` is T's default first. False when there is no such key or the stored value is not a T; a
    // stored none gives true for shared objects and texts and false for plain values. Throws when
    // there is no data at all.
    template <class T>
    bool TryGet(std::string_view key, T& value) const {
        value = T{};
        const Value* stored = RequireData().Find(key);
        if (stored == nullptr) return false;
        if (stored->TryCast(value)) return true;
        value = T{};
        return false;
    }

    // Never read by the bus; identity only, never dereferenced.
    const void* sender = nullptr;
    std::string name;
    ContextPtr data;

private:
    const Context& RequireData() const;
    const Value& RequireValue(std::string_view key) const;
    template <class T>
    T ConvertNumber(std::string_view key) const;
};

}  // namespace Tarnwick
