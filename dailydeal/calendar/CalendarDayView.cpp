/*
 * Runs one calendar cell by keeping three things apart: the date it stands for, the event system's
 * focus, and the controller's chosen button. A tap goes through ChangeDay to the controller, and
 * the highlight is later drawn from what the controller holds, compared by button. All highlight
 * changes end in ShowSelected, whose remembered flag also lets a theme change recolour the number
 * correctly. SetupDay has to run before taps or ShowChoice have an effect. A landing stamp uses
 * the cell separately, through ScaleDownText and StampDay.
 */
#include "dailydeal/calendar/CalendarDayView.h"

#include <string>
#include <utility>

#include "dailydeal/window/DailyDealController.h"
#include "foundation/assets/GameAssetType.h"
#include "dailydeal/calendar/CalendarLog.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"

namespace Tarnwick::Spades {

namespace {

// These must equal the ids under which CalendarTemplates registers the two day stamps, since
// StampDay looks the parts up by name.
constexpr const char* RegularStampPart = "DayRegularStampTemplate";
constexpr const char* JeweledStampPart = "DayJeweledStampTemplate";

}  // namespace

void CalendarDayView::DoAwakeExecution() {
    if (Runtime::Text* text = dayText.Get()) text->SetColor(currentUnselectedColor);
}

void CalendarDayView::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    if (!targetTheme || !selectedTextColor || !unselectedTextColor) return;
    try {
        // Both colours are looked up before either is stored, so a theme that has only one of them
        // cannot leave a mixed pair.
        const auto selected = targetTheme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*selectedTextColor);
        const auto unselected = targetTheme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*unselectedTextColor);
        if (!selected || !unselected) return;
        currentSelectedColor = selected->color;
        currentUnselectedColor = unselected->color;
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        // A theme without the day colours keeps the ones the day has.
        return;
    }
    if (Runtime::Text* text = dayText.Get())
        text->SetColor(_shownSelected ? currentSelectedColor : currentUnselectedColor);
}

void CalendarDayView::SetupDay(int targetDay, DailyDealController* targetController, Runtime::DateTime targetDate,
                               bool previouslyFailed) {
    // `selectable` is read further down, so it has to be set before this call.
    dailyDealController = Runtime::Ref<DailyDealController>(targetController);
    currentDate = targetDate;
    _isSetUp = true;
    if (Runtime::Text* text = dayText.Get()) {
        text->SetText(std::to_string(targetDay));
        text->SetColor(currentUnselectedColor);
    }
    if (Runtime::GameObject* marker = dayPreviouslyFailedImage.Get()) marker->SetActive(previouslyFailed);
    if (Runtime::Button* button = dayButton.Get()) {
        button->SetInteractable(selectable);
        // A day that cannot be chosen keeps its own look rather than the dimmed one of a disabled button.
        if (!selectable) button->SetTransition(Runtime::Selectable::Transition::None);
    }
}

void CalendarDayView::ChangeDay() {
    // Stamped cells are built with the same click handler but count as inert until SetupDay has
    // run, so the first test matters as much as the second.
    if (!_isSetUp || !selectable) return;
    if (DailyDealController* controller = dailyDealController.Get())
        controller->ChangeDay(currentDate, dayButton.Get());
}

bool CalendarDayView::IsControllersChoice() const {
    const DailyDealController* controller = dailyDealController.Get();
    const Runtime::Button* button = dayButton.Get();
    // The null check on the button matters: without it, a cell with no button would match a
    // controller that holds none.
    return controller && button && controller->CurrentSelectedDateButton() == button;
}

void CalendarDayView::SetDayAsSelected() {
    if (Runtime::Button* button = dayButton.Get()) {
        auto& events = Runtime::UiSystem::Current().Events();
        if (events.CurrentSelectedGameObject() != &button->GetGameObject()) button->Select();
    }
    // Called directly because OnSelect highlights only if the controller already holds this
    // button.
    ShowSelected(true);
}

void CalendarDayView::SetDayAsDeselected() {
    if (Runtime::Button* button = dayButton.Get()) {
        auto& events = Runtime::UiSystem::Current().Events();
        // Focus is cleared only when this cell has it, otherwise deselecting one day would take
        // the focus from another.
        if (events.CurrentSelectedGameObject() == &button->GetGameObject()) events.SetSelectedGameObject(nullptr);
    }
    ShowSelected(false);
}

void CalendarDayView::OnSelect() {
    if (IsControllersChoice()) ShowSelected(true);
}

void CalendarDayView::OnDeselect() {
    // A touch elsewhere (an arrow, the help button, the background) takes the event system's selection
    // but not the player's choice: the chosen day stays highlighted.
    if (IsControllersChoice()) return;
    ShowSelected(false);
}

void CalendarDayView::ShowChoice() {
    // Flipping is enough here because the two values differ: shown true with choice false gives
    // ShowSelected(false).
    if (_isSetUp && _shownSelected != IsControllersChoice()) ShowSelected(!_shownSelected);
}

void CalendarDayView::ShowSelected(bool selected) {
    _shownSelected = selected;
    if (Runtime::Text* text = dayText.Get()) text->SetColor(selected ? currentSelectedColor : currentUnselectedColor);
    if (Runtime::GameObject* highlight = selectionHighlight.Get()) highlight->SetActive(selected);
}

Runtime::Tween CalendarDayView::ScaleDownText() {
    Runtime::Text* text = dayText.Get();
    if (!text) return {};
    // InBack first swells the number slightly past its size, then shrinks it to nothing within 0.3
    // seconds. Without a text the caller gets an empty tween.
    return Runtime::Tweens::Scale(text->GetTransform(), 0.0f, 0.3).SetEase(Runtime::Ease::InBack);
}

void CalendarDayView::StampDay(std::shared_ptr<const Runtime::Sprite> targetSprite, StampType stampType) {
    // Any type other than Jeweled gets the regular part.
    const char* part = stampType == StampType::Jeweled ? JeweledStampPart : RegularStampPart;
    Runtime::GameObject* parent = stampParent.Get() ? stampParent.Get() : &GetGameObject();
    if (!_gameAssetDataHolder || !_assetInstantiator) {
        CalendarLog::Error(std::string("CalendarDayView: no asset catalogue to stamp the day with ") + part);
        return;
    }
    const auto reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, part);
    Runtime::GameObject* stamp = reference ? _assetInstantiator->InstantiateLocal(reference, parent).Get() : nullptr;
    if (!stamp) {
        CalendarLog::Error(std::string("CalendarDayView: the stamp part ") + part + " could not be made");
        return;
    }
    // With no sprite given, the part keeps the picture it was built with.
    if (auto* image = stamp->GetComponentInChildren<Runtime::Image>(true); image && targetSprite)
        image->SetSprite(std::move(targetSprite));
}

}  // namespace Tarnwick::Spades
