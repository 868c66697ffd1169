/*
 * Decides whether an interstitial may be shown, by placement, cooldown and an attempt counter, and
 * paces the daily deal with a second counter of the same kind. Initialize fills the gates from
 * remote variables; until then no placement is enabled and every request is refused. After an
 * advert the caller makes two separate reports: InterstitialWasShown restarts the cooldown, and
 * InterstitialAttemptSuccessful resets the counter. Counters and list positions are saved in the
 * shared store, but the last display time lives only in the object, so a new one starts with no
 * cooldown running.
 */
#include "services/ads/InterstitialShowStrategy.h"

#include <stdexcept>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/platform/SessionManager.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick::Ads {

namespace {

Runtime::IKeyValueStore& Store() { return Runtime::KeyValueStore::Shared(); }

// The frequency gate over one list and one pair of counters. An empty list lets every check pass.
bool CountAttempt(const std::vector<std::int32_t>& frequency, std::string_view indexKey, std::string_view attemptsKey) {
    auto& store = Store();
    std::int32_t index = store.GetInt(indexKey, 0);
    const auto size = static_cast<std::int32_t>(frequency.size());
    // The stored index can lie past the end, since each success adds one without looking at the
    // list, and the remote list may have become shorter. It is pulled back to the last entry,
    // which then goes on applying: with three entries a stored 3 becomes 2.
    if (size > 0 && index >= size) {
        index = size - 1;
        store.SetInt(indexKey, index);
    }
    // The attempt is stored before the answer is known, so refused attempts count towards the next
    // one, and an empty list still counts.
    const std::int32_t attempts = store.GetInt(attemptsKey, 0) + 1;
    store.SetInt(attemptsKey, attempts);
    store.Save();
    if (size == 0) return true;
    // With the list [1, 3] and index 1, attempts 1 and 2 answer false and attempt 3 true. Later
    // attempts stay true until a success resets the counter. A negative index reads the first
    // entry.
    return attempts >= frequency[static_cast<std::size_t>(index < 0 ? 0 : index)];
}

void CountSuccess(std::string_view indexKey, std::string_view attemptsKey) {
    auto& store = Store();
    store.SetInt(attemptsKey, 0);
    // The index may run past the list here; CountAttempt brings it back at its next check.
    store.SetInt(indexKey, store.GetInt(indexKey, 0) + 1);
    store.Save();
}

}  // namespace

InterstitialShowStrategy::InterstitialShowStrategy()
    : _currentAttemptsKey(CurrentAttemptsKey), _frequencyIndexKey(FrequencyIndexKey), _lastDisplayTime(Runtime::DateTime::MinValue) {
    _sessionDays = [] {
        try {
            return SessionManager::SessionDays();
        } catch (const std::logic_error&) {
            return 1;  // no session manager (a tool or a test): the first day
        }
    };
}

std::vector<std::int32_t> InterstitialShowStrategy::ReadIntList(const std::string& text, std::string_view variableName) {
    if (text.empty()) return {};
    try {
        // One bad element discards the whole list, so a malformed variable opens its gate instead
        // of blocking adverts.
        return Runtime::JsonSerializer::Read<std::vector<std::int32_t>>(text, Runtime::JsonProfile::Plain);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error("InterstitialShowStrategy: the remote variable \"" + std::string(variableName) +
                                    "\" is not a JSON array of integers (" + e.what() + "); it sets no gate");
        return {};
    }
}

void InterstitialShowStrategy::Initialize() {
    auto variables = RemoteConfigAdVariables::FromGameSystems();
    Initialize(*variables);
}

void InterstitialShowStrategy::Initialize(const IAdRemoteVariables& variables) {
    _debug = GameSystems::TryGet<IDebug>();
    // The default list [1] passes at every counted attempt, since the counter is at least 1 by
    // then. The cooldown defaults to an empty list, which means no waiting time.
    _frequencyArray = ReadIntList(variables.GetString(std::string(FrequencyVariable), "[1]"), FrequencyVariable);
    _recurringAdCooldown = ReadIntList(variables.GetString(std::string(CooldownVariable), ""), CooldownVariable);
    const std::string placement = variables.GetString(std::string(PlacementVariable), "");
    // Starting from None keeps a repeated initialisation from retaining placements of the earlier
    // configuration.
    _interstitialPlacements = InterstitialPlacements::None;
    if (!placement.empty()) {
        if (auto parsed = InterstitialPlacementExtensions::Parse(placement)) _interstitialPlacements = *parsed;
        else
            Runtime::PlatformLog::Error("InterstitialShowStrategy: the remote variable \"" + std::string(PlacementVariable) +
                                        "\" does not name placements: \"" + placement + "\"");
    }
    // The three switches below only add flags, so they enable their placements even when the
    // placement text is empty or unreadable.
    if (variables.GetBool(std::string(NewGameVariable), false))
        _interstitialPlacements = _interstitialPlacements | InterstitialPlacements::ActionBarNewGame;
    if (variables.GetBool(std::string(OnboardingVariable), false))
        _interstitialPlacements = _interstitialPlacements | InterstitialPlacements::DailyCalendarOnboarding;
    if (variables.GetBool(std::string(DailyCalendarVariable), false))
        _interstitialPlacements = _interstitialPlacements | InterstitialPlacements::DailyCalendar;
}

void InterstitialShowStrategy::Log(const std::string& text) const {
    if (_debug) _debug->Log(text);
}

std::int32_t InterstitialShowStrategy::CooldownForToday() const {
    if (_recurringAdCooldown.empty()) return 0;
    const int days = _sessionDays ? _sessionDays() : 1;
    const auto size = static_cast<int>(_recurringAdCooldown.size());
    // Day 1 reads the first entry and days past the end keep the last. With [60, 120, 300], day 2
    // gives 120, and day 3 and later give 300. A day count of 0 or less reads the first entry.
    const int index = days < size ? (days - 1 < 0 ? 0 : days - 1) : size - 1;
    const std::int32_t cooldown = _recurringAdCooldown[static_cast<std::size_t>(index)];
    Log("[AdCooldown state ] = " + std::to_string(cooldown));
    return cooldown;
}

bool InterstitialShowStrategy::ShouldShowInterstitial(InterstitialPlacements placement) {
    // This check must come first, so that a request refused for its placement or cooldown leaves
    // the attempt counter untouched.
    if (!CanAttemptInterstitial(static_cast<std::int32_t>(placement))) return false;
    return CanAttempt();
}

bool InterstitialShowStrategy::CanAttemptInterstitial(std::int32_t placements) const {
    const auto asked = static_cast<InterstitialPlacements>(placements);
    // One shared flag is enough. Asking with None is refused even when all placements are enabled.
    if (!InterstitialPlacementExtensions::Contains(asked, _interstitialPlacements)) return false;
    if (!_recurringAdCooldown.empty()) {
        const std::int32_t cooldown = CooldownForToday();
        const double elapsed = (Runtime::WallClock::Current()->UtcNow() - _lastDisplayTime).TotalSeconds();
        // The comparison is strict: with a cooldown of 30, exactly 30 seconds is still refused. A
        // clock set back before the last display gives a negative time and is refused too.
        if (!(elapsed > static_cast<double>(cooldown))) return false;
    }
    return true;
}

bool InterstitialShowStrategy::CountInterstitialAttempt(std::int32_t placements) {
    return ShouldShowInterstitial(static_cast<InterstitialPlacements>(placements));
}

bool InterstitialShowStrategy::CanAttempt() {
    const bool answer = CountAttempt(_frequencyArray, _frequencyIndexKey, _currentAttemptsKey);
    Log(std::string("[AdAttempt state ] = ") + (answer ? "True" : "False"));
    return answer;
}

void InterstitialShowStrategy::InterstitialWasShown() { _lastDisplayTime = Runtime::WallClock::Current()->UtcNow(); }

void InterstitialShowStrategy::InterstitialAttemptSuccessful() { CountSuccess(_frequencyIndexKey, _currentAttemptsKey); }

bool InterstitialConfigManager::CanAttemptDailyDeal() {
    auto variables = RemoteConfigAdVariables::FromGameSystems();
    return CanAttemptDailyDeal(*variables);
}

bool InterstitialConfigManager::CanAttemptDailyDeal(const IAdRemoteVariables& variables) {
    // The list is read again at each call, so a changed remote value applies to the next attempt.
    // The separate store keys keep daily deal attempts from moving the main strategy's counter,
    // and the reverse.
    const auto frequency = InterstitialShowStrategy::ReadIntList(variables.GetString(std::string(FrequencyVariable), "[1]"),
                                                                 FrequencyVariable);
    return CountAttempt(frequency, frequencyIndexDailyDealKey, currentAttemptsDailyDealKey);
}

void InterstitialConfigManager::AttemptSuccessfulDailyDeal() {
    CountSuccess(frequencyIndexDailyDealKey, currentAttemptsDailyDealKey);
}

}  // namespace Tarnwick::Ads
