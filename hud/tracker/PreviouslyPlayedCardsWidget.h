#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rules/cards/Card.h"
#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class CanvasGroup;
}

namespace Tarnwick::Spades {

class ICardTracker;
class PreviouslyPlayedCardsCardComponent;

// The panel of all 52 cards with those already out this round marked. It rebuilds its marks from the
// card tracker every time it opens, follows the play from the bus while it exists (hidden or not), and
// fades out at the end of the round.
class PreviouslyPlayedCardsWidget : public Runtime::Component {
public:
    static constexpr double FadeDuration = 0.2;

    // Template values.
    std::vector<Runtime::Ref<PreviouslyPlayedCardsCardComponent>> cardComponents;
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;

    // Fades out, then deactivates the panel.
    void HideWidget();

    // The component whose object is named after the card, or null.
    PreviouslyPlayedCardsCardComponent* ComponentOf(const Card& card) const;
    const std::vector<Card>& PlayedCards() const { return playedCards; }
    // Replaces the tracker the panel reads (the one of the service locator otherwise).
    void SetCardTracker(std::shared_ptr<ICardTracker> tracker) { cardTracker = std::move(tracker); }

protected:
    void OnEnable() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void MarkPlayed(const NotificationPtr& notification, std::string_view key);
    void MarkPlayed(const Card& card);

    std::shared_ptr<ICardTracker> cardTracker;
    std::vector<Card> playedCards;
    Runtime::Tween _fade;
    bool _created = false;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades
