/*
 * Keeps the identity of the installation and its player, plus a map of custom attributes, in the
 * shared key-value store. Attributes are stored as JSON text: GetSavedAttributes parses it into a
 * Context, and SaveAttributes writes one back. CustomProperties loads that map once and keeps it
 * in process state, and SetCustomProperty changes the kept map before saving all of it. The
 * advertising identifier is the exception, as it is asked of the platform asynchronously on each
 * call and not stored here.
 */
#include "foundation/platform/UserProperties.h"

#include <chrono>
#include <exception>
#include <limits>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ProcessState.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/AdvertisingIdentifier.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/Guid.h"

namespace OrrenvaleSDK::Utilities {

using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::Value;

namespace {

// Read from the store once and then kept for the rest of the process.
struct CustomPropertiesState {
    static constexpr std::string_view Name = "UserProperties";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    ContextPtr customProperties;
};

// Declared ahead because ToContext and ToValue call each other to walk nested objects.
Value ToValue(const Runtime::OrderedJson& token);

ContextPtr ToContext(const Runtime::OrderedJson& object) {
    auto context = Tarnwick::MakeContext();
    for (const auto& [key, member] : object.items()) context->Set(key, ToValue(member));
    return context;
}

Value ToValue(const Runtime::OrderedJson& token) {
    switch (token.type()) {
        case Runtime::OrderedJson::value_t::null: return Value();
        case Runtime::OrderedJson::value_t::boolean: return token.get<bool>();
        case Runtime::OrderedJson::value_t::number_integer: return token.get<std::int64_t>();
        case Runtime::OrderedJson::value_t::number_unsigned: {
            const auto value = token.get<std::uint64_t>();
            // Values up to 9223372036854775807 fit a signed 64-bit integer and stay exact. One
            // more, 9223372036854775808, no longer fits and becomes a double, which cannot hold
            // every integer of that size.
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(value);
            return static_cast<double>(value);
        }
        case Runtime::OrderedJson::value_t::number_float: return token.get<double>();
        case Runtime::OrderedJson::value_t::string: return token.get<std::string>();
        case Runtime::OrderedJson::value_t::object: return ToContext(token);
        case Runtime::OrderedJson::value_t::array: {
            // Starts true, so an empty array becomes an empty context array. One element that is
            // not an object sends the whole array to the text branch: [1,2] becomes the string
            // "[1,2]", and so does a mix of objects and numbers. Once saved again, such a list is
            // a JSON string, not an array.
            bool objects = true;
            for (const auto& element : token) objects = objects && element.is_object();
            if (objects) {
                auto array = std::make_shared<ContextArray>();
                for (const auto& element : token) array->push_back(ToContext(element));
                return array;
            }
            // A list of plain values has no typed home in a context; its text keeps it intact.
            return token.dump();
        }
        case Runtime::OrderedJson::value_t::binary:
        case Runtime::OrderedJson::value_t::discarded: break;
    }
    // Reached for the binary and discarded types, which become a null value.
    return Value();
}

}  // namespace

std::string UserProperties::VendorId() { return Runtime::SystemInformation::Facts().deviceUniqueIdentifier; }

std::optional<std::string> UserProperties::UserId() {
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(UserIdKey)) return std::nullopt;
    return store.GetString(UserIdKey);
}

void UserProperties::SetUserId(std::optional<std::string> value) {
    auto& store = Runtime::KeyValueStore::Shared();
    // Only an absent value deletes the key; an empty string is stored like any other id.
    if (value)
        store.SetString(UserIdKey, std::move(*value));
    else
        store.DeleteKey(UserIdKey);
}

std::string UserProperties::InstallationId() {
    auto& store = Runtime::KeyValueStore::Shared();
    std::string id = store.GetString(InstallationIdKey);
    // An empty text counts as no id, so it is replaced. The new id is stored before it is
    // returned, which lets the next call find the same one.
    if (!id.empty()) return id;
    id = Runtime::Guid::NewGuid().ToString();
    store.SetString(InstallationIdKey, id);
    return id;
}

// Separate from SystemInfoManager::Platform, with other spellings and no store names: WebGL is
// "Unknown" here but "social" there.
std::string UserProperties::Platform() {
    switch (Runtime::SystemInformation::Facts().platform) {
        case Runtime::RuntimePlatform::IPhonePlayer: return "iOS";
        case Runtime::RuntimePlatform::Android: return "Android";
        default: return "Unknown";
    }
}

ContextPtr UserProperties::GetSavedAttributes() {
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(SavedAttributesKey)) return nullptr;
    try {
        const auto json = Runtime::JsonSerializer::Parse(store.GetString(SavedAttributesKey), SavedAttributesKey);
        // Thrown inside the try so that valid JSON of the wrong shape, such as [1], takes the same
        // path as malformed text: logged, then null.
        if (!json.is_object()) throw Runtime::JsonError("the saved attributes are not a JSON object");
        return ToContext(json);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Exception: ") + e.what());
        return nullptr;
    }
}

void UserProperties::SaveAttributes(const ContextPtr& attributes) {
    auto& store = Runtime::KeyValueStore::Shared();
    if (attributes)
        store.SetString(SavedAttributesKey, JsonExtensions::ToJson(*attributes));
    else if (store.HasKey(SavedAttributesKey))
        store.DeleteKey(SavedAttributesKey);
}

const ContextPtr& UserProperties::CustomProperties() {
    auto& _customProperties = Tarnwick::ProcessState::Of<CustomPropertiesState>().customProperties;
    if (!_customProperties) {
        _customProperties = GetSavedAttributes();
        // Nothing stored and unreadable text both lead to an empty map, which is then kept, so the
        // store is not read again through this method. A direct SaveAttributes call changes the
        // store but not this map.
        if (!_customProperties) _customProperties = Tarnwick::MakeContext();
    }
    return _customProperties;
}

void UserProperties::SetCustomProperty(std::string_view name, Value value) {
    const ContextPtr& properties = CustomProperties();
    if (value.IsNull()) {
        // Leaves before the save when the name was absent, which avoids rewriting an unchanged
        // map.
        if (!properties->Remove(name)) return;
    } else {
        properties->Set(name, std::move(value));
    }
    SaveAttributes(properties);
}

Runtime::Task<std::optional<std::string>> UserProperties::GetAdvertisingId() {
    // The query and the request are locals of the coroutine, so both stay alive while it is
    // suspended on the answer.
    auto query = Runtime::AdvertisingIdentifier::Current();
    auto request = query->Request(std::chrono::milliseconds(AdvertisingIdTimeLimitMilliseconds));
    const auto answer = co_await request;
    if (answer.advertisingId) co_return answer.advertisingId;
    Runtime::PlatformLog::Warning("No advertising identifier: " + answer.errorText);
    co_return std::nullopt;
}


}  // namespace OrrenvaleSDK::Utilities
