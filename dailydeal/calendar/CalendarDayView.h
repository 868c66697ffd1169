#pragma once

#include <memory>

#include "dailydeal/DailyDealGameData.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/EventHandlers.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class DailyDealController;

// One day of the calendar's grid. A day the player may play ("set up") shows its number and takes
// taps, which choose it in the window's controller; a stamped day shows its stamp and nothing else; a
// future day shows its number greyed and cannot be chosen. The chosen day is highlighted for as long
// as the controller holds it, whatever else the player touches meanwhile.
class CalendarDayView : public ThemeSystem::ThemedComponentBase,
                        public Runtime::ISelectHandler,
                        public Runtime::IDeselectHandler {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Text> dayText;
    // The marker of a day that was played and lost; optional.
    Runtime::Ref<Runtime::GameObject> dayPreviouslyFailedImage;
    Runtime::Ref<Runtime::Button> dayButton;
    // Shown while the day is the chosen one; optional.
    Runtime::Ref<Runtime::GameObject> selectionHighlight;
    // Where a landed stamp is put; the cell itself when not set.
    Runtime::Ref<Runtime::GameObject> stampParent;
    ThemeSystem::ThemeIdentifierPtr selectedTextColor;
    ThemeSystem::ThemeIdentifierPtr unselectedTextColor;
    Runtime::Color currentSelectedColor = Runtime::Color::White();
    Runtime::Color currentUnselectedColor = Runtime::Color::Black();
    // Whether a set-up day may be chosen (today and the eligible past days); a future day is set up
    // to show its number but may not.
    bool selectable = true;

    // --- Run-time ---
    Runtime::Ref<DailyDealController> dailyDealController;
    Runtime::DateTime currentDate;

    // Number, date, controller and the failed marker.
    void SetupDay(int targetDay, DailyDealController* targetController, Runtime::DateTime targetDate,
                  bool previouslyFailed);
    // The player tapped the day: it becomes the controller's chosen day.
    void ChangeDay();
    void SetDayAsSelected();
    void SetDayAsDeselected();
    // The number shrinks away under a landing stamp.
    Runtime::Tween ScaleDownText();
    // Puts the stamp part of `stampType` on the cell with `targetSprite`.
    void StampDay(std::shared_ptr<const Runtime::Sprite> targetSprite, StampType stampType);

    Runtime::Button* DayButton() const { return dayButton.Get(); }
    bool IsSetUp() const { return _isSetUp; }
    bool IsShownSelected() const { return _shownSelected; }
    // Whether the controller holds this day's button as its chosen one.
    bool IsControllersChoice() const;
    // Highlighted exactly when it is the controller's choice.
    void ShowChoice();

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void DoAwakeExecution() override;

private:
    void ShowSelected(bool selected);

    bool _isSetUp = false;
    bool _shownSelected = false;
};

}  // namespace Tarnwick::Spades
