/*
 * Fills the action maps with the advert, banner, audio and version actions and carries them out.
 * An interstitial run reads its placement from the context, asks the frequency gate once, then
 * loops over load-and-show attempts until one shows an advert. The remaining actions do their work
 * inside Execute, finding the ad manager, audio system or remote configuration when they run
 * rather than when they are registered.
 */
#include "content/actions/ads/AdActions.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "content/actions/ads/TrySendAttributionUaEvents.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/SystemInfoManager.h"
#include "services/ads/IAdDisplayManager.h"
#include "services/ads/IInterstitialGate.h"
#include "ui/audio/AudioSystem.h"

namespace Tarnwick::Actions {

using Dovrekant::Application::Configuration::RemoteConfigService;

void RegisterAdActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                       AwaitableActionMap& awaitable) {
    auto showInterstitial = std::make_shared<ShowInterstitialAd>(systems);
    auto interstitialSuccess = std::make_shared<InterstitialAdSuccess>(systems);

    // insert_or_assign replaces an entry already under the same name, so if two families register
    // one name, the later registration wins.
    plain.insert_or_assign("SetLocalRecommendedVersion", std::make_shared<SetLocalRecommendedVersion>(systems));
    RegisterPlainAndAwaitable("ShowInterstitialAd", showInterstitial, plain, awaitable);
    plain.insert_or_assign("EnableMusic", std::make_shared<AudioSwitch>(AudioSwitch::Channel::Music));
    plain.insert_or_assign("EnableSFX", std::make_shared<AudioSwitch>(AudioSwitch::Channel::Sfx));
    RegisterPlainAndAwaitable("InterstitialAdSuccess", interstitialSuccess, plain, awaitable);
    plain.insert_or_assign("BannerSwitchOff", std::make_shared<BannerSwitch>(systems, false));
    plain.insert_or_assign("BannerSwitchOn", std::make_shared<BannerSwitch>(systems, true));
    plain.insert_or_assign("TrySendAttributionUaEvents", std::make_shared<TrySendAttributionUaEvents>(systems));
}

// --- ShowInterstitialAd ------------------------------------------------------------------------------

void ShowInterstitialAd::Execute(std::int64_t calculatedValue, std::string_view, const ContextPtr& context) {
    // The narrowing decides the number of attempts: 4294967298 (2^32 + 2) makes two, while
    // 3000000000 turns negative and makes none.
    ShowAd(static_cast<std::int32_t>(calculatedValue), context).Forget();
}

Runtime::Task<> ShowInterstitialAd::ExecuteAwaitable(std::int64_t calculatedValue, std::string, ContextPtr context) {
    auto showing = ShowAd(static_cast<std::int32_t>(calculatedValue), std::move(context));
    co_await showing;
}

Runtime::Task<> ShowInterstitialAd::ShowAd(std::int32_t attemptsMax, ContextPtr context) {
    std::int32_t placements = 0;
    // The placement is read before the gate is asked, so a run whose context lacks it is not
    // counted as an attempt.
    if (!context || !context->TryGetAs("InterstitialPlacements", placements)) co_return;
    // The attempt is counted here, where the advert is tried, not where the data tables ask whether one
    // may be: the frequency step decides whether this attempt shows one.
    auto gate = GameSystems::TryGet<Ads::IInterstitialGate>();
    // The gate is asked outside the loop, so a run counts once however many tries follow. When no
    // gate is registered, the tries go ahead without a frequency check.
    if (gate && !gate->CountInterstitialAttempt(placements)) co_return;
    const auto timeout = Runtime::TimeSpan::FromMilliseconds(static_cast<double>(AttemptTimeoutMilliseconds));
    // With a maximum of 3, an advert shown on the second try ends the run there and the third is
    // not made. A maximum of 0 or below skips the loop.
    for (std::int32_t attempts = 0; attempts < attemptsMax; ++attempts) {
        auto attempt = AttemptShowInterstitialAd(timeout, placements);
        const bool shown = co_await attempt;
        if (shown) co_return;
    }
}

Runtime::Task<bool> ShowInterstitialAd::AttemptShowInterstitialAd(Runtime::TimeSpan timeout,
                                                                  std::int32_t interstitialPlacements) {
    auto adverts = Get<Ads::IAdDisplayManager>();
    auto loading = adverts->LoadInterstitialAndWait(timeout, false);
    const bool loaded = co_await loading;
    bool shown = false;
    // False covers both an advert that did not load in time and one that loaded but was not shown;
    // ShowAd tries again in either case.
    if (loaded) {
        auto showing = adverts->ShowInterstitial(interstitialPlacements);
        shown = co_await showing;
    }
    // The next interstitial loads whatever became of this one.
    adverts->LoadInterstitial(Runtime::CancellationToken{}).Forget();
    // The follow-up load is not awaited, so after a failed attempt ShowAd may start its next
    // LoadInterstitialAndWait while that load is still under way.
    co_return shown;
}

// --- InterstitialAdSuccess, banner, audio ------------------------------------------------------------

void InterstitialAdSuccess::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    Get<Ads::IAdDisplayManager>()->InterstitialAttemptSuccessful();
}

void BannerSwitch::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    auto adverts = Get<Ads::IAdDisplayManager>();
    if (_on)
        adverts->ShowBanner(true, Runtime::CancellationToken{});
    else
        adverts->HideBanner(Runtime::CancellationToken{});
}

void AudioSwitch::Execute(std::int64_t calculatedValue, std::string_view, const ContextPtr&) {
    Spades::AudioSystem* audio = Spades::AudioSystem::Instance();
    const bool music = _channel == Channel::Music;
    // One class serves both switches, so the error takes its name from the channel to tell which
    // action failed. The check must stay ahead of the setters, which use the pointer directly.
    if (!audio)
        throw std::logic_error(std::string(music ? "EnableMusic" : "EnableSFX") +
                               " needs the audio system, and none runs");
    if (music)
        audio->SetMusicEnabled(calculatedValue > 0);
    else
        audio->SetSfxEnabled(calculatedValue > 0);
}

// --- SetLocalRecommendedVersion ----------------------------------------------------------------------

void SetLocalRecommendedVersion::Execute(std::int64_t, std::string_view content, const ContextPtr&) {
    // The app's own version is the fallback twice over: it stays when the container or the
    // configuration service is absent, and it is the default handed to GetVariable. Without a
    // bundle version the fallback is an empty string.
    std::string version = SystemInfoManager::BundleVersion().value_or(std::string());
    std::shared_ptr<RemoteConfigService> remote;
    auto container = _gameSystems.lock();
    if (container && container->TryGet(remote) && remote) version = remote->GetVariable(std::string(content), version);
    // The save is reached on the fallback paths too, so a recommendation stored by an earlier run
    // does not linger when the remote service is absent.
    PrefsManager::Save(PrefsKey, std::move(version));
}

}  // namespace Tarnwick::Actions
