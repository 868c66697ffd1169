/*
 * Answers the rules' questions for a number: a key and a measure go in, a 64-bit whole number
 * comes out. FetchValue asks the context first and converts what it finds by its kind; a key the
 * context lacks goes to FetchOutsideContext, which turns to the inventory, the statistics, a
 * literal number or remote configuration. The overload with a number sends the fetched value on
 * through ModifiedValue.
 */
#include "rules/values/ValueFetcher.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/WholeNumbers.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "rules/values/WholeNumberConversion.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/util/SaturatingMath.h"

namespace Tarnwick {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;

using Dovrekant::Application::Configuration::RemoteConfigService;

std::int64_t Truncate(double value) { return TruncateToWhole<std::int64_t>(value); }

// Folds only the first argument, so the second must be given in lower case: "ADD" matches "add".
// Just the letters A to Z are folded, whatever the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view lowerCase) {
    if (a.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != lowerCase[i]) return false;
    }
    return true;
}

// "wins", "wins;add;2", "wins;sub;2": the statistic, moved by N for "add" and "sub".
std::int64_t FetchStatistic(std::string_view measure) {
    const std::size_t firstSeparator = measure.find(';');
    // Without a separator the position is npos, and substr then takes the whole text as the name.
    const std::string_view name = measure.substr(0, firstSeparator);
    const std::int64_t amount = GameSystems::Get<IStatistics>()->Get(name);
    if (firstSeparator == std::string_view::npos) return amount;

    const std::string_view rest = measure.substr(firstSeparator + 1);
    const std::size_t secondSeparator = rest.find(';');
    // An operation without a number, as in "wins;add", leaves the amount as it is.
    if (secondSeparator == std::string_view::npos) return amount;
    const std::string_view operation = rest.substr(0, secondSeparator);
    std::string_view third = rest.substr(secondSeparator + 1);
    // Parts after the third are dropped, so "wins;add;2;x" still adds 2.
    third = third.substr(0, third.find(';'));
    const std::optional<std::int32_t> n = ParseWholeNumber<std::int32_t>(TrimAsciiSpace(third));
    if (!n) return amount;
    if (operation == "add") return SaturatingAdd(amount, *n);
    if (operation == "sub") return SaturatingSubtract(amount, *n);
    return amount;
}

}  // namespace

std::int64_t ValueFetcher::FetchValue(std::string_view contextKey, const Context& context, std::string_view measure) {
    // An empty key reads 0 before the context is asked, while a key that is present with a null
    // value reads 1.
    if (contextKey.empty()) return 0;
    const Value* value = context.Find(contextKey);
    if (value == nullptr) return FetchOutsideContext(contextKey, measure);
    switch (value->Kind()) {
        case ValueKind::Null: return 1;
        case ValueKind::Int32: {
            std::int32_t number = 0;
            value->TryCast(number);
            return number;
        }
        case ValueKind::Int64: {
            std::int64_t number = 0;
            value->TryCast(number);
            return number;
        }
        case ValueKind::Float: {
            float number = 0;
            value->TryCast(number);
            // Rounds to nearest, unlike the modifiers below: 2.7 gives 3 here but counts as 2 when
            // added in ModifiedValue.
            return RoundToWhole<std::int64_t>(number);
        }
        case ValueKind::Bool: {
            bool flag = false;
            value->TryCast(flag);
            return flag ? 1 : 0;
        }
        case ValueKind::String: return DataExtensions::ToHash(value->AsStringView());
        default: return 1;
    }
}

std::int64_t ValueFetcher::FetchValue(float number, std::string_view contextKey, const Context& context,
                                      std::string_view measure, std::string_view modifyType) {
    // The fetched value is the left operand and the number the right one: 3 with a fetched 10 and
    // "subtract" gives 7.
    return ModifiedValue(number, FetchValue(contextKey, context, measure), modifyType);
}

std::int64_t ValueFetcher::FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) {
    const auto remoteConfig = GameSystems::TryGet<RemoteConfigService>();
    if (!remoteConfig) return defaultValue;
    return remoteConfig->GetVariable<std::int64_t>(std::string(key), defaultValue);
}

double ValueFetcher::FetchFromStaticKey(std::string_view key, double defaultValue) {
    const auto remoteConfig = GameSystems::TryGet<RemoteConfigService>();
    if (!remoteConfig) return defaultValue;
    return remoteConfig->GetVariable<double>(std::string(key), defaultValue);
}

// An empty modify type makes the number a fallback: with 2.9, a value of 5 stays 5, and a value of
// 0 or below becomes 2. An unknown type returns the value unchanged.
std::int64_t ValueFetcher::ModifiedValue(float modifierNumber, std::int64_t value, std::string_view modifyType) {
    const float base = modifierNumber;
    if (modifyType.empty()) return value > 0 ? value : Truncate(base);
    // The number loses its fraction before the sum: 10 with 2.9 gives 12 here and 8 for
    // "subtract".
    if (EqualsIgnoreCase(modifyType, "add")) return SaturatingAdd(value, Truncate(base));
    if (EqualsIgnoreCase(modifyType, "subtract")) return SaturatingSubtract(value, Truncate(base));
    // These three work in single precision, like the numbers of the rows.
    if (EqualsIgnoreCase(modifyType, "multiply")) return Truncate(static_cast<float>(value) * base);
    // Division by zero answers 0; the infinity it would otherwise give would be held to an end of
    // the 64-bit range.
    if (EqualsIgnoreCase(modifyType, "divide")) return base == 0.0f ? 0 : Truncate(static_cast<float>(value) / base);
    // The modifier number plays no part here: 7 gives 3.
    if (EqualsIgnoreCase(modifyType, "half")) return Truncate(static_cast<float>(value) * 0.5f);
    if (EqualsIgnoreCase(modifyType, "power"))
        return Truncate(std::pow(static_cast<double>(value), static_cast<double>(base)));
    if (EqualsIgnoreCase(modifyType, "expspecialpow")) {
        // base × (value / 1000)^(level - 100) - base: grows with the player's level past 100.
        const std::int64_t level = GameSystems::Get<IStatistics>()->Get("level");
        // Value 1100, level 102 and base 50 give 1.1^2 × 50 - 50 = 10.5, so 10. At level 100 the
        // power is 1 and the result 0.
        const double scaled = static_cast<double>(value) * 0.001;
        const double exponent = static_cast<double>(level) - 100.0;
        const double baseWide = static_cast<double>(base);
        return Truncate(std::pow(scaled, exponent) * baseWide - baseWide);
    }
    return value;
}

// These keys are matched with their exact case, unlike the modify types.
std::int64_t ValueFetcher::FetchOutsideContext(std::string_view key, std::string_view measure) {
    if (key == "inventory") return GameSystems::Get<IInventory>()->GetCurrentAmount(measure);
    if (key == "statistic") return FetchStatistic(measure);
    if (key == "magicNumber") return ParseWholeNumber<std::int64_t>(TrimAsciiSpace(measure)).value_or(0);
    // Remote floats are answered in thousandths, so the default 1.025 reads 1025; "expspecialpow"
    // divides by the same 1000.
    if (key == "remoteFloat") return Truncate(FetchFromStaticKey(measure, DefaultRemoteFloat) * 1000.0);
    if (DebugManager::IsDebug() && DebugManager::IsAdvancedLoggingEnabled()) {
        Runtime::PlatformLog::Warning("Tried to fetch a Context [" + std::string(key) + "] value with measure [" +
                                      std::string(measure) +
                                      "] but didn't know how (possibly a missing key), returning 0");
    }
    return 0;
}

}  // namespace Tarnwick
