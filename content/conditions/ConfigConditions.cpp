/*
 * Evaluates condition rows against remote variables, the app's version, a locally stored version
 * and the player's round count. Every type resolves the remote source again at evaluation, so a
 * source that arrives later is picked up. The three Config types stop at a fixed answer when
 * remote configuration is unavailable, while the version and banner checks report it and carry on
 * with the default they pass to the read.
 */
#include "content/conditions/ConfigConditions.h"

#include <exception>
#include <string>

#include "content/conditions/RemoteConfigConditionValues.h"
#include "foundation/core/GameSystems.h"
#include "foundation/platform/BundleVersionUtils.h"
#include "foundation/platform/SystemInfoManager.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/data/ConditionData.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IStatistics.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Conditions {

namespace {

std::string AppVersion() { return SystemInfoManager::BundleVersion().value_or(""); }

// Versions compare part by part as numbers, so that 1.10 comes after 1.9. A text that is no version
// (bad remote data) is logged and passes nothing.
std::int64_t AtLeast(IDebug& debug, std::string_view type, const std::string& version, const std::string& target) {
    try {
        return BundleVersionUtils::DoesVersionMeetMinimum(version, target) ? 1 : 0;
    } catch (const std::exception& e) {
        // Logged at each failing comparison, as this does not go through the once-only
        // ReportMissing.
        debug.LogError("Condition type [" + std::string(type) + "] cannot compare version [" + version + "] with [" +
                           target + "]: " + e.what(),
                       GenericConditionLibrary::debugCategory);
        return 0;
    }
}

}  // namespace

std::int64_t ConfigString::Evaluate(const ConditionData& conditionData, const Context&) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) {
        ReportMissing("ConfigString", "remote configuration");
        return 1;
    }
    // Rows compare hashes, never the text: an unset variable gives the hash of "Default", so a row
    // can test for that word.
    return DataExtensions::ToHash(remote->GetString(conditionData.measure, "Default"));
}

std::int64_t ConfigBool::Evaluate(const ConditionData& conditionData, const Context&) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) {
        ReportMissing("ConfigBool", "remote configuration");
        return 1;
    }
    // The default mirrors the row: comparison 1 makes an unset variable read true and give 1, and
    // comparison 0 makes it read false and give 0. A comparison of any other number also defaults
    // to false.
    return remote->GetBool(conditionData.measure, conditionData.comparison == 1) ? 1 : 0;
}

std::int64_t ConfigInt::Evaluate(const ConditionData& conditionData, const Context&) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) {
        ReportMissing("ConfigInt", "remote configuration");
        // Equal to the default below, so a row sees no difference between an unavailable source
        // and an unset variable.
        return 0;
    }
    return remote->GetInt(conditionData.measure, 0);
}

std::int64_t VersionCheck::Evaluate(const ConditionData& conditionData, const Context&) {
    const std::string current = AppVersion();
    if (conditionData.measure.empty()) return 1;
    auto remote = RemoteConfigConditionValues::Resolve();
    // There is no return here on purpose of the default below: an unset variable yields the
    // current version, which is then compared with itself and meets the minimum.
    if (!remote->IsAvailable()) ReportMissing("VersionCheck", "remote configuration");
    return AtLeast(Debug(), "VersionCheck", current, remote->GetString(conditionData.measure, current));
}

std::int64_t LocalRecommendedVersionCheck::Evaluate(const ConditionData& conditionData, const Context&) {
    const std::string stored = Runtime::KeyValueStore::Shared().GetString(RecommendedVersionKey, AppVersion());
    // Tested before the measure, so an empty stored text gives 0 even for a row that names no
    // variable.
    if (stored.empty()) return 0;
    if (conditionData.measure.empty()) return 1;
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) ReportMissing("LocalRecommendedVersionCheck", "remote configuration");
    // The fallback is the stored version, not the app's, so an unset variable again compares a
    // version with itself.
    return AtLeast(Debug(), "LocalRecommendedVersionCheck", stored, remote->GetString(conditionData.measure, stored));
}

std::int64_t BannerDisabledByRoundsRequirements::Evaluate(const ConditionData&, const Context&) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) ReportMissing("BannerDisabledByRoundsRequirements", "remote configuration");
    const std::int64_t after = remote->GetInt("ads.banner.disable.after.rounds", 0);
    auto statistics = GameSystems::TryGet<IStatistics>();
    // Both reports share one flag: once the missing remote configuration has been logged, a
    // missing statistics service stays silent.
    if (!statistics) ReportMissing("BannerDisabledByRoundsRequirements", "statistics service");
    const std::int64_t rounds = statistics ? statistics->Get("lifetimeRoundCount") : 0;
    // The limit is inclusive: with a limit of 5, four rounds give 0 and the fifth gives 1. With
    // the default limit of 0, a player with no rounds already gets 1. A missing statistics service
    // counts as 0 rounds.
    return rounds >= after ? 1 : 0;
}

}  // namespace Tarnwick::Conditions
