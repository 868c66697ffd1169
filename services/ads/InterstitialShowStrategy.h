#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/time/DateTime.h"
#include "services/ads/AdRemoteVariables.h"
#include "services/ads/IAdStrategy.h"
#include "services/ads/IInterstitialGate.h"

class IDebug;

namespace Tarnwick::Ads {

// The interstitial gates, in order: the placement must be enabled remotely; more seconds than the
// cooldown of today's day of use must have passed since the last interstitial the player watched; and
// the attempt counter, raised at each check that passed the first two, must reach the current entry
// of the frequency list. Only a reported success resets the counter and moves the list on. An empty
// or missing list is no gate at all. Main thread only; counters live in the key-value store.
class InterstitialShowStrategy final : public IAdInterstitialShowStrategy, public IAdStrategy, public IInterstitialGate {
public:
    static constexpr std::string_view CurrentAttemptsKey = "interstitialCurrentAttempts";
    static constexpr std::string_view FrequencyIndexKey = "interstitialFrequencyIndex";
    static constexpr std::string_view PlacementVariable = "ads.interstitial.placement";
    static constexpr std::string_view NewGameVariable = "ads.interstitial.showOnNewGameRequest";
    static constexpr std::string_view OnboardingVariable = "dailyCalendar.interstitialOnboarding";
    static constexpr std::string_view DailyCalendarVariable = "dailyCalendar.interstitial.adsFrequency.enabled";
    static constexpr std::string_view CooldownVariable = "ads.nextshow.delay.list.in.seconds";
    static constexpr std::string_view FrequencyVariable = "ads.interstitial.newUserFrequency";

    InterstitialShowStrategy();

    // Reads the remote variables of the registered remote configuration.
    void Initialize() override;
    void Initialize(const IAdRemoteVariables& variables);
    bool IsActive() const override { return true; }

    bool ShouldShowInterstitial(InterstitialPlacements placement) override;
    // The placement and cool-down gates alone, counting nothing (the data tables' condition asks this).
    bool CanAttemptInterstitial(std::int32_t placements) const override;
    // ShouldShowInterstitial: called where an interstitial is actually tried.
    bool CountInterstitialAttempt(std::int32_t placements) override;
    void InterstitialWasShown() override;
    void InterstitialAttemptSuccessful() override;

    // The count of distinct days of use, 1 on the first; the session manager's by default.
    void SetSessionDaysSource(std::function<int()> source) { _sessionDays = std::move(source); }

    InterstitialPlacements EnabledPlacements() const { return _interstitialPlacements; }
    const std::vector<std::int32_t>& CooldownList() const { return _recurringAdCooldown; }
    const std::vector<std::int32_t>& FrequencyList() const { return _frequencyArray; }

    // A JSON array of integers; none, logged, when the text is not one. Empty text: an empty list.
    static std::vector<std::int32_t> ReadIntList(const std::string& text, std::string_view variableName);

private:
    bool CanAttempt();
    std::int32_t CooldownForToday() const;
    void Log(const std::string& text) const;

    std::string _currentAttemptsKey;
    std::string _frequencyIndexKey;
    InterstitialPlacements _interstitialPlacements = InterstitialPlacements::None;
    std::vector<std::int32_t> _recurringAdCooldown;
    std::vector<std::int32_t> _frequencyArray;
    Runtime::DateTime _lastDisplayTime;
    std::shared_ptr<IDebug> _debug;
    std::function<int()> _sessionDays;
};

// The daily deal's own interstitial pacing: a frequency list and counter of its own, no cooldown and
// no placement.
class InterstitialConfigManager {
public:
    static constexpr std::string_view currentAttemptsDailyDealKey = "interstitialDailyDealCurrentAttempts";
    static constexpr std::string_view frequencyIndexDailyDealKey = "interstitialDailyDealFrequencyIndex";
    static constexpr std::string_view FrequencyVariable = "dailyCalendar.interstitial.adsFrequency";

    static bool CanAttemptDailyDeal();
    static bool CanAttemptDailyDeal(const IAdRemoteVariables& variables);
    static void AttemptSuccessfulDailyDeal();
};

}  // namespace Tarnwick::Ads
