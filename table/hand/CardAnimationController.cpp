/*
 * Waits for the human's hand to sit idle, then runs one of two hint motions on the playable cards
 * until a tap ends it. Awake picks the motion and subscribes to three notifications: ready starts
 * the wait, tapped settles the cards and blocks new hints, played lifts that block. The wait and
 * the motions share one cancellation source, which Renew replaces whenever a hint starts or stops.
 */
#include "table/hand/CardAnimationController.h"

#include <chrono>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "table/cards/CardController.h"
#include "table/hand/CardIdleHighlightAnimation.h"
#include "table/hand/CardLiftUpPositionAnimation.h"
#include "table/hand/SpadesCardFanController.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

double Now() { return Runtime::FrameLoop::Current().GetTime().ScaledTime(); }

}  // namespace

CardAnimationController::Settings CardAnimationController::Settings::FromRemoteConfig() {
    Settings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote || !remote->IsReady()) return settings;
    settings.active = remote->GetVariable<bool>("idleCardSuggest.active", settings.active);
    settings.initialDelay = remote->GetVariable<float>("idleCardSuggest.initialDelay", settings.initialDelay);
    settings.animationDelay = remote->GetVariable<float>("idleCardSuggest.animationDelay", settings.animationDelay);
    settings.animationType = remote->GetVariable("playableCards.animationType", IdleHighLightVariableVariant);
    return settings;
}

void CardAnimationController::Awake() {
    const Settings settings = settingsSource ? settingsSource() : Settings{};
    // Leaving here keeps _observing false, so an inactive controller neither subscribes nor
    // unsubscribes.
    if (!settings.active) return;
    _idleTime = settings.initialDelay;
    // A type that matches neither name leaves the processor null: the wait still runs, but
    // StartHint then ends without moving a card.
    if (settings.animationType == IdleHighLightVariableVariant) {
        _cardAnimationProcessor =
            std::make_unique<CardIdleHighlightAnimation>(_cardIdleHighlightAnimationSettings, settings.animationDelay);
    } else if (settings.animationType == LiftUpVariableVariant) {
        // The hand is asked for its size on each call, since that can change after Awake; a hand
        // that is gone counts as 0.
        _cardAnimationProcessor = std::make_unique<CardLiftUpPositionAnimation>(
            _cardLiftUpAnimationSettings, settings.animationDelay, [this]() -> std::size_t {
                auto* hand = playerHandController.Get();
                return hand ? hand->cards.size() : 0;
            });
    }
    _observing = true;
    NotificationManager::AddObserver(ReadyNotification, *this, [this](const NotificationPtr& notification) {
        std::int32_t seat = -1;
        if (notification->data && notification->data->TryGetAs("player", seat) && seat == HumanSeat)
            StartHint().Forget();
    });
    NotificationManager::AddObserver(TappedNotification, *this, [this](const NotificationPtr&) {
        _isStopped = true;
        StopHint();
    });
    NotificationManager::AddObserver(PlayedNotification, *this, [this](const NotificationPtr&) { _isStopped = false; });
}

void CardAnimationController::OnDestroy() {
    _cachedLegalCards.clear();
    if (_cancellationSource) _cancellationSource->Cancel();
    _cancellationSource.reset();
    if (_observing) NotificationManager::RemoveObserver(this);
}

Runtime::CancellationToken CardAnimationController::Renew() {
    if (_cancellationSource) _cancellationSource->Cancel();
    _cancellationSource = std::make_unique<Runtime::CancellationTokenSource>();
    return _cancellationSource->Token();
}

Runtime::Task<> CardAnimationController::StartHint() {
    auto* hand = playerHandController.Get();
    // A copy, so that StopHint settles the same cards even if the hand's own list has changed by
    // then.
    _cachedLegalCards = hand ? hand->legalCards : ISuggestedCardAnimation::Cards{};
    std::erase_if(_cachedLegalCards, [](const Runtime::Ref<CardController>& card) { return !card; });
    if (_isStopped || _cachedLegalCards.empty()) co_return;
    // Ends any earlier wait or motion. With an idle time of 7 s, a wait begun at 12.0 ends at the
    // first check from 19.0 on.
    const Runtime::CancellationToken token = Renew();
    // Waited by hand, so that a touch ends the wait as a result rather than as an error.
    auto idle = Runtime::WaitUntil(
        [this, token, started = Now()] { return token.IsCancellationRequested() || Now() - started >= _idleTime; });
    co_await idle;
    // The wait ends on a cancel as well as on elapsed time, and only the token tells which it was.
    if (token.IsCancellationRequested() || !_cardAnimationProcessor) co_return;
    _cardAnimationProcessor->StartAnimation(_cachedLegalCards, token);
}

void CardAnimationController::StopHint() {
    if (_cachedLegalCards.empty()) return;
    // The old motions must be cancelled before the cards settle, or both would write the same
    // positions; Settle needs a fresh token to run at all.
    const Runtime::CancellationToken token = Renew();
    if (_cardAnimationProcessor) _cardAnimationProcessor->FinishAnimation(_cachedLegalCards, token);
    _cachedLegalCards.clear();
}

}  // namespace Tarnwick::Spades
