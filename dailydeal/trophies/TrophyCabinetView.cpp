/*
 * Builds the trophy page one year at a time and keeps a detail panel in step with the chosen
 * month. Refill clears the old widgets and starts a coroutine that reads the months' stamp counts
 * one after another, turns each count into a graded picture and tint, and makes the month's
 * widget. Both coroutines carry the number of the fill that started them and stop once
 * fillGeneration has moved on, so a slow read cannot put a month into the wrong year. The chosen
 * month is kept as a copy apart from the year's data, so the panel stays on it while other years
 * are paged through.
 */
#include "dailydeal/trophies/TrophyCabinetView.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/trophies/TrophyCabinetMonthWidget.h"
#include "dailydeal/trophies/TrophySets.h"
#include "foundation/assets/GameAssetType.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/MonthLocalizationKeys.h"
#include "ui/themes/ThemeService.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LogCategory = "TrophyCabinetView";

// A month is asked for by its first day at local midnight. The parameters come month first, while
// DateTime takes the year first.
Runtime::DateTime FirstOfMonth(int month, int year) {
    return Runtime::DateTime(year, month, 1, 0, 0, 0, Runtime::DateTimeKind::Local);
}

}  // namespace

// ---- creation ----

void TrophyCabinetView::DoAwakeExecution() {
    // The page runs without any of these: stamp counts then stay 0, the trophy count stays at
    // three and setup errors go to the platform log.
    GameSystems::TryGet(dailyDealService);
    GameSystems::TryGet(calendarService);
    GameSystems::TryGet(iDebug);
    if (auto* texts = LocalizationManager::Instance())
        texts->OnLanguageChanged().Subscribe(*this, [this] { SetCurrentLocale(); });
    trophiesAmount = calendarService ? calendarService->GetTrophyCountPerMonth() : TrophyRule::ThreeTrophies;
    if (calendarService) releaseDate = calendarService->GetFeatureReleaseDate();
    // Only empty entries are filled, so a name set in the template stays. Month 1 goes to index 0.
    for (int month = 1; month <= 12; ++month)
        if (monthNameKeys[static_cast<std::size_t>(month - 1)].IsEmpty())
            monthNameKeys[static_cast<std::size_t>(month - 1)] =
                LocalizedString(MonthLocalizationKeys::GetLongMonthLocKey(month));
    // Set once here and not at each enable, so a page that is hidden and shown again keeps the
    // year it was on.
    currentYear = DailyDealCalendar::Today().Year();
    // The result only serves the log: a page with parts unset still runs, which is why the methods
    // below check each part before using it.
    ValidateProperties();
}

// Awake comes first, so the services are there at every enable.
void TrophyCabinetView::OnEnable() { Refill(); }

void TrophyCabinetView::OnDestroy() {
    ++fillGeneration;
    ThemedComponentBase::OnDestroy();
}

bool TrophyCabinetView::ValidateProperties() const {
    const bool valid = widgetParent && yearText && previousYearButton && nextYearButton && monthsScrollRect;
    if (!valid) {
        const std::string line =
            "TrophyCabinetView: the widget parent, year text, year buttons or scroll view are not set";
        if (iDebug)
            iDebug->LogError(line, LogCategory);
        else
            Runtime::PlatformLog::Error(line);
    }
    return valid;
}

// Only checks that a theme system and both background identifiers are set. The images themselves
// are looked up by ThemeSprite each time a month is painted.
void TrophyCabinetView::OnThemeChanged(const ThemeSystem::ThemePtr& /*targetTheme*/) {
    if (CurrentThemeSystem() && monthDefaultBG && monthSelectedBG) return;
    const std::string line = "TrophyCabinetView: Theme images or theme system not set";
    if (iDebug)
        iDebug->LogError(line, LogCategory);
    else
        Runtime::PlatformLog::Error(line);
}

// ---- the year ----

void TrophyCabinetView::PreviousYear() {
    // The same limit that SetButtonsState paints with, checked again here so that a call from
    // elsewhere cannot page before the release year.
    if (currentYear <= releaseDate.Year()) return;
    --currentYear;
    Refill();
}

void TrophyCabinetView::NextYear() {
    // Today is read at each call, so a page left open over New Year can move on to the new year.
    if (currentYear >= DailyDealCalendar::Today().Year()) return;
    ++currentYear;
    Refill();
}

void TrophyCabinetView::Refill() {
    // Read again at every fill, because the count decides the grades, pictures and tints of all
    // twelve months.
    if (calendarService) trophiesAmount = calendarService->GetTrophyCountPerMonth();
    ClearWidgets();
    if (auto* text = yearText.Get()) text->SetText(std::to_string(currentYear));
    SetButtonsState();
    // Raising the number outdates any fill still waiting for a count. The task is not waited for,
    // so months appear as their counts arrive.
    auto fill = AddYearWidgetsAsync(++fillGeneration);
    fill.Forget();
}

// The widgets, their handles and the year's data go together, as each entry refers to a widget
// destroyed here. The selection is left alone, so AddMonthWidget can mark it again when its year
// comes back.
void TrophyCabinetView::ClearWidgets() {
    if (auto* parent = widgetParent.Get()) parent->DestroyChildren();
    monthWidgets.clear();
    yearData.clear();
}

// With a release in 2022 and today in 2024, the year 2022 enables only the next button, 2023 both
// and 2024 only the previous one.
void TrophyCabinetView::SetButtonsState() {
    const bool previous = currentYear > releaseDate.Year();
    const bool next = currentYear < DailyDealCalendar::Today().Year();
    PaintYearButton(previousYearButton.Get(), previousYearButtonImage.Get(), previous);
    PaintYearButton(nextYearButton.Get(), nextYearButtonImage.Get(), next);
}

void TrophyCabinetView::PaintYearButton(Runtime::Button* button, Runtime::Image* image, bool enabled) const {
    // Set before anything about the theme is looked up, so the button is still enabled or disabled
    // rightly when there is no image, theme or colour to paint with.
    if (button) button->SetInteractable(enabled);
    if (!image) return;
    const ThemeSystem::ThemeIdentifierPtr& identifier = enabled ? enabledButtonTextColor : disabledButtonTextColor;
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    const ThemeSystem::ThemePtr theme = themes ? themes->CurrentTheme() : nullptr;
    if (!theme || !identifier) return;
    // A theme without this key throws. The error is logged and the image keeps its colour, so the
    // fill that Refill starts next still runs.
    try {
        if (auto color = theme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*identifier))
            color->SetImageColor(image);
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        Runtime::PlatformLog::Error("TrophyCabinetView: the theme has no colour " + identifier->Name());
    }
}

Runtime::Task<> TrophyCabinetView::AddYearWidgetsAsync(std::uint64_t generation) {
    for (int month = 1; month <= 12; ++month) {
        auto add = AddMonth(month, generation);
        // Each month is finished before the next begins, so widgets and data are added from
        // January to December however long a single read takes.
        co_await add;
        // AddMonth returns quietly when it is outdated; this check then ends the loop instead of
        // reading the remaining months for nothing.
        if (generation != fillGeneration) co_return;
    }
}

Runtime::Task<> TrophyCabinetView::AddMonth(int month, std::uint64_t generation) {
    // Taken before the wait, since paging can change currentYear while the count is being read.
    const int year = currentYear;
    std::int32_t solved = 0;
    if (dailyDealService) {
        auto read = dailyDealService->GetCurrentStampCount(FirstOfMonth(month, year));
        // A failed read costs only the count: the month is still shown, with 0 stamps, and the
        // fill goes on to the next one.
        try {
            solved = co_await read;
        } catch (const std::exception& error) {
            Runtime::PlatformLog::Error(std::string("TrophyCabinetView: a stamp count could not be read: ") +
                                        error.what());
        }
    }
    // A newer fill (another year, another enable) owns the widgets now.
    if (generation != fillGeneration) co_return;
    // With three trophies and the default levels of 10 and 20, 12 stamps in a 30-day month give
    // the bronze picture and tint, 20 give silver and 30 give gold.
    const std::int32_t days = GetDaysInMonth(month, year);
    TrophyMonthData data(GetKeyForMonth(month), nullptr, solved, days, month, year,
                         GetMonthTrophySprite(month, solved, days), GetMaterial(solved, days));
    yearData.push_back(data);
    // The stored entry is passed rather than the local one, because AddMonthWidget writes the new
    // widget's handle into it. The handle is null until then.
    AddMonthWidget(yearData.back());
}

void TrophyCabinetView::AddMonthWidget(TrophyMonthData& data) {
    auto assets = GameSystems::TryGet<GameAsset::IGameAssetData>();
    auto instantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    auto reference =
        assets ? assets->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, MonthWidgetId) : nullptr;
    // Without one of these the month is logged and gets no widget, but its entry stays in
    // yearData.
    if (!reference || !instantiator || !widgetParent) {
        Runtime::PlatformLog::Error(std::string("TrophyCabinetView: the month widget ") + MonthWidgetId +
                                    " cannot be made");
        return;
    }
    auto* widget = instantiator->Instantiate<TrophyCabinetMonthWidget>(reference, widgetParent.Get());
    if (!widget) {
        Runtime::PlatformLog::Error(std::string("TrophyCabinetView: the part ") + MonthWidgetId +
                                    " is not a month widget");
        return;
    }
    widget->GetGameObject().SetName("Month " + std::to_string(data.monthNumber));
    monthWidgets[data.monthNumber] = Runtime::Ref<TrophyCabinetMonthWidget>(widget);
    data.monthWidget = Runtime::Ref<TrophyCabinetMonthWidget>(widget);
    if (auto* background = widget->widgetBackground.Get()) {
        if (auto sprite = ThemeSprite(monthDefaultBG)) background->SetSprite(sprite);
    }
    // Year and month must both match: a chosen March 2023 must not mark March 2024. Checking here
    // brings the mark back after a refill.
    const bool selected = selectedMonthData && selectedMonthData->yearNumber == data.yearNumber &&
                          selectedMonthData->monthNumber == data.monthNumber;
    widget->SetSelected(selected);
    widget->SetWidget(data, *this, releaseDate);
}

TrophyCabinetMonthWidget* TrophyCabinetView::WidgetOf(int month) const {
    const auto found = monthWidgets.find(month);
    return found == monthWidgets.end() ? nullptr : found->second.Get();
}

// ---- the selected month ----

std::shared_ptr<const Runtime::Sprite> TrophyCabinetView::ThemeSprite(
    const ThemeSystem::ThemeIdentifierPtr& identifier) const {
    // A null result means there is nothing to paint; the callers then leave the background as it
    // is.
    auto themes = GameSystems::TryGet<ThemeSystem::ThemeService>();
    const ThemeSystem::ThemePtr theme = themes ? themes->CurrentTheme() : nullptr;
    if (!theme || !identifier) return nullptr;
    try {
        if (auto image = theme->GetIdentifierObject<ThemeSystem::ThemeImageSO>(*identifier)) return image->sprite;
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        Runtime::PlatformLog::Error("TrophyCabinetView: the theme has no image " + identifier->Name());
    }
    return nullptr;
}

void TrophyCabinetView::SetMonthSelected(const TrophyMonthData& monthData) {
    const auto defaultSprite = ThemeSprite(monthDefaultBG);
    const auto selectedSprite = ThemeSprite(monthSelectedBG);
    // When the chosen month belongs to another year, no widget matches and every mark is cleared.
    const bool shownYear = monthData.yearNumber == currentYear;
    // All widgets are gone through, not just the new one, so the month chosen before loses its
    // mark without having to be remembered.
    for (auto& [month, handle] : monthWidgets) {
        auto* widget = handle.Get();
        if (!widget) continue;
        const bool selected = shownYear && month == monthData.monthNumber;
        if (auto sprite = selected ? selectedSprite : defaultSprite) widget->SetBackground(sprite);
        widget->SetSelected(selected);
    }
    // Stored before SetViewInfo, which reads the panel's values from it. It is a copy because
    // yearData is cleared at the next fill.
    selectedMonthData = monthData;
    SetViewInfo();
    ScrollToMonth(monthData.monthNumber);
}

void TrophyCabinetView::SetCurrentLocale() { SetViewInfo(); }

void TrophyCabinetView::SetViewInfo() {
    // Before a month is chosen there is nothing to show, so a language change arriving early does
    // nothing.
    if (!selectedMonthData) return;
    const TrophyMonthData& data = *selectedMonthData;
    const std::int32_t solved = data.trophiesSolvedAmount;
    if (auto* text = solvedText.Get())
        text->SetText(LocalizationManager::Localize(SolvedOutOfKey, {solved, data.maximumTrophiesAbleToSolve}));
    if (auto* text = monthYearText.Get()) text->SetText(GetLocalizedMonthYear(data.monthNumber));
    // Must be set before the last text below: GetTrophyTypeBasedOnLevel takes it as the stamps
    // gold needs.
    currentGoldUnlock = GetDaysInMonth(data.monthNumber, data.yearNumber);
    if (auto* image = viewInfoMonthImage.Get()) {
        image->SetSprite(data.trophyImage);
        image->SetColor(data.trophyMaterial);
    }
    if (auto* text = moreUntilText.Get()) text->SetText(GetTrophyTypeBasedOnLevel(solved));
}

// A number outside 1-12 gives January's name, which keeps the index inside the array.
const LocalizedString& TrophyCabinetView::GetKeyForMonth(int month) const {
    return monthNameKeys[static_cast<std::size_t>(month >= 1 && month <= 12 ? month - 1 : 0)];
}

std::string TrophyCabinetView::GetLocalizedMonthYear(int month) const {
    // The year of the month shown in the panel, which stays while another year is paged to.
    const int year = selectedMonthData ? selectedMonthData->yearNumber : currentYear;
    return GetKeyForMonth(month).GetLocalizedString() + " " + std::to_string(year);
}

// In a 30-day month with three trophies and the default levels, 12 stamps read 8 more until
// silver, 25 read 5 more until gold and 30 read 0 more until gold. With one trophy, 12 stamps read
// 18 more until gold.
std::string TrophyCabinetView::GetTrophyTypeBasedOnLevel(std::int32_t solvedAmount) const {
    const TrophyRule::NextGrade next = Rule().Next(solvedAmount, currentGoldUnlock);
    const char* gradeKey = GoldKey;
    if (next.grade == TrophyType::Bronze) gradeKey = BronzeKey;
    if (next.grade == TrophyType::Silver) gradeKey = SilverKey;
    return LocalizationManager::Localize(MoreUntilKey, {next.missing, LocalizationManager::Localize(gradeKey)});
}

// Uses the same rule as GetMonthTrophySprite, so tint and picture agree on the grade. No grade
// leaves the switch and gets the inactive tint.
Runtime::Color TrophyCabinetView::GetMaterial(std::int32_t solvedAmount, std::int32_t daysInMonth) const {
    switch (Rule().GradeFor(solvedAmount, daysInMonth)) {
        case TrophyType::Gold:
            return goldMaterial;
        case TrophyType::Silver:
            return silverMaterial;
        case TrophyType::Bronze:
            return bronzeMaterial;
        case TrophyType::None:
            break;
    }
    return inactiveMaterial;
}

std::shared_ptr<const Runtime::Sprite> TrophyCabinetView::GetMonthTrophySprite(int month, std::int32_t solvedAmount,
                                                                               std::int32_t daysInMonth) const {
    const TrophyRule rule = Rule();
    const TrophyType grade = rule.GradeFor(solvedAmount, daysInMonth);
    // A month short of every grade shows a plain cup (or the medal) under the inactive tint: the silver
    // cup greys best.
    if (grade == TrophyType::None) return TrophySets::MonthPicture(TrophySets::SetOf(TrophyType::Silver, rule), month);
    return TrophySets::MonthPicture(TrophySets::SetOf(grade, rule), month);
}

// The calendar takes the year first. A month outside 1-12 counts as January and so has 31 days.
std::int32_t TrophyCabinetView::GetDaysInMonth(int month, int year) {
    return DailyDealCalendar::DaysInMonth(year, month >= 1 && month <= 12 ? month : 1);
}

float TrophyCabinetView::ScrollPositionOf(int month) {
    if (month < 1 || month > 12) month = 1;
    constexpr float rows[] = {1.0f, 0.66f, 0.33f, 0.0f};
    // Whole-number division gives the row of three: May is (5 - 1) / 3 = 1 and scrolls to 0.66,
    // December is 11 / 3 = 3 and scrolls to 0.
    return rows[(month - 1) / 3];
}

void TrophyCabinetView::ScrollToMonth(int scrollToMonthNumber) {
    auto* scroll = monthsScrollRect.Get();
    if (!scroll) return;
    Runtime::Tweens::VerticalNormalizedPosition(*scroll, ScrollPositionOf(scrollToMonthNumber), ScrollSeconds)
        .SetEase(Runtime::Ease::InOutQuad);
}

}  // namespace Tarnwick::Spades
