/*
 * Turns a queued object into the text that gets stored. Serialize looks the key up in a fixed
 * table first and falls back to the object's own ToJson, so a key without an entry needs nothing
 * here. Both paths read the object at the moment of the call.
 */
#include "foundation/core/PrefsJsonByKey.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/values/Statistic.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/util/Demangle.h"

namespace Tarnwick {

std::string QueuedObject::TypeName() const { return Runtime::DemangleRaw(_typeName); }

namespace {
// "Statistics" is written as [{"name":...,"amount":...}] with both members always present, which
// is what its reader expects; the general helper would drop zero amounts.
std::string SerializeStatistics(const QueuedObject& content) {
    // As matches the exact type only, so a vector of anything but Statistic gives null and takes
    // the error path below.
    if (const auto* statistics = content.As<std::vector<Statistic>>()) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& s : *statistics) array.push_back({{"name", s.name}, {"amount", s.amount}});
        return array.dump();
    }
    const std::string message =
        "Prefs key Statistics asked for custom serialization but something strange was passed in for content: " +
        content.TypeName();
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(message);
    else
        Runtime::PlatformLog::Error(message);
    // A wrong type is logged but still written through its own serialiser, so the value is not
    // dropped.
    return content.ToJson();
}
}  // namespace

const std::map<std::string, std::function<std::string(const QueuedObject&)>, std::less<>>& PrefsJsonByKey::CustomSerializeByKey() {
    // The transparent std::less<> lets find take the string_view key without building a
    // std::string.
    static const std::map<std::string, std::function<std::string(const QueuedObject&)>, std::less<>> byKey{
        {"Statistics", SerializeStatistics},
    };
    return byKey;
}

std::string PrefsJsonByKey::Serialize(std::string_view key, const QueuedObject& content) {
    const auto& custom = CustomSerializeByKey();
    if (auto it = custom.find(key); it != custom.end()) return it->second(content);
    return content.ToJson();
}

}  // namespace Tarnwick
