#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content/actions/ActionSupport.h"
#include "rules/objectives/ActionLibrary.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Actions {

// Registers the advert, audio and attribution actions: all in `plain`; "ShowInterstitialAd" and
// "InterstitialAdSuccess" also in `awaitable`, as the same objects.
void RegisterAdActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                       AwaitableActionMap& awaitable);

// Up to calculatedValue (its low 32 bits) attempts, one straight after the other, to show an
// interstitial at the placement the context holds under "InterstitialPlacements"; each attempt gives
// the advert 250 ms to load and asks for the next one to load afterwards. Without a placement, or with
// no attempt to make, nothing happens. Plain, the attempts run without being awaited.
class ShowInterstitialAd final : public IAction, public IAwaitableAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::int64_t AttemptTimeoutMilliseconds = 250;

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
    Runtime::Task<> ExecuteAwaitable(std::int64_t calculatedValue, std::string content, ContextPtr context) override;

    Runtime::Task<> ShowAd(std::int32_t attemptsMax, ContextPtr context);
    // True when the advert was shown.
    Runtime::Task<bool> AttemptShowInterstitialAd(Runtime::TimeSpan timeout, std::int32_t interstitialPlacements);
};

// Tells the ad manager that an interstitial attempt succeeded.
class InterstitialAdSuccess final : public ImmediateAction, ActionLibrary::ServiceAction {
public:
    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

// "BannerSwitchOn" (creating the banner when needed) and "BannerSwitchOff"; neither waits.
class BannerSwitch final : public IAction, ActionLibrary::ServiceAction {
public:
    BannerSwitch(std::weak_ptr<IGameSystemsContainer> systems, bool on) : ServiceAction(std::move(systems)), _on(on) {}
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

private:
    bool _on;
};

// "EnableMusic" and "EnableSFX": on when calculatedValue is above 0, else off. Only the running audio
// system's switch changes; the player's stored choice stays.
class AudioSwitch final : public IAction {
public:
    enum class Channel { Music, Sfx };
    explicit AudioSwitch(Channel channel) : _channel(channel) {}
    // Throws std::logic_error while there is no audio system.
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;

private:
    Channel _channel;
};

// Queues the write of the app version that the remote text variable named by the content recommends
// (this app's own version when the variable is not set) under "recommendedVersion".
class SetLocalRecommendedVersion final : public IAction, ActionLibrary::ServiceAction {
public:
    static constexpr std::string_view PrefsKey = "recommendedVersion";

    using ServiceAction::ServiceAction;
    void Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) override;
};

}  // namespace Tarnwick::Actions
