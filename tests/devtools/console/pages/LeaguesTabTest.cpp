#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dailydeal/IDailyDealService.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/pages/DebugConsoleLeaguesTab.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/Haptics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "tests/devtools/console/pages/PagesTestSupport.h"
#include "tests/meta/league/LeagueTestSupport.h"
#include "ui/haptics/HapticsManager.h"

namespace {

using namespace PagesTests;

// A closing newline adds no empty line, but a blank line in the middle is kept: "a\n\nb" gives
// three lines and "a\n" gives one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct LeaguesTab : ::testing::Test {
    // The tier and cap values are set before MakeLeague, and the service is registered before the
    // page opens. The last tier's hard maximum of 2000 is put above the cap's 1500 on purpose, so
    // that the printed bands show whether the cap is applied.
    LeaguesTab() {
        league.league.tiers.back().easyScoreMin = 10;
        league.league.tiers.back().easyScoreMax = 20;
        league.league.tiers.back().hardScoreMax = 2000;
        league.league.cap.hardScoreMax = 1500;
        // The shared pointer takes over ownership from the one MakeLeague returns.
        service = std::shared_ptr<Tarnwick::OfflineLeague>(league.MakeLeague().release());
        service->Restore(LeagueTests::StoredLeague{});
        world.services->AddService<IOfflineLeague>(service);
        tab = &world.Open<DebugConsoleLeaguesTab>(DebugConsolePageIds::Leagues);
    }
    // Goes through the button rather than a page method, so the click wiring is tested too.
    void Simulate(const std::string& levels) {
        tab->leagueTierLevelInput->SetText(levels);
        tab->startButton->Click();
    }

    PagesWorld world;
    LeagueTests::LeagueWorld league;
    std::shared_ptr<Tarnwick::OfflineLeague> service;
    DebugConsoleLeaguesTab* tab = nullptr;
};

TEST_F(LeaguesTab, PrintsTheScaledBandsOfTheLastTierHeldToTheCaps) {
    Simulate("3");
    const auto lines = Lines(tab->logText->GetText());
    // Three header lines plus one line for each of the 3 simulated levels.
    ASSERT_EQ(lines.size(), 6u) << tab->logText->GetText();
    EXPECT_EQ(lines[0], "Simulation Started");
    EXPECT_EQ(lines[1], "Offline League Data Cap: 100000 - 100000, 100000 - 100000, 100000 - 1500");
    EXPECT_EQ(lines[2], "Offline League Tier Data: 10 - 20, 50 - 60, 90 - 2000");
    // ln(i + 2) x 0.05 + 1 with the default multipliers: 1.0347, 1.0549, 1.0693.
    EXPECT_TRUE(lines[3].starts_with("Tier 1 - Multi : 1.0346")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("Tier 2 - Multi : 1.0549")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("Tier 3 - Multi : 1.0693")) << lines[5];
    // With the multiplier 1.0693, easy 10 to 20 becomes 10.69 to 21.39 and prints as 10 - 21, the
    // fraction dropped. Hard 90 to 2000 becomes 96.24 to 2138.6, and the upper end is then held to
    // 1500.
    EXPECT_TRUE(lines[5].ends_with(" - Easy: 10 - 21, Mid: 53 - 64, Hard: 96 - 1500")) << lines[5] << ": the cap holds";
    EXPECT_EQ(tab->logTextString, tab->logText->GetText());

    tab->CopyToClipboard();
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), tab->logText->GetText());
    tab->ClearLog();
    EXPECT_EQ(tab->logText->GetText(), "");
}

TEST_F(LeaguesTab, ALevelThatIsNoNumberAsksForOneAndZeroPrintsTheHeadersOnly) {
    // Zero is a valid number, so it gives the headers without any tier line and not the request
    // for a valid level.
    Simulate("0");
    EXPECT_EQ(Lines(tab->logText->GetText()).size(), 3u);
    Simulate("three");
    EXPECT_EQ(tab->logText->GetText(), "Please enter a valid tier level!");
    // The message replaces the shown text only; the collected string still holds the three header
    // lines of the run with zero.
    EXPECT_EQ(Lines(tab->logTextString).size(), 3u) << "the collected log is kept";
}

TEST_F(LeaguesTab, Screenshot) {
    Simulate("6");
    world.Seconds(0.2);
    PagesWorld::Picture("console_leagues.png");
}

// A daily-deal service that keeps its records in memory and adds each stamp a frame later, as a month
// whose count must first be read from its file would.
class RecordingDailyDeal final : public IDailyDealService {
public:
    // Hands out a copy, so a caller's changes show up only in what it passes to SaveGameData. New
    // records start with 7 attempts, which lets a test see that the fill sets them to 1.
    RecordPtr CreateGameDataForDate(Runtime::DateTime date) override {
        auto& record = records[date.Ticks()];
        if (!record) {
            record = std::make_shared<DailyDealGameData>();
            record->attempts = 7;
        }
        return std::make_shared<DailyDealGameData>(*record);
    }
    void SaveGameData(const DailyDealGameData& data) override { saved.push_back(data); }
    void SetCompletionStatus(const DailyDealGameData&, bool value) override { completions += value ? 1 : 0; }
    Runtime::Task<> AddStampCountForMonth(Runtime::DateTime date, std::int32_t increment) override {
        // Noted before the wait, so this list gives the order in which the calls began, not the
        // order in which they finished.
        stampedDays.push_back(date.Day());
        // The count is read before the wait and written after it. Two overlapping calls for one
        // month would both read, say, 4 and both write 5, losing a stamp; a full total therefore
        // proves that the caller awaited each call before the next.
        const int before = stamps[date.Month()];
        auto wait = Runtime::DelayFrames(1);
        co_await wait;
        stamps[date.Month()] = before + increment;
    }
    bool IsActive() override { return true; }

    std::map<std::int64_t, RecordPtr> records;
    std::vector<DailyDealGameData> saved;
    int completions = 0;
    std::vector<int> stampedDays;
    // Keyed by the month number alone, so the same month of two years would share a count.
    std::map<int, int> stamps;
};

struct DailyDealWidget : ::testing::Test {
    // The clock is replaced and set, and the service registered, before the page opens. Today is
    // 10 July 2026 for the tests of this fixture.
    DailyDealWidget() {
        previousClock = Runtime::WallClock::SetCurrent(clock);
        clock->Set(Runtime::DateTime(2026, 7, 10, 12, 0, 0, Runtime::DateTimeKind::Utc));
        world.services->AddService<IDailyDealService>(deals);
        tab = &world.Open<DebugConsoleLeaguesTab>(DebugConsolePageIds::Leagues);
        widget = tab->GetGameObject().GetComponentInChildren<DebugConsoleDailyDeal>();
    }
    // The clock is shared by the whole process, so the former one is put back for the tests that
    // follow.
    ~DailyDealWidget() override { Runtime::WallClock::SetCurrent(previousClock); }
    void Fill(const std::string& year, const std::string& month) {
        widget->yearInputField->SetText(year);
        widget->monthInputField->SetText(month);
        widget->FillMonthData();
        // Two seconds are 121 frames, well above the 29 that a month of 29 stamps needs at one
        // frame of waiting each.
        world.Seconds(2);
    }

    PagesWorld world;
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>();
    std::shared_ptr<Runtime::WallClock> previousClock;
    std::shared_ptr<RecordingDailyDeal> deals = std::make_shared<RecordingDailyDeal>();
    DebugConsoleLeaguesTab* tab = nullptr;
    DebugConsoleDailyDeal* widget = nullptr;
};

TEST_F(DailyDealWidget, FillsAPastMonthUpToItsSecondToLastDayOneStampAfterAnother) {
    ASSERT_NE(widget, nullptr);
    Fill("2025", "6");
    ASSERT_EQ(deals->saved.size(), 29u) << "June 1 to June 29";
    EXPECT_EQ(deals->completions, 29);
    // Calls started side by side would end below 29, because each would write back a count read
    // too early.
    EXPECT_EQ(deals->stamps[6], 29) << "each stamp counted on the one before";
    EXPECT_EQ(deals->stampedDays.front(), 1);
    EXPECT_EQ(deals->stampedDays.back(), 29);
    for (const auto& record : deals->saved) EXPECT_EQ(record.attempts, 1);
}

TEST_F(DailyDealWidget, FillsTheCurrentMonthUpToTheDayBeforeYesterday) {
    Fill("2026", "7");
    // Yesterday is 9 July, so the 8th is the last day filled.
    EXPECT_EQ(deals->stampedDays, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DailyDealWidget, FillsNothingWithoutAWholeMonth) {
    // Months 13 and 0 are whole numbers and fail on their range, while the other cases fail on a
    // missing or unreadable part. The saved list is not cleared between cases, so it has to stay
    // empty throughout.
    for (const auto& [year, month] : std::vector<std::pair<std::string, std::string>>{
             {"", "6"}, {"2025", ""}, {"2025", "13"}, {"2025", "0"}, {"twenty", "6"}, {"2025", "6.5"}}) {
        Fill(year, month);
        EXPECT_TRUE(deals->saved.empty()) << year << "-" << month;
    }
}

TEST_F(DailyDealWidget, WinClosesTheConsoleAndAsksForAnEvaluationAsWon) {
    std::vector<ContextPtr> evaluations;
    // The pointer serves as the identity under which the listener is added and later removed; its
    // value is not used.
    auto listener = std::make_shared<int>(0);
    NotificationManager::AddAwaitableListener(listener, "DailyDealEvaluation", [&](NotificationPtr note) -> Runtime::Task<> {
        evaluations.push_back(note->data);
        return Runtime::CompletedTask();
    });
    // The console, found by its name.
    world.manager->ShowPopup(PopupType::Window, "Popup.GenericDialogPopup").Forget();
    world.Seconds(0.5);
    PopupBase* console = world.manager->GetCurrentPopup(PopupType::Window).Get();
    ASSERT_NE(console, nullptr);
    // A generic dialog plays the console here; the name is what lets the widget find it.
    console->GetGameObject().SetName("Popup.DebugConsole");

    widget->WinDailyDealGame();
    // Checked before another frame runs, so closing must have begun inside the call. Either state
    // counts, whether the popup is still on its way out or already gone.
    EXPECT_TRUE(console->IsClosing() || console->IsDestroyed());
    world.Seconds(0.5);
    widget->StopDailyDealGame();
    world.Seconds(0.2);
    ASSERT_EQ(evaluations.size(), 2u);
    bool isDebug = false;
    ASSERT_NE(evaluations[0], nullptr);
    // The flag starts as false, so the entry has to be present and also hold true.
    EXPECT_TRUE(evaluations[0]->TryGetAs("isDebug", isDebug) && isDebug);
    EXPECT_EQ(evaluations[1], nullptr) << "a stop carries no context";
    NotificationManager::RemoveAllAwaitableListener(listener);
}

TEST_F(DailyDealWidget, TheRevenueWidgetShowsAndStoresTheLifetimeRevenue) {
    auto* revenue = tab->GetGameObject().GetComponentInChildren<DebugAccountRevenueController>();
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(revenue->_inputField->GetText(), "0");
    revenue->_inputField->SetText("12.5");
    revenue->_button->Click();
    EXPECT_FLOAT_EQ(world.store->GetFloat("LifetimeAdRevenue"), 12.5f);
    EXPECT_EQ(revenue->_inputField->GetText(), "12.5");
    revenue->_inputField->SetText("lots");
    revenue->_button->Click();
    // Text that is no number leaves the stored value alone, and enabling the widget again brings
    // that value back into the field.
    EXPECT_FLOAT_EQ(world.store->GetFloat("LifetimeAdRevenue"), 12.5f);
    EXPECT_EQ(revenue->_inputField->GetText(), "lots") << "left as typed";
    revenue->GetGameObject().SetActive(false);
    revenue->GetGameObject().SetActive(true);
    EXPECT_EQ(revenue->_inputField->GetText(), "12.5");
}

TEST(HapticsTab, PlaysEachStrengthWithTheSettingOffThroughTheRecordingStandIn) {
    PagesWorld world;
    auto recording = std::make_shared<Runtime::RecordingHaptics>();
    auto previous = Runtime::Haptics::SetCurrent(recording);
    auto& managerObject = Runtime::GameObject::Create("HapticsManager");
    managerObject.AddComponent<HapticsManager>().SetIsVibrationEnabled(false);
    auto& tab = world.Open<DebugConsoleHapticsTab>(DebugConsolePageIds::Haptics);
    tab.PlayDebugVibrationLight();
    tab.PlayDebugVibrationMedium();
    tab.PlayDebugVibrationHeavy();
    EXPECT_EQ(recording->Played(), (std::vector<Runtime::HapticImpact>{Runtime::HapticImpact::Light, Runtime::HapticImpact::Medium,
                                                                      Runtime::HapticImpact::Heavy}));
    world.Seconds(0.2);
    PagesWorld::Picture("console_haptics.png");
    Runtime::Destroy(managerObject);
    // The destruction takes effect with this frame; the press after it must leave the count at the
    // three plays recorded before.
    world.loop.RunFrames(1);
    tab.PlayDebugVibrationHeavy();  // no manager: nothing
    EXPECT_EQ(recording->Played().size(), 3u);
    Runtime::Haptics::SetCurrent(previous);
}

}  // namespace
