#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Tarnwick {

// An object waiting in the write queue, kept by reference: it is turned into text only when the
// queue is flushed, so it is stored as it is then.
class QueuedObject {
public:
    template <class T>
    static QueuedObject Of(std::shared_ptr<const T> value, std::function<std::string(const T&)> toJson) {
        QueuedObject q;
        q._type = typeid(T);
        q._typeName = typeid(T).name();
        q._value = value;
        q._toJson = [value, toJson = std::move(toJson)] { return toJson(*value); };
        return q;
    }

    std::type_index Type() const { return _type; }
    // The object when it is a T, else null.
    template <class T>
    const T* As() const {
        return _type == typeid(T) ? static_cast<const T*>(_value.get()) : nullptr;
    }
    std::string ToJson() const { return _toJson(); }
    std::string TypeName() const;

private:
    QueuedObject() : _type(typeid(void)) {}
    std::type_index _type;
    const char* _typeName = "";
    std::shared_ptr<const void> _value;
    std::function<std::string()> _toJson;
};

// How a queued object becomes stored text: a custom serialiser for its key when there is one (only
// "Statistics" has one), else the compact JSON of the game's JSON helper.
class PrefsJsonByKey {
public:
    static std::string Serialize(std::string_view key, const QueuedObject& content);

    // Parses with the library's plain settings, not the game's; the key only names the errors.
    template <class T>
    static T Deserialize(std::string_view key, std::string_view json);

private:
    static const std::map<std::string, std::function<std::string(const QueuedObject&)>, std::less<>>& CustomSerializeByKey();
};

}  // namespace Tarnwick

#include "runtime/json/JsonSerializer.h"

template <class T>
T Tarnwick::PrefsJsonByKey::Deserialize(std::string_view key, std::string_view json) {
    return Runtime::JsonSerializer::Read<T>(json, Runtime::JsonProfile::Plain, key);
}
