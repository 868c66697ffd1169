#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Value.h"
#include "runtime/core/Task.h"

namespace OrrenvaleSDK::Utilities {

// Who this installation and its player are. The three keys are written to the key-value store
// directly, not through the write queue, so that an id made now is readable at once. Main thread only.
class UserProperties {
public:
    static constexpr std::string_view InstallationIdKey = "Tarnwick.AnalyticsService.storedUid";
    static constexpr std::string_view UserIdKey = "Tarnwick.OrrenvaleSDK.storedUserId";
    static constexpr std::string_view SavedAttributesKey = "Tarnwick.OrrenvaleSDK.analytics.savedAttributes";
    static constexpr int AdvertisingIdTimeLimitMilliseconds = 1000;

    // The device's unique identifier as the platform reports it (empty when it has none).
    static std::string VendorId();

    // The cloud user id; none when never stored. Setting none deletes it.
    static std::optional<std::string> UserId();
    static void SetUserId(std::optional<std::string> value);

    // Made once per installation: a random GUID in lower-case 8-4-4-4-12 form, stored on first use.
    static std::string InstallationId();

    // "iOS", "Android", or "Unknown" elsewhere.
    static std::string Platform();

    // The stored custom attributes, or null when none are stored or the stored text is not a JSON
    // object (the error is logged). Integers read back as 64-bit, fractions as double, nested objects
    // as contexts and arrays of objects as context arrays.
    static Tarnwick::ContextPtr GetSavedAttributes();
    // Writes the attributes as one JSON object; null deletes the key.
    static void SaveAttributes(const Tarnwick::ContextPtr& attributes);
    // The attributes of this run: the stored ones on first use, or a new empty map. Always the same
    // object, so holders see later changes.
    static const Tarnwick::ContextPtr& CustomProperties();
    // A value adds or replaces the attribute, a null value removes it; either way the whole map is then
    // saved, except that removing an absent name changes and saves nothing.
    static void SetCustomProperty(std::string_view name, Tarnwick::Value value);

    // The advertising identifier, asked of the platform with a limit of 1000 ms. None when the platform
    // has none (a desktop, a user who opted out, or no answer in time): the reason goes to the platform
    // log, and nobody has to fail for want of an identifier.
    static Runtime::Task<std::optional<std::string>> GetAdvertisingId();
};

}  // namespace OrrenvaleSDK::Utilities
