/*
 * Shows one month of the trophy cabinet with its picture, name and solved count, and lets it be
 * selected when it is not locked. SetWidget stores the month's data and works out the lock; a
 * click later passes that same data to the parent view's SetMonthSelected.
 */
#include "dailydeal/trophies/TrophyCabinetMonthWidget.h"

#include <string>
#include <utility>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/trophies/TrophyCabinetView.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

// With a release in June 2023 and today in March 2025, May 2023 and April 2025 are locked, while
// January and December 2024 are open. The release month and the current month are open too.
bool TrophyCabinetMonthWidget::IsLocked(int month, int year, Runtime::DateTime release, Runtime::DateTime today) {
    const bool beforeRelease = month < release.Month() && year <= release.Year();
    const bool afterToday = month > today.Month() && year >= today.Year();
    // A year outside the range the cabinet pages through is locked whole.
    return beforeRelease || afterToday || year < release.Year() || year > today.Year();
}

void TrophyCabinetMonthWidget::SetWidget(const TrophyMonthData& targetMonthData, TrophyCabinetView& parentView,
                                         Runtime::DateTime release) {
    currentMonthData = targetMonthData;
    parentTrophyCabinetView = Runtime::Ref<TrophyCabinetView>(&parentView);
    releaseDate = release;
    if (auto* image = trophyImage.Get()) {
        image->SetSprite(targetMonthData.trophyImage);
        image->SetColor(targetMonthData.trophyMaterial);
    }
    monthLocalizedStringEvent = targetMonthData.monthString;
    // Rewrites the name whenever the localized string changes, so the label follows the language.
    monthNameFollows = monthLocalizedStringEvent.SubscribeStringChanged([this](const std::string& name) {
        if (auto* text = monthText.Get()) text->SetText(name);
    });
    // When the refresh reports false, the name is written directly instead of being left to the
    // callback.
    if (!monthLocalizedStringEvent.RefreshString())
        if (auto* text = monthText.Get()) text->SetText(monthLocalizedStringEvent.GetLocalizedString());

    const Runtime::DateTime today = DailyDealCalendar::Today();
    const bool locked = IsLocked(targetMonthData.monthNumber, targetMonthData.yearNumber, release, today);
    isWidgetClickable = !locked;
    if (auto* amount = amountText.Get()) {
        // A locked month hides its count, though the text is still written.
        amount->GetGameObject().SetActive(!locked);
        amount->SetText(std::to_string(targetMonthData.trophiesSolvedAmount) + " / " +
                        std::to_string(targetMonthData.maximumTrophiesAbleToSolve));
    }
    // The current month selects itself while being filled, so the parent must be ready for
    // SetMonthSelected before it calls SetWidget.
    if (targetMonthData.yearNumber == today.Year() && targetMonthData.monthNumber == today.Month())
        parentView.SetMonthSelected(targetMonthData);
}

void TrophyCabinetMonthWidget::SetBackground(std::shared_ptr<const Runtime::Sprite> targetBackground) {
    if (auto* background = widgetBackground.Get()) background->SetSprite(std::move(targetBackground));
}

void TrophyCabinetMonthWidget::SetSelected(bool selected) {
    if (auto* ring = selectionRing.Get()) ring->GetGameObject().SetActive(selected);
}

void TrophyCabinetMonthWidget::OnPointerClick(Runtime::PointerEventData& /*data*/) {
    // False for a locked month, whose clicks are ignored.
    if (!isWidgetClickable) return;
    if (auto* parent = parentTrophyCabinetView.Get()) parent->SetMonthSelected(currentMonthData);
}

}  // namespace Tarnwick::Spades
