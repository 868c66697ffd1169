#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Tarnwick::Spades {

// How the player's lifetime round count is compared with an owner's rounds limit.
enum class ToastRoundsRule {
    UpToLimit,   // offered while rounds played <= limit: the limit itself still sees the toast
    BelowLimit,  // offered while rounds played < limit: the limit is the first round without it
};

// One owner's delayed toast: the remote variables it reads, the defaults the code falls back on and the
// rule for its rounds limit. Owners differ in this data only, so a screen that shows the same hint in two
// ways (a screen of its own, a base class of several) cannot drift apart in its defaults.
struct DelayedToastSettings {
    std::string_view activeKey;
    bool activeDefault = false;
    std::string_view delayKey;
    float delayDefault = 7;
    std::string_view roundsToShowKey;
    std::int32_t roundsToShowDefault = 20;
    ToastRoundsRule roundsRule = ToastRoundsRule::UpToLimit;
};

// Where a config's values come from: the remote variables (name, default) and the statistics. The game's
// services by default; tests hand in their own.
struct DelayedToastSources {
    std::function<bool(const std::string&, bool)> readBool;
    std::function<float(const std::string&, float)> readFloat;
    std::function<std::int32_t(const std::string&, std::int32_t)> readInt;
    std::function<std::int64_t(std::string_view)> readStatistic;

    // The registered remote configuration and statistics. A missing service is logged and its values
    // fall back to the defaults (no rounds played); a remote configuration that is not ready yet answers
    // the defaults too, with a warning, rather than failing the screen that asked.
    static DelayedToastSources FromGameSystems();
};

// Whether and when a hint toast may appear: read once per use from the owner's remote variables and the
// player's lifetime round count, then handed to GenericToastPopup::ShowToastDelayed.
struct DelayedToastConfig {
    static constexpr std::string_view RoundsPlayedStatistic = "lifetimeRoundCount";

    // The owners of delayed toasts. The result popups take the general defaults; the bid screens' hint is
    // on unless switched off remotely, and a player who has played its rounds limit no longer sees it.
    static constexpr DelayedToastSettings Bidding{.activeKey = "bidding.toastPopup.active",
                                                  .activeDefault = true,
                                                  .delayKey = "bidding.toastPopup.spawnTime",
                                                  .delayDefault = 10,
                                                  .roundsToShowKey = "bidding.toastPopup.roundsShown",
                                                  .roundsToShowDefault = 10,
                                                  .roundsRule = ToastRoundsRule::BelowLimit};
    static constexpr DelayedToastSettings RoundOver{.activeKey = "roundOver.toast.active",
                                                    .delayKey = "roundOver.toast.spawnTime",
                                                    .roundsToShowKey = "roundOver.toast.roundsShown"};
    static constexpr DelayedToastSettings GameOver{.activeKey = "gameOver.toast.active",
                                                   .delayKey = "gameOver.toast.spawnTime",
                                                   .roundsToShowKey = "gameOver.toast.roundsShown"};
    // The owners above, for reading a config by variable names.
    static std::span<const DelayedToastSettings> KnownOwners();

    bool toastActive = false;
    float delay = 7;
    std::int64_t roundsPlayed = 0;
    std::int32_t roundsToShow = 20;
    ToastRoundsRule roundsRule = ToastRoundsRule::UpToLimit;

    DelayedToastConfig() = default;
    // By variable names: the names of a known owner read with that owner's defaults and rule; any other
    // names with false, 7 s, 20 rounds and the rounds limit included.
    DelayedToastConfig(std::string_view toastActiveKey, std::string_view delayKey, std::string_view roundsToShowKey);
    explicit DelayedToastConfig(const DelayedToastSettings& settings);
    DelayedToastConfig(const DelayedToastSettings& settings, const DelayedToastSources& sources);

    // Active, and the round count within the limit by the owner's rule.
    bool AllowsToast() const;
    // The delay in whole milliseconds (the fraction dropped); 0 for a delay that is not positive.
    int DelayMilliseconds() const;
};

}  // namespace Tarnwick::Spades
