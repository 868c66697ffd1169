/*
 * Decides whether a hint toast may appear and how long it waits, from remote settings and the
 * player's round count. The constructors form a chain: variable names are resolved to a settings
 * record, the record is paired with the game's services, and the last constructor reads every
 * value once. After that the config is a plain snapshot, so later changes in the services do not
 * reach it. AllowsToast and DelayMilliseconds work on that snapshot alone.
 */
#include "ui/toasts/DelayedToastConfig.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "rules/values/IStatistics.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

constexpr std::array<DelayedToastSettings, 3> Owners{DelayedToastConfig::Bidding, DelayedToastConfig::RoundOver,
                                                     DelayedToastConfig::GameOver};

// The remote configuration when it can answer now; null otherwise (logged), so the defaults apply.
std::shared_ptr<RemoteConfigService> ReadyRemoteConfig() {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote) {
        Runtime::PlatformLog::Error("DelayedToastConfig: no RemoteConfigService is registered; the toast settings "
                                    "take their defaults");
        return nullptr;
    }
    // A service that is not ready is still used when it permits fetches before initialisation;
    // both conditions must fail before the defaults take over.
    if (!remote->IsReady() && !remote->UninitializedFetchesAllowed()) {
        Runtime::PlatformLog::Warning("DelayedToastConfig: the remote configuration is not ready yet; the toast "
                                      "settings take their defaults");
        return nullptr;
    }
    return remote;
}

}  // namespace

DelayedToastSources DelayedToastSources::FromGameSystems() {
    DelayedToastSources sources;
    auto remote = ReadyRemoteConfig();
    // Each reader holds its own shared pointer, so the service outlives this function. Readiness
    // was tested once above and is not tested again per read.
    sources.readBool = [remote](const std::string& name, bool defaultValue) {
        return remote ? remote->GetVariable<bool>(name, defaultValue) : defaultValue;
    };
    sources.readFloat = [remote](const std::string& name, float defaultValue) {
        return remote ? remote->GetVariable<float>(name, defaultValue) : defaultValue;
    };
    sources.readInt = [remote](const std::string& name, std::int32_t defaultValue) {
        return remote ? remote->GetVariable<std::int32_t>(name, defaultValue) : defaultValue;
    };
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics)
        Runtime::PlatformLog::Error("DelayedToastConfig: no IStatistics is registered; no rounds count as played");
    // Without statistics the player counts as new: 0 rounds is below the bidding default of 10, so
    // the rounds rule lets the toast through.
    sources.readStatistic = [statistics](std::string_view statistic) -> std::int64_t {
        return statistics ? statistics->Get(statistic) : 0;
    };
    return sources;
}

std::span<const DelayedToastSettings> DelayedToastConfig::KnownOwners() { return Owners; }

DelayedToastConfig::DelayedToastConfig(std::string_view toastActiveKey, std::string_view delayKey,
                                       std::string_view roundsToShowKey)
    : DelayedToastConfig([&] {
          // All three names must match the same owner; a mix of two owners' names gets the general
          // defaults.
          for (const DelayedToastSettings& owner : Owners) {
              if (owner.activeKey == toastActiveKey && owner.delayKey == delayKey &&
                  owner.roundsToShowKey == roundsToShowKey)
                  return owner;
          }
          return DelayedToastSettings{
              .activeKey = toastActiveKey, .delayKey = delayKey, .roundsToShowKey = roundsToShowKey};
      }()) {}

DelayedToastConfig::DelayedToastConfig(const DelayedToastSettings& settings)
    : DelayedToastConfig(settings, DelayedToastSources::FromGameSystems()) {}

// All four readers must be set, since calling an empty std::function throws. The key views need to
// last only for this call, because the config keeps values and no names.
DelayedToastConfig::DelayedToastConfig(const DelayedToastSettings& settings, const DelayedToastSources& sources)
    : toastActive(sources.readBool(std::string(settings.activeKey), settings.activeDefault)),
      delay(sources.readFloat(std::string(settings.delayKey), settings.delayDefault)),
      roundsPlayed(sources.readStatistic(RoundsPlayedStatistic)),
      roundsToShow(sources.readInt(std::string(settings.roundsToShowKey), settings.roundsToShowDefault)),
      roundsRule(settings.roundsRule) {}

// With a limit of 10, BelowLimit accepts 9 rounds and refuses 10, while UpToLimit accepts 10 and
// refuses 11.
bool DelayedToastConfig::AllowsToast() const {
    if (!toastActive) return false;
    switch (roundsRule) {
        case ToastRoundsRule::BelowLimit: return roundsPlayed < roundsToShow;
        case ToastRoundsRule::UpToLimit: break;
    }
    return roundsPlayed <= roundsToShow;
}

int DelayedToastConfig::DelayMilliseconds() const {
    // In single precision, as the setting is stored: 0.7 s is 700 ms, not 699.
    const double milliseconds = static_cast<double>(delay * 1000.0f);
    if (!(milliseconds > 0)) return 0;  // also a delay that is not a number
    // Tested before the cast, because converting an out-of-range value to int is undefined. A
    // delay of 3,000,000 s, or an infinite one, ends up here as 2147483647 ms.
    if (milliseconds >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(milliseconds));
}

}  // namespace Tarnwick::Spades
