#pragma once

#include <memory>
#include <string>

#include "dailydeal/IDailyDealService.h"
#include "foundation/core/Context.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "runtime/ui/Button.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CalendarView;
class DailyDealTimer;
class DailyDealWindowPopup;
class GenericButtonAudio;
class TrophiesView;

// The daily-deal window's controls around the calendar: it opens the calendar each time the window is
// shown (and again when the day changes while it is open), keeps the day the player chose, labels the
// footer's button for that day (play, replay, or quit for the deal under way), starts the chosen day's
// deal, and asks before it abandons a deal under way. With no playable day chosen the button is not
// offered at all. Main thread.
class DailyDealController : public Runtime::Component {
public:
    static constexpr const char* DialogPopupName = "Popup.GenericDialogPopup";
    static constexpr const char* QuitTitleKey = "quitDailyDeal_confirmationTitle";
    static constexpr const char* NewDealTitleKey = "newDailyDeal_confirmationTitle";
    static constexpr const char* DescriptionKey = "restartGamePopup_areYouSure";
    static constexpr const char* DialogIcon = "iconWarning";
    static constexpr const char* CancelKey = "Cancel";
    static constexpr const char* ConfirmKey = "Confirm";

    // --- Template values ---
    Runtime::Ref<CalendarView> calendarView;
    Runtime::Ref<TrophiesView> trophiesView;
    Runtime::Ref<DailyDealWindowPopup> dailyDealWindowPopup;
    Runtime::Ref<Runtime::Button> playButton;
    Runtime::Ref<Runtime::Button> quitButton;
    Runtime::Ref<GenericButtonAudio> playButtonAudio;
    Runtime::Ref<Runtime::GameObject> footerButton;
    Runtime::Ref<Runtime::GameObject> footerNoEligibleDays;
    LocalizedString playButtonKey;
    LocalizedString replayButtonKey;
    LocalizedString quitButtonKey;
    Runtime::Ref<Runtime::Text> playButtonText;
    Runtime::Ref<Runtime::Text> quitButtonText;
    Runtime::Ref<Runtime::Text> dailyDealTimerText;
    Runtime::Ref<DailyDealTimer> dailyDealTimer;
    Runtime::Event<> OnChangeMonth;
    Runtime::Event<> OnChangeDay;

    // Opens the calendar: with the window's context when it carries "triggerStampAnimation" (the stamp
    // of a won deal then lands), with none otherwise. Then the footer and its button follow the chosen day.
    Runtime::Task<> InitCalendar(ContextPtr calendarPopupContext);
    // The calendar chose a day, or the player tapped one.
    void ChangeDay(Runtime::DateTime targetDate, Runtime::Button* targetButton);
    // Relabels and rewires the footer's buttons for that day.
    void UpdateCalendarButtonStatus(Runtime::DateTime targetDate);
    // The play button's action: asks first when a deal is under way.
    void StartDailyDealGame(Runtime::DateTime targetDate);
    // The quit button's action.
    void StopCurrentDailyDealGame();
    void ChangeMonth();
    Runtime::Task<> DisplayStopConfirmationPopup();
    Runtime::Task<> DisplayNewDailyDealConfirmationPopup(Runtime::DateTime targetDate);

    Runtime::GameObject* FooterButton() const { return footerButton.Get(); }
    void SetFooterButton(Runtime::GameObject* object) { footerButton = Runtime::Ref<Runtime::GameObject>(object); }
    Runtime::GameObject* FooterNoEligibleDays() const { return footerNoEligibleDays.Get(); }
    void SetFooterNoEligibleDays(Runtime::GameObject* object) {
        footerNoEligibleDays = Runtime::Ref<Runtime::GameObject>(object);
    }
    Runtime::Button* CurrentSelectedDateButton() const { return currentSelectedDateButton.Get(); }
    void SetCurrentSelectedDateButton(Runtime::Button* button) {
        currentSelectedDateButton = Runtime::Ref<Runtime::Button>(button);
    }
    Runtime::DateTime CurrentSelectedDate() const { return currentSelectedDate; }
    // True from the start of an opening to its end (the stamp sequence included).
    bool IsOpening() const { return _opening; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLocaleChanged();
    std::string ButtonLabel(LocalizedString& key, Runtime::DateTime date) const;
    Runtime::Task<> ShowConfirmation(const char* titleKey, bool quit, Runtime::DateTime targetDate);
    void RefreshForNewDay();

    std::shared_ptr<IDailyDealService> dailyDealService;
    Runtime::DateTime currentSelectedDate;
    Runtime::Ref<Runtime::Button> currentSelectedDateButton;
    Runtime::Subscription _languageChanged;
    Runtime::Subscription _playAudio;
    Runtime::Subscription _playStart;
    Runtime::Subscription _countdownEnded;
    // The day the calendar was last opened on: a later day means midnight passed with the window open.
    Runtime::DateTime _openedOn;
    bool _opening = false;
    bool _refreshPending = false;
};

}  // namespace Tarnwick::Spades
