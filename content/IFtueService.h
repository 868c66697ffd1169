#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/decks/IDeck.h"
#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick {

// The first-time-user (onboarding) service: the first session's popup flow, the scripted onboarding
// round and the decks of the first game. Everything else in the game only asks it questions.
class IFtueService {
public:
    using OnClose = std::function<void(bool)>;

    virtual ~IFtueService() = default;

    // The first session's onboarding popups; `onClose` hears how they closed.
    virtual Runtime::Task<> StartFtuePopupFlow(OnClose onClose) = 0;
    virtual Runtime::Task<> ShowOptInPopup(std::string popupName, OnClose onClose) = 0;
    virtual Runtime::Task<> ShowTutorialPopup(OnClose onClose) = 0;
    // The onboarding round's bid screen; it writes the player's bid as "onboardingPlayerBidTarget" into
    // the context before `onClose` runs.
    virtual Runtime::Task<> ShowFtueBidScreen(ContextPtr context, std::function<void()> onClose) = 0;
    // No round played yet, the onboarding round switched on and not declined.
    virtual bool IsFtueOnboardingIntroRound() = 0;
    // True while the onboarding round applies: at most one lifetime round played, the onboarding
    // round switched on and the onboarding not declined by the player.
    virtual bool IsFtueOnboardingActive() = 0;
    virtual bool HasPlayerDeclinedOnboarding() = 0;
    // The custom deck of the current first game; null when there is none.
    virtual std::shared_ptr<Spades::IDeck> GetDeck() = 0;
    virtual std::string GetDeckName() = 0;
    virtual std::string GetOptInVersion() = 0;
    virtual bool GetOnboardingRoundActive() = 0;
    virtual std::string GetOnboardingPopupVersion() = 0;
    virtual std::int32_t GetOnboardingRoundScore() = 0;
    virtual std::string GetFtueDeckName() = 0;
    virtual std::string GetOnboardingRoundDeckName() = 0;
    virtual bool GetOnboardingRoundInterstitialActive() = 0;
};

// The service of a game without onboarding: no popups (the flow closes at once, accepted), no
// onboarding round, the first game's deck named as the shipped default.
class NoFtueService : public IFtueService {
public:
    Runtime::Task<> StartFtuePopupFlow(OnClose onClose) override { return Close(onClose); }
    Runtime::Task<> ShowOptInPopup(std::string, OnClose onClose) override { return Close(onClose); }
    Runtime::Task<> ShowTutorialPopup(OnClose onClose) override { return Close(onClose); }
    Runtime::Task<> ShowFtueBidScreen(ContextPtr, std::function<void()> onClose) override {
        if (onClose) onClose();
        return Runtime::CompletedTask();
    }
    bool IsFtueOnboardingIntroRound() override { return false; }
    bool IsFtueOnboardingActive() override { return false; }
    bool HasPlayerDeclinedOnboarding() override { return false; }
    std::shared_ptr<Spades::IDeck> GetDeck() override { return nullptr; }
    std::string GetDeckName() override { return GetFtueDeckName(); }
    std::string GetOptInVersion() override { return "Off"; }
    bool GetOnboardingRoundActive() override { return false; }
    std::string GetOnboardingPopupVersion() override { return "v1"; }
    std::int32_t GetOnboardingRoundScore() override { return 4; }
    std::string GetFtueDeckName() override { return "deal1"; }
    std::string GetOnboardingRoundDeckName() override { return "Off"; }
    bool GetOnboardingRoundInterstitialActive() override { return false; }

private:
    static Runtime::Task<> Close(const OnClose& onClose) {
        if (onClose) onClose(true);
        return Runtime::CompletedTask();
    }
};

}  // namespace Tarnwick
