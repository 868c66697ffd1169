#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/hand/CardAnimationSettings.h"
#include "table/hand/ISuggestedCardAnimation.h"

namespace Tarnwick::Spades {

class CardController;
class SpadesCardFanController;

// Hints at the human's playable cards when the human leaves the hand alone for a while, and stops the
// hint at the first touch. Off unless the remote configuration switches it on.
class CardAnimationController : public Runtime::Component {
public:
    static constexpr const char* IdleHighLightVariableVariant = "idlehighlight";
    static constexpr const char* LiftUpVariableVariant = "liftup";
    static constexpr const char* ReadyNotification = "CardsReadyAnimationTrigger";
    static constexpr const char* TappedNotification = "CardTapped";
    static constexpr const char* PlayedNotification = "CardPlayerAnimationTrigger";
    // The seat of the human player, whose prompt alone starts a hint.
    static constexpr std::int32_t HumanSeat = 0;

    struct Settings {
        bool active = false;
        float initialDelay = 7;
        float animationDelay = 3;
        std::string animationType = IdleHighLightVariableVariant;

        // "idleCardSuggest.active", "idleCardSuggest.initialDelay", "idleCardSuggest.animationDelay" and
        // "playableCards.animationType"; the defaults without a ready remote configuration.
        static Settings FromRemoteConfig();
    };

    LiftUpAnimationSettingsSO _cardLiftUpAnimationSettings = LiftUpAnimationSettingsSO::LiftUp();
    BaseCardAnimationSettingsSO _cardIdleHighlightAnimationSettings = BaseCardAnimationSettingsSO::IdleHighlight();
    // The human's hand, whose playable cards the hint shows.
    Runtime::Ref<SpadesCardFanController> playerHandController;
    // Read once, when the controller is made.
    std::function<Settings()> settingsSource = &Settings::FromRemoteConfig;

    bool IsStopped() const { return _isStopped; }
    bool HasStrategy() const { return _cardAnimationProcessor != nullptr; }
    const ISuggestedCardAnimation::Cards& CachedLegalCards() const { return _cachedLegalCards; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Task<> StartHint();
    void StopHint();
    Runtime::CancellationToken Renew();

    std::unique_ptr<ISuggestedCardAnimation> _cardAnimationProcessor;
    ISuggestedCardAnimation::Cards _cachedLegalCards;
    std::unique_ptr<Runtime::CancellationTokenSource> _cancellationSource;
    float _idleTime = 7;
    bool _isStopped = false;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades
