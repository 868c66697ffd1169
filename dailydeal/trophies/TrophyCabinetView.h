#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/TrophyDisplayData.h"
#include "dailydeal/trophies/TrophyMonthData.h"
#include "dailydeal/trophies/TrophyRule.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "ui/localization/LocalizedString.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class TrophyCabinetMonthWidget;

// The trophies page of the profile: one year at a time as twelve months, each with its trophy in the
// material of the best grade its stamps reached (the trophy bar's rule), its count and its name; a
// tapped month shows its details. Two buttons page from the feature's release year to the current year.
// It reads the stamp counts only: it earns and stores nothing.
class TrophyCabinetView : public ThemeSystem::ThemedComponentBase {
public:
    static constexpr const char* MonthWidgetId = "CalendarTrophyMonthWidget";
    static constexpr const char* SolvedOutOfKey = "trophiesView_SolvedOutOf";
    static constexpr const char* MoreUntilKey = "trophiesView_MoreUntil";
    static constexpr const char* BronzeKey = "trophy_Bronze";
    static constexpr const char* SilverKey = "trophy_Silver";
    static constexpr const char* GoldKey = "trophy_Gold";
    static constexpr double ScrollSeconds = 0.3;

    // --- Template values ---
    Runtime::Ref<Runtime::GameObject> widgetParent;
    Runtime::Ref<Runtime::Text> yearText;
    Runtime::Ref<Runtime::Button> previousYearButton;
    Runtime::Ref<Runtime::Button> nextYearButton;
    Runtime::Ref<Runtime::Image> nextYearButtonImage;
    Runtime::Ref<Runtime::Image> previousYearButtonImage;
    Runtime::Ref<Runtime::Image> viewInfoMonthImage;
    Runtime::Ref<Runtime::Text> monthYearText;
    Runtime::Ref<Runtime::Text> solvedText;
    Runtime::Ref<Runtime::Text> moreUntilText;
    Runtime::Ref<Runtime::ScrollRect> monthsScrollRect;
    ThemeSystem::ThemeIdentifierPtr monthDefaultBG;
    ThemeSystem::ThemeIdentifierPtr monthSelectedBG;
    ThemeSystem::ThemeIdentifierPtr enabledButtonTextColor;
    ThemeSystem::ThemeIdentifierPtr disabledButtonTextColor;

    Runtime::DateTime releaseDate;
    std::int32_t unlockBronzeLevel = TrophyRule::DefaultBronzeLevel;
    std::int32_t unlockSilverLevel = TrophyRule::DefaultSilverLevel;
    // Tints of the trophy picture: the grades' pictures show their own metal, a month that reached no
    // grade is greyed.
    Runtime::Color goldMaterial = Runtime::Color::White();
    Runtime::Color silverMaterial = Runtime::Color::White();
    Runtime::Color bronzeMaterial = Runtime::Color::White();
    Runtime::Color inactiveMaterial = Runtime::Color(0.55f, 0.55f, 0.55f, 0.6f);
    // The month names, January first.
    std::array<LocalizedString, 12> monthNameKeys;

    void PreviousYear();
    void NextYear();
    void SetMonthSelected(const TrophyMonthData& monthData);
    void ClearWidgets();
    void AddMonthWidget(TrophyMonthData& data);

    int CurrentYear() const { return currentYear; }
    const std::vector<TrophyMonthData>& YearData() const { return yearData; }
    const std::optional<TrophyMonthData>& SelectedMonthData() const { return selectedMonthData; }
    // The widget of a month (1-12) of the shown year, none before it is built.
    TrophyCabinetMonthWidget* WidgetOf(int month) const;
    TrophyRule Rule() const { return TrophyRule{trophiesAmount, unlockBronzeLevel, unlockSilverLevel}; }

    // The tint and the picture of a month with `solvedAmount` stamps out of `daysInMonth`.
    Runtime::Color GetMaterial(std::int32_t solvedAmount, std::int32_t daysInMonth) const;
    std::shared_ptr<const Runtime::Sprite> GetMonthTrophySprite(int month, std::int32_t solvedAmount,
                                                                std::int32_t daysInMonth) const;
    // "trophiesView_MoreUntil" for the selected month: the stamps the next grade still needs and its name.
    std::string GetTrophyTypeBasedOnLevel(std::int32_t solvedAmount) const;
    std::string GetLocalizedMonthYear(int month) const;
    // Where the scroll view goes to show a month: 1 for the first row of three, 0 for the last.
    static float ScrollPositionOf(int month);

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void DoAwakeExecution() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Refill();
    Runtime::Task<> AddYearWidgetsAsync(std::uint64_t generation);
    Runtime::Task<> AddMonth(int month, std::uint64_t generation);
    void SetButtonsState();
    void SetViewInfo();
    void SetCurrentLocale();
    const LocalizedString& GetKeyForMonth(int month) const;
    static std::int32_t GetDaysInMonth(int month, int year);
    void ScrollToMonth(int scrollToMonthNumber);
    bool ValidateProperties() const;
    std::shared_ptr<const Runtime::Sprite> ThemeSprite(const ThemeSystem::ThemeIdentifierPtr& identifier) const;
    void PaintYearButton(Runtime::Button* button, Runtime::Image* image, bool enabled) const;

    std::map<int, Runtime::Ref<TrophyCabinetMonthWidget>> monthWidgets;
    int currentYear = 1;
    std::optional<TrophyMonthData> selectedMonthData;
    std::int32_t currentGoldUnlock = 0;
    std::shared_ptr<IDailyDealService> dailyDealService;
    std::shared_ptr<ICalendarService> calendarService;
    std::shared_ptr<IDebug> iDebug;
    std::int32_t trophiesAmount = TrophyRule::ThreeTrophies;
    std::vector<TrophyMonthData> yearData;
    // Each fill of a year has its number; an older fill still reading counts adds nothing.
    std::uint64_t fillGeneration = 0;
};

}  // namespace Tarnwick::Spades
