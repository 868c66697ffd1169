/*
 * Shows which cards are out and keeps that up to date from two sources. Each opening clears the
 * marks and rebuilds them from the tracker's full list; between openings the bus notifications add
 * single cards. Cards are matched to their components by object name, so a component whose name
 * differs from the card's text is never marked.
 */
#include "hud/tracker/PreviouslyPlayedCardsWidget.h"

#include <string>

#include "engine/tracking/ICardTracker.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/tracker/PreviouslyPlayedCardsCardComponent.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

void PreviouslyPlayedCardsWidget::OnEnable() {
    if (!_created) {
        // The panel is made the first time it opens: it starts hidden under its button.
        _created = true;
        if (!cardTracker) cardTracker = GameSystems::TryGet<ICardTracker>();
        if (!cardTracker)
            Runtime::PlatformLog::Error("PreviouslyPlayedCardsWidget on '" + GetGameObject().Name() +
                                        "': no card tracker is registered; no card shows as played");
    }
    // Stops a fade-out still running, whose completion would deactivate the panel that has just
    // opened.
    _fade.Kill();
    auto* group = canvasGroup.Get();
    if (group) group->SetAlpha(0);
    // Clears marks left from an earlier opening, perhaps of another round, before the new ones are
    // set.
    for (const auto& component : cardComponents)
        if (auto* card = component.Get()) card->Reset();
    // Replaces the list instead of adding to it, so cards already noted from the bus are not
    // listed twice; it also brings in cards played before Start subscribed.
    playedCards = cardTracker ? cardTracker->GetPlayedCards() : std::vector<Card>{};
    for (const Card& card : playedCards)
        if (auto* component = ComponentOf(card)) component->SetAsPlayed();
    if (group) _fade = Runtime::Tweens::Fade(*group, 1, FadeDuration);
}

Runtime::Task<> PreviouslyPlayedCardsWidget::Start() {
    NotificationManager::AddObserver("CardPlayed", *this,
                                     [this](const NotificationPtr& notification) { MarkPlayed(notification, "card"); });
    NotificationManager::AddObserver("SuperSpadeUsed", *this, [this](const NotificationPtr& notification) {
        MarkPlayed(notification, "cardReplaced");
    });
    NotificationManager::AddObserver("RoundOver", *this, [this](const NotificationPtr&) { HideWidget(); });
    _observing = true;
    return {};
}

void PreviouslyPlayedCardsWidget::OnDestroy() {
    if (_observing) NotificationManager::RemoveObserver(this);
}

void PreviouslyPlayedCardsWidget::HideWidget() {
    _fade.Kill();
    auto* group = canvasGroup.Get();
    if (!group) {
        GetGameObject().SetActive(false);
        return;
    }
    // The completion holds a reference to the panel and checks it, since the object may be gone
    // when the fade ends.
    Runtime::Ref<Runtime::GameObject> panel(GetGameObject());
    _fade = Runtime::Tweens::Fade(*group, 0, FadeDuration).OnComplete([panel] {
        if (auto* object = panel.Get()) object->SetActive(false);
    });
}

PreviouslyPlayedCardsCardComponent* PreviouslyPlayedCardsWidget::ComponentOf(const Card& card) const {
    const std::string name = card.ToString();
    for (const auto& component : cardComponents)
        if (auto* found = component.Get(); found && found->GetGameObject().Name() == name) return found;
    return nullptr;
}

void PreviouslyPlayedCardsWidget::MarkPlayed(const NotificationPtr& notification, std::string_view key) {
    if (!notification || !notification->data) return;
    Card card;
    try {
        // A missing key is passed over silently; a value of the wrong type throws and is logged
        // below.
        if (!notification->data->TryGetAs(key, card)) return;
    } catch (const ConversionError&) {
        Runtime::PlatformLog::Error("PreviouslyPlayedCardsWidget on '" + GetGameObject().Name() + "': \"" +
                                    notification->name + "\" holds a \"" + std::string(key) + "\" that is not a card");
        return;
    }
    MarkPlayed(card);
}

void PreviouslyPlayedCardsWidget::MarkPlayed(const Card& card) {
    playedCards.push_back(card);
    // The card stays in the list even when no component bears its name.
    if (auto* component = ComponentOf(card)) component->SetAsPlayed();
}

}  // namespace Tarnwick::Spades
