/*
 * Runs the first-session popups and answers questions about the onboarding round from remote
 * variables, the lifetime round count and one stored flag. Each popup goes through Show, which
 * turns its close or a failure to show it into a single callback, so the flow moves on either way.
 * The opt-in answer comes back in the popup's context, is stored, and leads to the tutorial or
 * straight to onClose. Later questions combine that flag with the round count and the active
 * variable, and the deck choice builds on the same check.
 */
#include "content/ftue/FtueService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "content/ftue/FtueOptInPopup.h"
#include "content/ftue/RemoteConfigFtueValues.h"
#include "engine/decks/Deck.h"
#include "engine/decks/DeckCustom.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "rules/values/IStatistics.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick {

namespace {

using RemoteConfig = Dovrekant::Application::Configuration::RemoteConfigService;

using OptInAnswer = Spades::FtueOptInPopup::OnDismissActions;

// A string_view does not convert to std::string implicitly, so the key constants are copied here
// wherever a string is needed.
std::string Name(std::string_view name) { return std::string(name); }

}  // namespace

FtueService::FtueService() : FtueService(FromServiceLocator()) {}

FtueService::FtueService(Services services) : _services(std::move(services)) {
    if (!_services.debug) throw std::invalid_argument("FtueService needs the debug log");
    if (!_services.statistics) throw std::invalid_argument("FtueService needs the statistics");
    if (!_services.remote) throw std::invalid_argument("FtueService needs the remote variables");
    if (!_services.gameData) throw std::invalid_argument("FtueService needs the game data");
    // The one service that may be left empty. It is filled in here so that Show can call it
    // without a check, whichever constructor was used.
    if (!_services.popupManager) _services.popupManager = [] { return Spades::PopupManager::Resolve(); };
}

FtueService::Services FtueService::FromServiceLocator() {
    return Services{GameSystems::Get<IDebug>(), GameSystems::Get<IStatistics>(),
                    std::make_shared<RemoteConfigFtueValues>(GameSystems::Get<RemoteConfig>()),
                    GameSystems::Get<IGameData>(), {}};
}

// ---- The popup flow ----

Runtime::Task<> FtueService::StartFtuePopupFlow(OnClose onClose) {
    // Until the player accepts, the first session counts as one without the onboarding round.
    StoreDeclined(true);
    // Any value but "v1", the "Off" fallback included, skips the question and goes to the
    // tutorial; the flag stored above then stays at declined.
    if (GetOptInVersion() == OptInVersion1) {
        auto optIn = ShowOptInPopup(Name(OptInPopupName), std::move(onClose));
        co_await optIn;
    } else {
        auto tutorial = ShowTutorialPopup(std::move(onClose));
        co_await tutorial;
    }
}

Runtime::Task<> FtueService::ShowOptInPopup(std::string popupName, OnClose onClose) {
    // Without an owning shared_ptr this weak pointer is expired from the start, and
    // HandleOptInAnswer would return without ever calling onClose. The misuse is refused before a
    // popup is shown.
    const std::weak_ptr<FtueService> self = weak_from_this();
    if (self.expired()) throw std::logic_error("FtueService must be owned by a std::shared_ptr to show its popups");
    // The answer is handled after the caller's await has ended: the request completes once the popup
    // is up, and the tutorial and the notification follow when the player has answered.
    Spades::PopupCloseCallback answered = [self, onClose](const ContextPtr& context) {
        // A close callback cannot await, so the task is left to run on its own.
        HandleOptInAnswer(self, context, onClose).Forget();
    };
    // A popup that cannot be shown cannot be answered: the flow goes on as after a skip.
    std::function<void()> failed = [self, onClose] { HandleOptInAnswer(self, nullptr, onClose).Forget(); };
    auto show = Show(Spades::PopupType::StandardPopup, std::move(popupName), nullptr, std::move(answered),
                     std::move(failed));
    co_await show;
}

// Static, with its parameters taken by value: the coroutine's frame owns them and needs no service
// to start. The lock then keeps the service alive across the tutorial's await.
Runtime::Task<> FtueService::HandleOptInAnswer(std::weak_ptr<FtueService> service, ContextPtr context,
                                               OnClose onClose) {
    std::shared_ptr<FtueService> self = service.lock();
    if (!self) co_return;
    // Preset to a skip: with a null context, which is what the failure path passes, nothing below
    // overwrites it.
    std::int32_t answer = static_cast<std::int32_t>(OptInAnswer::SkipOnboarding);
    if (context) {
        try {
            context->TryGetAs(Spades::FtueOptInPopup::OnDismissActionKey, answer);
        } catch (const std::exception& error) {
            self->_services.debug->LogError(std::string("FtueService: the opt-in popup's answer is unreadable (") +
                                            error.what() + "); counted as a skip");
            // Set again so that the result does not depend on what the failed read left behind.
            answer = static_cast<std::int32_t>(OptInAnswer::SkipOnboarding);
        }
    }
    // Only 1, TriggerOnboarding, counts as acceptance; 0 and any unknown number are a skip.
    if (answer != static_cast<std::int32_t>(OptInAnswer::TriggerOnboarding)) {
        self->StoreDeclined(true);
        if (onClose) onClose(true);
    } else {
        self->StoreDeclined(false);
        auto tutorial = self->ShowTutorialPopup(onClose);
        co_await tutorial;
    }
    // The flag has been stored by now, so the value read here is this answer. After a skip onClose
    // has already run; after an acceptance the post waits for the tutorial's show task to
    // complete.
    NotificationManager::Post(self.get(), Name(PlayerOptInChoiceNotification),
                              MakeContext({{Name(OptInDeclinedKey), self->HasPlayerDeclinedOnboarding()}}));
}

Runtime::Task<> FtueService::ShowTutorialPopup(OnClose onClose) {
    // "Off" is also the fallback of the remote read. In that case no popup appears and onClose
    // runs before the task completes.
    if (GetTutorialPanelsState() == Off) {
        if (onClose) onClose(true);
        co_return;
    }
    Spades::PopupCloseCallback closed = [onClose](const ContextPtr&) {
        if (onClose) onClose(true);
    };
    // Reports the same value as a normal close, so the caller cannot tell the two apart.
    std::function<void()> failed = [onClose] {
        if (onClose) onClose(true);
    };
    auto show = Show(Spades::PopupType::PriorityPopup, Name(HowToPlayTutorialPopupName), nullptr, std::move(closed),
                     std::move(failed));
    co_await show;
}

Runtime::Task<> FtueService::ShowFtueBidScreen(ContextPtr context, std::function<void()> onClose) {
    auto show = ShowFtueBidScreen(GetOnboardingBidScreenName(), std::move(context), std::move(onClose));
    co_await show;
}

Runtime::Task<> FtueService::ShowFtueBidScreen(std::string popupName, ContextPtr context,
                                               std::function<void()> onClose) {
    if (!context) throw std::invalid_argument("FtueService::ShowFtueBidScreen needs the bid context to answer in");
    // Has to be in the context before the screen is shown, because the screen works out the
    // player's share only when it finds this target. The caller's own context is passed on, so the
    // share ends up where the caller looks for it.
    context->Set(onboardingBidTargetKey, GetOnboardingRoundScore());
    Spades::PopupCloseCallback closed = [onClose](const ContextPtr&) {
        if (onClose) onClose();
    };
    // The seat waiting for the bid goes on; it finds no player target in the context and knows why from
    // the log.
    std::function<void()> failed = [onClose] {
        if (onClose) onClose();
    };
    auto show = Show(Spades::PopupType::StandardPopup, std::move(popupName), std::move(context), std::move(closed),
                     std::move(failed));
    co_await show;
}

std::string FtueService::GetOnboardingBidScreenName() {
    return GetOnboardingPopupVersion() == ScorePopupVersion ? Name(ScoreOnboardingPopupName)
                                                            : Name(OnboardingPopupName);
}

// Both endings share one flag. If ShowPopup throws after the close callback has run, the flag is
// already true, so the error is logged but failed is not called. If it throws first, failed runs
// and a close arriving later is dropped.
Runtime::Task<> FtueService::Show(Spades::PopupType type, std::string popupName, ContextPtr context,
                                  Spades::PopupCloseCallback onClose, std::function<void()> failed) {
    // Held by the coroutine's frame: the service may be gone when the await below ends, so nothing
    // after it touches a member.
    const std::shared_ptr<IDebug> debug = _services.debug;
    Spades::PopupManager* manager = _services.popupManager();
    if (!manager) {
        debug->LogError("FtueService: no popup manager to show [" + popupName + "]; the flow goes on without it");
        failed();
        co_return;
    }
    // Whichever comes first, the popup's close or the failure to show it, answers the caller, once.
    auto answered = std::make_shared<bool>(false);
    // The flag lives on the heap because the popup can close long after this coroutine has ended.
    Spades::PopupCloseCallback once = [answered, onClose](const ContextPtr& closedContext) {
        if (*answered) return;
        *answered = true;
        if (onClose) onClose(closedContext);
    };
    std::string failure;
    try {
        auto show = manager->ShowPopup(type, popupName, std::move(context), std::move(once), 1.0f);
        co_await show;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The normal way out: the popup was shown, and its close will call the callback.
    if (failure.empty()) co_return;
    debug->LogError("FtueService: the popup [" + popupName + "] could not be shown (" + failure +
                    "); the flow goes on without it");
    if (*answered) co_return;
    *answered = true;
    failed();
}

// ---- Questions ----

bool FtueService::IsFtueOnboardingIntroRound() {
    return LifetimeRoundCount() == 0 && GetOnboardingRoundActive() && !HasPlayerDeclinedOnboarding();
}

bool FtueService::IsFtueOnboardingActive() {
    // One round wider than the intro check. With the round switched on and not declined, a count
    // of 0 makes both true, a count of 1 only this one, and from 2 on both are false.
    return LifetimeRoundCount() <= 1 && GetOnboardingRoundActive() && !HasPlayerDeclinedOnboarding();
}

bool FtueService::HasPlayerDeclinedOnboarding() {
    return Runtime::KeyValueStore::Shared().GetInt(OnboardingDeclinedPrefsKey, 0) == 1;
}

std::shared_ptr<Spades::IDeck> FtueService::GetDeck() {
    const std::string name = GetDeckName();
    std::shared_ptr<const CustomDeckData> row;
    // The name gets no special treatment, not even "Off": without a row by that name in the game
    // data, the error is logged and the fallback deck is used.
    if (_services.gameData->TryGetData(name, row)) return std::make_shared<Spades::DeckCustom>(row);
    _services.debug->LogError("Could not find a custom deck by the name of [" + name + "], cards will be randomized");
    return std::make_shared<Spades::Deck>(1, true);
}

std::string FtueService::GetDeckName() {
    // The active check also holds at a count of 1, so the second condition limits the onboarding
    // deck to the very first round. After one round the name comes from "ftue.deck".
    if (IsFtueOnboardingActive() && LifetimeRoundCount() == 0) return GetOnboardingRoundDeckName();
    return GetFtueDeckName();
}

std::string FtueService::GetOptInVersion() { return _services.remote->GetString(Name(OptInVariable), Name(Off)); }

bool FtueService::GetOnboardingRoundActive() {
    return _services.remote->GetBool(Name(OnboardingRoundActiveVariable), false);
}

std::string FtueService::GetOnboardingPopupVersion() {
    return _services.remote->GetString(Name(OnboardingPopupVariable), Name(DefaultOnboardingPopupVersion));
}

std::int32_t FtueService::GetOnboardingRoundScore() {
    return _services.remote->GetInt(Name(OnboardingRoundScoreVariable), DefaultOnboardingRoundScore);
}

std::string FtueService::GetFtueDeckName() {
    return _services.remote->GetString(Name(FtueDeckVariable), Name(DefaultFtueDeckName));
}

std::string FtueService::GetOnboardingRoundDeckName() {
    return _services.remote->GetString(Name(OnboardingRoundDeckVariable), Name(Off));
}

bool FtueService::GetOnboardingRoundInterstitialActive() {
    return _services.remote->GetBool(Name(OnboardingRoundInterstitialVariable), false);
}

std::string FtueService::GetTutorialPanelsState() {
    return _services.remote->GetString(Name(TutorialPanelsVariable), Name(Off));
}

std::int64_t FtueService::LifetimeRoundCount() { return _services.statistics->Get(LifetimeRoundCountStatistic); }

void FtueService::StoreDeclined(bool declined) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetInt(OnboardingDeclinedPrefsKey, declined ? 1 : 0);
    // Written through: an answer given just before the app is closed still decides the next start.
    store.Save();
}

}  // namespace Tarnwick
