#include "hud/tracker/PreviouslyPlayedCardsButton.h"

#include "hud/tracker/PreviouslyPlayedCardsWidget.h"
#include "runtime/platform/Screen.h"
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
    auto* panel = previousCardsWidgetTransform.Get();
    if (!panel) return;
    // The panel is nearly as wide as the table: it opens from the button's outer edge towards the
    // middle of the screen, whichever side the table puts the button on.
    auto& placed = panel->GetTransform();
    const float half = GetTransform().GetRect().width / 2;
    const bool rightHalf = GetTransform().Position().x > static_cast<float>(Runtime::Screen::Width()) / 2;
    placed.SetPivot({rightHalf ? 1.0f : 0.0f, placed.Pivot().y});
    placed.SetAnchoredPosition({rightHalf ? half : -half, placed.AnchoredPosition().y});
    panel->SetActive(true);
}

void PreviouslyPlayedCardsButton::HideWidget() {
    if (auto* widget = previousCardsWidget.Get()) widget->HideWidget();
}

}  // namespace Tarnwick::Spades
