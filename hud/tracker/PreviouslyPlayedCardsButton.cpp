#include "hud/tracker/PreviouslyPlayedCardsButton.h"

#include "hud/tracker/PreviouslyPlayedCardsWidget.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"

namespace Tarnwick::Spades {

void PreviouslyPlayedCardsButton::Awake() {
    if (auto* panel = previousCardsWidgetTransform.Get()) panel->SetActive(false);
    if (auto* button = playedCardsButton.Get()) button->OnClick().Subscribe(*this, [this] { ToggleWidget(); });
}

void PreviouslyPlayedCardsButton::ToggleWidget() {
    auto* panel = previousCardsWidgetTransform.Get();
    if (panel && panel->ActiveSelf())
        HideWidget();
    else
        ShowWidget();
}

void PreviouslyPlayedCardsButton::ShowWidget() {
    if (auto* panel = previousCardsWidgetTransform.Get()) panel->SetActive(true);
}

void PreviouslyPlayedCardsButton::HideWidget() {
    if (auto* widget = previousCardsWidget.Get()) widget->HideWidget();
}

}  // namespace Tarnwick::Spades
