#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <string>
#include <vector>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/calendar/CalendarDayView.h"
#include "dailydeal/calendar/CalendarTemplates.h"
#include "dailydeal/calendar/CalendarView.h"
#include "dailydeal/trophies/TrophiesTemplates.h"
#include "dailydeal/window/DailyDealController.h"
#include "dailydeal/window/DailyDealTimer.h"
#include "dailydeal/window/DailyDealWindowPopup.h"
#include "dailydeal/window/DailyDealWindowTemplates.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/AnnouncementTemplates.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Text.h"
#include "tests/dailydeal/screens/DailyDealScreenWorld.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace CalendarTests {

using namespace DailyDealScreens;
using Tarnwick::DayState;
using Tarnwick::StampType;
using Tarnwick::Spades::CalendarDayView;
using Tarnwick::Spades::CalendarView;
using Tarnwick::Spades::DailyDealController;
using Tarnwick::Spades::DailyDealTimer;
using Tarnwick::Spades::DailyDealWindowPopup;
using Tarnwick::Spades::PopupType;

// A popup that only opens: the window's tutorial and the profile, which other parts of the game build.
class OpenedPopup : public Tarnwick::Spades::PopupBase {};

// The daily-deal window over the table as the game shows it: the calendar's and the window's
// templates, the trophy bar, the table's announcements on their layer under the window, and stand-ins
// for the tutorial and the profile. The remote calendar settings allow one month back and one ahead
// unless a test says otherwise.
class WindowWorld : public DailyDealScreenWorld {
public:
    explicit WindowWorld(const std::string& language = "en") : DailyDealScreenWorld(RegisterTemplates, language) {
        listener = Runtime::PlatformLog::AddListener([this](Runtime::LogLevel level, std::string_view text) {
            if (level != Runtime::LogLevel::Error) return;
            std::lock_guard lock(platformErrorsMutex);
            platformErrors.emplace_back(text);
        });
    }
    // The popups go first: a window destroyed with the stage still answers its close handler, which
    // writes into this world.
    ~WindowWorld() {
        if (Runtime::GameObject* stage = canvasHandle.Get()) Runtime::Destroy(*stage);
        loop.RunFrames(1);
        closedWith.reset();
        Runtime::PlatformLog::RemoveListener(listener);
    }

    static void RegisterTemplates(Runtime::TemplateRegistry& templates) {
        Tarnwick::Spades::CalendarTemplates::Register(templates);
        Tarnwick::Spades::DailyDealWindowTemplates::Register(templates);
        Tarnwick::Spades::TrophiesTemplates::Register(templates);
        Tarnwick::Spades::AnnouncementTemplates::Register(templates);
        for (const char* name : {"Popup.DailyDealTutorial", "Popup.PlayerProfilePopup"})
            templates.Register(name, [](Runtime::GameObject& root) {
                root.GetTransform().StretchToParent();
                root.AddComponent<OpenedPopup>();
            });
    }

    void StartCalendar(std::vector<Variable> variables = {}) {
        bool pastGiven = false;
        for (const auto& variable : variables) pastGiven |= variable.name == "dailyCalendar.monthAvailabilityPast";
        if (!pastGiven) variables.push_back(Text("dailyCalendar.monthAvailabilityPast", "[1,1]"));
        Start(std::move(variables));
        // The table's announcement layer: under the windows, as the HUD lays it.
        auto& layer = Runtime::GameObject::Create("Announcements", root);
        layer.GetTransform().StretchToParent();
        auto& canvas = layer.AddComponent<Runtime::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName("VFX");
        announcements = &layer.AddComponent<Tarnwick::Spades::AnnouncementManager>();
        announcements->SetAnnouncementParent(&layer);
        announcements->SetAnnouncementCanvas(&canvas);
        announcementLayer = &layer;
        loop.RunFrames(1);
    }

    // Shows the window (with `context`, or none) and lets half a second pass.
    DailyDealWindowPopup* Open(Tarnwick::ContextPtr context = nullptr) {
        Show(PopupType::Window, "Popup.DailyDealWindowPopup", std::move(context),
             [this](const Tarnwick::ContextPtr& closed) { closedWith = closed; });
        // A template's first load runs on a worker.
        RunUntilReal([this] { return Live<DailyDealWindowPopup>() != nullptr; });
        return Live<DailyDealWindowPopup>();
    }

    CalendarView& Calendar() const {
        auto* view = Live<CalendarView>();
        if (!view) throw std::logic_error("no calendar is open");
        return *view;
    }
    DailyDealController& Controller() const {
        auto* controller = Live<DailyDealController>();
        if (!controller) throw std::logic_error("no daily-deal window is open");
        return *controller;
    }
    // The cell of a day of the shown month, or null.
    CalendarDayView* Cell(int year, int month, int day) const { return Calendar().GetDayView(Day(year, month, day)); }
    // The part a day of the shown month is drawn with ("CalendarEligiblePast" ...).
    std::string PartOf(int year, int month, int day) const {
        CalendarDayView* cell = Cell(year, month, day);
        if (!cell) return "none";
        std::string name = cell->GetGameObject().Name();
        const auto clone = name.find("(Clone)");
        return clone == std::string::npos ? name : name.substr(0, clone);
    }
    // The day the calendar shows selected, or 0.
    int SelectedDay() const {
        int selected = 0;
        for (const auto& [date, data] : Calendar().dayRuntimeData)
            if (data.dayView && data.dayView->IsShownSelected()) selected = selected == 0 ? date.Day() : -1;
        return selected;
    }
    bool Shown(const Runtime::Ref<Runtime::Button>& button) const {
        return button && button->GetGameObject().ActiveInHierarchy();
    }
    bool PlayShown() const { return Shown(Controller().playButton); }
    bool QuitShown() const { return Shown(Controller().quitButton); }
    std::string PlayLabel() const { return Controller().playButtonText->GetText(); }
    std::string QuitLabel() const { return Controller().quitButtonText->GetText(); }
    std::string TimerText() const { return Controller().dailyDealTimerText->GetText(); }
    bool FooterButtonShown() const { return Controller().FooterButton()->ActiveSelf(); }
    bool NoEligibleShown() const { return Controller().FooterNoEligibleDays()->ActiveSelf(); }

    // An object of the open popups by name, or null.
    Runtime::GameObject* Named(const std::string& name) const { return root->FindInChildren(name, true); }

    // A press and release of the pointer on the object's centre, seen by the next frames.
    void Tap(const Runtime::GameObject& object) {
        const auto corners = object.GetTransform().WorldCorners();
        const Runtime::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(at));
        loop.RunFrames(2);
    }
    void TapDay(int year, int month, int day) {
        CalendarDayView* cell = Cell(year, month, day);
        ASSERT_NE(cell, nullptr) << "no cell for " << year << "-" << month << "-" << day;
        Tap(cell->GetGameObject());
    }

    // A day's record stored as won, as the debug console mocks it.
    void SaveWon(Runtime::DateTime day, bool jeweled = false) {
        Tarnwick::DailyDealGameData record;
        record.dateTime = day;
        record.gameId = Tarnwick::DailyDealCalendar::DayKey(day);
        record.gameDeckId = "DailyDealDeck_" + record.gameId;
        record.completionStatus = true;
        record.attempts = 1;
        record.dayState = jeweled ? DayState::NotEligibleJeweledStamp : DayState::NotEligibleRegularStamp;
        service->SaveGameData(record);
    }
    // Every day from `from` to `to` stored as won.
    void SaveWonDays(Runtime::DateTime from, Runtime::DateTime to) {
        for (Runtime::DateTime d = from; d <= to; d = d.AddDays(1)) SaveWon(d);
    }
    // A deal of that day started (and left running); `exit` ends it without a win, as a lost deal does.
    void StartDeal(Runtime::DateTime day, bool exit = false) {
        auto started = service->StartDailyDealGame(day);
        ASSERT_TRUE(RunUntilReal([&started] { return started.IsCompleted(); }));
        ASSERT_TRUE(started.IsCompletedSuccessfully());
        if (exit) service->ExitDailyDealGame();
    }

    // Lets the frames run until the announcement's object exists (its template's first load runs on a
    // worker) or the window's opening is over.
    bool AnnouncementShows(const std::string& name) {
        return RunUntilReal([this, &name] {
                   return announcements->AnnouncementObject(name) != nullptr || !Controller().IsOpening();
               }) &&
               announcements->AnnouncementObject(name) != nullptr;
    }
    // Taps the button and lets the frames run until its dialog is up.
    void TapForDialog(const Runtime::GameObject& button) {
        Tap(button);
        RunUntilReal([this] { return Dialog() != nullptr; });
        Seconds(0.3);
    }

    // The dialog on the priority layer, or null.
    Tarnwick::Spades::PopupBase* Dialog() const { return manager->GetCurrentPopup(PopupType::PriorityPopup).Get(); }
    std::string DialogTitleKey() const {
        Tarnwick::Spades::PopupBase* dialog = Dialog();
        std::string key;
        if (dialog && dialog->CurrentContext())
            dialog->CurrentContext()->TryGetAs(Tarnwick::Spades::GenericDialogPopup::TitleLocKeyKey, key);
        return key;
    }
    // Presses the dialog's button of that style and closes the dialog, as its row would.
    void AnswerDialog(Tarnwick::Spades::StandardButtonStyle style) {
        Tarnwick::Spades::PopupBase* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        Tarnwick::Spades::GenericDialogPopup::ButtonDefinitions buttons;
        ASSERT_TRUE(
            dialog->CurrentContext()->TryGetAs(Tarnwick::Spades::GenericDialogPopup::ButtonsDefinitionsKey, buttons));
        for (const auto& button : buttons)
            if (button.Style == style && button.Action) button.Action();
        dialog->CloseAsVoid();
        Seconds(0.5);
    }
    // The errors of the game's log and of the platform's, as lines.
    std::vector<std::string> AllErrors() {
        std::vector<std::string> found;
        for (const auto& line : debug->Errors()) found.push_back(line.text);
        std::lock_guard lock(platformErrorsMutex);
        found.insert(found.end(), platformErrors.begin(), platformErrors.end());
        return found;
    }
    bool ErrorLogged(const std::string& part) const {
        for (const auto& line : debug->Errors())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    Tarnwick::Spades::AnnouncementManager* announcements = nullptr;
    Runtime::Ref<Runtime::GameObject> announcementLayer;
    Tarnwick::ContextPtr closedWith;

private:
    int listener = 0;
    std::mutex platformErrorsMutex;
    std::vector<std::string> platformErrors;
};

}  // namespace CalendarTests
