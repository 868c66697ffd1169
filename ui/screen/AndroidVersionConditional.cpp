/*
 * Invokes onConditionMet once on Awake when the Android API level satisfies the configured
 * comparison. The level is parsed from the operating system text, which comes from the mock table
 * when the mock is on and from the running system otherwise. Without a readable level nothing is
 * invoked, whichever condition is chosen.
 */
#include "ui/screen/AndroidVersionConditional.h"

#include <cctype>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/SystemInformation.h"

// Each text keeps the "API-" marker followed by two digits, which is the form TryReadApiLevel
// looks for.
std::map<AndroidVersionConditional::AndroidApiLevel, std::string> AndroidVersionConditional::DefaultMockOsStrings() {
    return {
        {AndroidApiLevel::Android8_27, "Android OS 8.0.0 / API-27"},
        {AndroidApiLevel::Android9_28, "Android OS 9.0.0 / API-28"},
        {AndroidApiLevel::Android10_29, "Android OS 10.0.0 / API-29"},
        {AndroidApiLevel::Android11_30, "Android OS 11.0.0 / API-30"},
        {AndroidApiLevel::Android12_31, "Android OS 12.0.0 / API-31"},
        {AndroidApiLevel::Android12L_32, "Android OS 12.1.0 / API-32"},
        {AndroidApiLevel::Android13_33, "Android OS 13.0.0 / API-33"},
    };
}

void AndroidVersionConditional::Awake() {
    if (ShouldTriggerCondition()) onConditionMet.Invoke();
}

// Writes api only on success, so a caller's value survives a failed read.
bool AndroidVersionConditional::TryReadApiLevel(const std::string& osText, int& api) {
    const std::size_t at = osText.find("API-");
    // Two characters must follow; a shorter text has no level rather than a partial one.
    if (at == std::string::npos || at + 6 > osText.size()) return false;
    // For "Android OS 13.0.0 / API-33" the marker is at 20 and the text is 26 long, so the two
    // characters just fit and give "33".
    std::string digits = osText.substr(at + 4, 2);
    // An integer with optional spaces around it and an optional sign, as integers are usually read.
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.pop_back();
    std::size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
    // Nothing but spaces or a lone sign is not a number.
    if (i == digits.size()) return false;
    int value = 0;
    for (; i < digits.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
        // "33" builds up as 3, then 3 * 10 + 3 = 33.
        value = value * 10 + (digits[i] - '0');
    }
    api = negative ? -value : value;
    return true;
}

bool AndroidVersionConditional::ShouldTriggerCondition() {
    if (turnMockOn) {
        const auto it = mockOsStrings.find(mockAndroidVersion);
        if (it == mockOsStrings.end()) {
            if (auto debug = Tarnwick::GameSystems::TryGet<IDebug>())
                debug->Log("Mock Android Version is not defined.");
            return false;
        }
        // The mock replaces only the text; parsing and comparison below are shared, and the
        // platform check is skipped, so the mock also works off Android.
        osString = it->second;
    } else {
        const Runtime::SystemFacts facts = Runtime::SystemInformation::Facts();
        // Off Android even the negated conditions stay false.
        if (facts.platform != Runtime::RuntimePlatform::Android) return false;
        osString = facts.operatingSystem;
    }
    int api = 0;
    if (!TryReadApiLevel(osString, api)) return false;
    switch (condition) {
        case AndroidCondition::Is:
            return api == targetApiLevel;
        case AndroidCondition::IsNot:
            return api != targetApiLevel;
        // The "Not" in the combined names negates the whole phrase: not (equal or less) is the
        // same as greater. With a target of 30, level 31 passes and 30 does not.
        case AndroidCondition::IsGreaterThan:
        case AndroidCondition::IsNotEqualToOrLessThan:
            return api > targetApiLevel;
        case AndroidCondition::IsNotGreaterThan:
        case AndroidCondition::IsEqualToOrLessThan:
            return api <= targetApiLevel;
        case AndroidCondition::IsLessThan:
        case AndroidCondition::IsNotEqualToOrGreaterThan:
            return api < targetApiLevel;
        case AndroidCondition::IsNotLessThan:
        case AndroidCondition::IsEqualToOrGreaterThan:
            return api >= targetApiLevel;
    }
    return false;
}
