#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/IFtueService.h"
#include "content/ftue/IFtueRemoteValues.h"
#include "ui/popups/PopupType.h"

class IDebug;

namespace Tarnwick {

class IGameData;
class IStatistics;

namespace Spades {
class PopupManager;
}

// The first-time user flow: the first session's opt-in and how-to-play popups, the onboarding round's
// bid screen, and the answers everyone else asks of it (is this the onboarding round, which deck deals
// it). The player's answer lives in the key-value store and the rounds played in "lifetimeRoundCount",
// so the service itself keeps no state; every remote variable is read again at each question.
//
// Main thread only. The service must be owned by a std::shared_ptr: the opt-in popup's answer is handled
// after the caller's await has ended, and only while the service still exists.
class FtueService final : public IFtueService, public std::enable_shared_from_this<FtueService> {
public:
    // 1: the player did not take the onboarding round; 0: they accepted it. Absent reads as 0.
    static constexpr std::string_view OnboardingDeclinedPrefsKey = "onboardingDeclinedPrefsKey";
    static constexpr std::string_view onboardingBidTargetKey = "onboardingBidTarget";
    static constexpr std::string_view onboardingPlayerBidTargetKey = "onboardingPlayerBidTarget";
    static constexpr std::string_view LifetimeRoundCountStatistic = "lifetimeRoundCount";
    static constexpr std::string_view PlayerOptInChoiceNotification = "PlayerOptInChoice";
    static constexpr std::string_view OptInDeclinedKey = "optInDeclined";

    static constexpr std::string_view OptInPopupName = "Popup.FTUEOptInPopup";
    static constexpr std::string_view HowToPlayTutorialPopupName = "Popup.HowToPlayTutorial";
    static constexpr std::string_view OnboardingPopupName = "Popup.FTUEOnboardingPopup";
    static constexpr std::string_view ScoreOnboardingPopupName = "Popup.FTUEScoreOnboardingPopup";

    static constexpr std::string_view OptInVariable = "ftue.OptIn";
    static constexpr std::string_view TutorialPanelsVariable = "ftue.TutorialPanels";
    static constexpr std::string_view OnboardingRoundActiveVariable = "ftue.OnboardingRound.active";
    static constexpr std::string_view OnboardingRoundDeckVariable = "ftue.OnboardingRound.deck";
    static constexpr std::string_view FtueDeckVariable = "ftue.deck";
    static constexpr std::string_view OnboardingPopupVariable = "ftue.OnboardingPopup";
    static constexpr std::string_view OnboardingRoundScoreVariable = "ftue.OnboardingRoundScore";
    static constexpr std::string_view OnboardingRoundInterstitialVariable = "ftue.onboardingRoundInterstitial.active";

    static constexpr std::string_view Off = "Off";
    static constexpr std::string_view OptInVersion1 = "v1";
    static constexpr std::string_view ScorePopupVersion = "v2";
    static constexpr std::string_view DefaultFtueDeckName = "deal1";
    static constexpr std::string_view DefaultOnboardingPopupVersion = "v1";
    static constexpr std::int32_t DefaultOnboardingRoundScore = 4;

    struct Services {
        std::shared_ptr<IDebug> debug;
        std::shared_ptr<IStatistics> statistics;
        std::shared_ptr<IFtueRemoteValues> remote;
        std::shared_ptr<IGameData> gameData;
        // The popup manager at the moment of each show; the registered one when unset (the manager is a
        // scene component, so it is looked up when needed rather than held).
        std::function<Spades::PopupManager*()> popupManager;
    };

    // Takes its services from the service locator (the remote variables through the remote configuration
    // service), which fails for a missing one.
    FtueService();
    // Throws std::invalid_argument for a missing service.
    explicit FtueService(Services services);

    Runtime::Task<> StartFtuePopupFlow(OnClose onClose) override;
    Runtime::Task<> ShowOptInPopup(std::string popupName, OnClose onClose) override;
    Runtime::Task<> ShowTutorialPopup(OnClose onClose) override;
    // Throws std::invalid_argument (failing the task) for a null context: the caller reads its answer there.
    Runtime::Task<> ShowFtueBidScreen(ContextPtr context, std::function<void()> onClose) override;
    // The same with the screen named; the version-free form picks it by "ftue.OnboardingPopup".
    Runtime::Task<> ShowFtueBidScreen(std::string popupName, ContextPtr context, std::function<void()> onClose);

    bool IsFtueOnboardingIntroRound() override;
    bool IsFtueOnboardingActive() override;
    bool HasPlayerDeclinedOnboarding() override;
    std::shared_ptr<Spades::IDeck> GetDeck() override;
    std::string GetDeckName() override;
    std::string GetOptInVersion() override;
    bool GetOnboardingRoundActive() override;
    std::string GetOnboardingPopupVersion() override;
    std::int32_t GetOnboardingRoundScore() override;
    std::string GetFtueDeckName() override;
    std::string GetOnboardingRoundDeckName() override;
    bool GetOnboardingRoundInterstitialActive() override;
    std::string GetTutorialPanelsState();

    // The bid screen "ftue.OnboardingPopup" asks for: "v2" the score version, anything else the first.
    std::string GetOnboardingBidScreenName();

private:
    static Services FromServiceLocator();
    static Runtime::Task<> HandleOptInAnswer(std::weak_ptr<FtueService> service, ContextPtr context, OnClose onClose);

    // Shows a popup and hands `failed` the error when it cannot be shown (or no manager exists), so that
    // nobody waits for a close that will never come.
    Runtime::Task<> Show(Spades::PopupType type, std::string popupName, ContextPtr context,
                         std::function<void(const ContextPtr&)> onClose, std::function<void()> failed);
    std::int64_t LifetimeRoundCount();
    void StoreDeclined(bool declined);

    Services _services;
};

}  // namespace Tarnwick
