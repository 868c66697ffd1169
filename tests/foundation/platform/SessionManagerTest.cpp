/*
 * Drives the session manager through simulated launches, pauses and quits, and checks its
 * counters, stored values and announcements. A launch builds a new frame loop, notification bus
 * and manager over the same store and wall clock, so what carries over between launches is what
 * was stored. The order matters: set the clock, launch, then complete loading, because the manager
 * reads its times at launch but announces the session only after loading. Two clocks are involved:
 * the manual wall clock decides dates and time away, and the loop's fixed 100 ms step decides play
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/SessionManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/ILocalNotificationService.h"
#include "support/ScopedServices.h"

namespace {

using namespace std::chrono_literals;
using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::KeyValue;
using Runtime::TimeSpan;
using Tarnwick::Context;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Value;

// Local kind matters: days are counted by local calendar date, and the kind is part of the stored
// binary form.
DateTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
}

// "key=type:value ..." so that a mismatch shows which entry, and a 64-bit count is not a 32-bit one.
std::string Describe(const Context& context) {
    std::string text;
    for (const auto& [key, value] : context) text += key + "=" + value.StoredTypeName() + ":" + value.ToString() + " ";
    return text;
}

// Reports itself as initialized but with notifications disabled, so the status "off" in the
// session data can only come from the enabled flag.
class DisabledNotifications final : public Tarnwick::LocalNotifications::ILocalNotificationService {
public:
    bool IsInitialized() const override { return true; }
    bool IsNotificationsEnabled() const override { return false; }
    std::string DeviceToken() const override { return {}; }
};

class SessionManagerTest : public testing::Test {
protected:
    SessionManagerTest() {
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        previousInformation = Runtime::SystemInformation::SetCurrent(information);
        services.container->AddService<IDebug>(debug);
        // The information object is shared with the process-wide setting, so SetVersion changes
        // what the manager reads without installing it again.
        SetVersion("2.3.0");
        Tarnwick::ProcessState::ResetForTests();
        Runtime::Screen::ResetForTests();
    }
    ~SessionManagerTest() override {
        // The loop goes first, so that whatever its teardown touches still finds this test's
        // store, clock and system information. Only then are the previous ones put back.
        loop.reset();
        Tarnwick::ProcessState::ResetForTests();
        Runtime::Screen::ResetForTests();
        Runtime::SystemInformation::SetCurrent(previousInformation);
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    void SetVersion(const std::string& version) {
        Runtime::SystemFacts facts;
        facts.applicationVersion = version;
        information->Set(facts);
    }

    // A fresh installation: an empty store.
    void Reinstall() {
        store = std::make_shared<Runtime::MemoryKeyValueStore>();
        // The returned store is ignored on purpose: it is this test's own earlier one, and
        // previousStore must keep the one from before the test.
        Runtime::KeyValueStore::SetShared(store);
    }

    // A new process on the same device: a new frame loop and bus, the same store and clock.
    // Whether each launched process runs in debug mode (a forced device).
    bool forceDebug = false;

    // `inTheNewProcess` runs once the new process is up, before its session manager is made.
    SessionManager& Launch(const std::function<void()>& inTheNewProcess = {}) {
        loop.reset();
        Tarnwick::ProcessState::ResetForTests();
        // Set after the reset, so that the reset cannot undo it.
        Tarnwick::DebugManager::SetForceDebug(forceDebug);
        // Posts of an earlier launch are dropped, so tests with several launches see only those of
        // the last one.
        posts.clear();
        loop = std::make_unique<Runtime::FrameLoop>();
        // A fixed step makes play time exact: ten counted frames are one second.
        loop->GetManualClock().SetStep(100ms);
        loop->Scenes().CreateScene("Launch");
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
        NotificationManager::AddObserver([this](const NotificationPtr& n) {
            if (n->name == "SessionStart" || n->name == "DayActive") posts.push_back(n);
        });
        if (inTheNewProcess) inTheNewProcess();
        return Runtime::GameObject::Create("SessionManager").AddComponent<SessionManager>();
    }

    // Posts the message and runs one frame, in which the announcements go out. That frame already
    // counts as 100 ms of play time.
    void CompleteLoading() {
        NotificationManager::Post("LoadingCompleted");
        loop->RunFrame();
    }

    void LaunchAt(DateTime localTime) {
        clock->Set(localTime);
        Launch();
        CompleteLoading();
    }

    // Moves only the wall clock while paused; no frames run in between. The single frame after the
    // return lets a new session be announced.
    void Background(TimeSpan duration) {
        loop->RequestApplicationPause(true);
        clock->Advance(duration);
        loop->RequestApplicationPause(false);
        loop->RunFrame();
    }

    std::vector<std::string> PostNames() const {
        std::vector<std::string> names;
        for (const auto& post : posts) names.push_back(post->name);
        return names;
    }

    TestSupport::CapturedPlatformLog log;  // the bus reports its missing objective system on every post
    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>();
    std::shared_ptr<Runtime::LocalSystemInformation> information = std::make_shared<Runtime::LocalSystemInformation>();
    std::unique_ptr<Runtime::FrameLoop> loop;
    std::vector<NotificationPtr> posts;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
    std::shared_ptr<Runtime::ISystemInformation> previousInformation;
};

TEST_F(SessionManagerTest, TheFirstLaunchIsSessionOneOfDayOneAnnouncedOnceLoadingHasCompleted) {
    // Before a launch there is no session state: readiness can be asked, but the counters throw.
    EXPECT_FALSE(SessionManager::IsReady());
    EXPECT_THROW(SessionManager::SessionCount(), std::logic_error);

    const DateTime launch = Local(2024, 3, 10, 9, 30);
    clock->Set(launch);
    Launch();
    EXPECT_TRUE(SessionManager::IsReady());
    EXPECT_EQ(SessionManager::SessionCount(), 1);
    EXPECT_EQ(SessionManager::SessionCountToday(), 1);
    EXPECT_EQ(SessionManager::SessionDays(), 1);
    EXPECT_TRUE(SessionManager::IsFirstSession());
    EXPECT_TRUE(SessionManager::IsFirstSessionToday());
    EXPECT_TRUE(SessionManager::IsTodayDay0());
    // A first installation has no earlier version to compare with, so it is not flagged as a new
    // version.
    EXPECT_FALSE(SessionManager::IsNewVersion());
    EXPECT_EQ(Runtime::Screen::SleepTimeout(), Runtime::Screen::NeverSleep);

    // The stored forms: 32-bit integers, and times as the decimal binary date (bit 63 marks local).
    EXPECT_EQ(store->Find("sessionCount"), KeyValue(std::int32_t{1}));
    EXPECT_EQ(store->Find("sessionCountToday"), KeyValue(std::int32_t{1}));
    EXPECT_EQ(store->Find("sessionDays"), KeyValue(std::int32_t{1}));
    // A streak counts the steps from one day to the next, so the first day has 0 and not 1.
    EXPECT_EQ(store->GetInt("sessionStreak"), 0);
    const std::string stamp = std::to_string(launch.ToBinary());
    // The marker for local time is the top bit, which makes the signed number negative, hence the
    // leading minus sign.
    ASSERT_EQ(stamp.front(), '-');
    EXPECT_EQ(store->Find("sessionManager.lastSession"), KeyValue(stamp));
    EXPECT_EQ(store->Find("sessionManager.firstSession"), KeyValue(stamp));
    // The current version is stored at launch, ready for the comparison at the next one.
    EXPECT_EQ(store->Find("lastLaunchVersion"), KeyValue(std::string("2.3.0")));
    EXPECT_EQ(SessionManager::FirstSessionTime(), launch);
    EXPECT_EQ(SessionManager::FirstSessionTime().Kind(), DateTimeKind::Local);

    loop->RunFrames(3);
    EXPECT_TRUE(posts.empty()) << "nothing is told before loading has completed";
    CompleteLoading();
    ASSERT_EQ(PostNames(), (std::vector<std::string>{"SessionStart", "DayActive"}));
    EXPECT_EQ(posts[0]->sender, nullptr);
    // Compares names, stored types and values together, so turning one of these integers into a
    // 64-bit one would fail here. No notification service is registered in this test, and the
    // status is then "on".
    EXPECT_EQ(Describe(*posts[0]->data),
              Describe(Context{{"backFromSleep", false},
                               {"count", 1},
                               {"sessionCountToday", 1},
                               {"daysActive", 1},
                               {"daysActiveStreak", 0},
                               {"calendarDays", 0},
                               {"notificationStatus", std::string("on")}}));
    EXPECT_EQ(Describe(*posts[1]->data), Describe(Context{{"amount", 1}, {"streak", 0}, {"calendarDays", 0}}));
    loop->RunFrames(3);
    EXPECT_EQ(posts.size(), 2u) << "once per session";
}

// Runs each list of launches on an empty store and checks the state after the last one. What
// decides is the calendar date, not the hours in between.
TEST_F(SessionManagerTest, LaunchesCountDaysAndStreaksByCalendarDate) {
    struct Case {
        const char* name;
        std::vector<DateTime> launches;
        int countToday;
        int days;
        int streak;
        bool newDay;
    };
    // Twenty minutes over midnight is a new day, while nearly sixteen hours within one date is
    // not. A step to the very next date adds 1 to the streak and a larger gap sets it to 0: 28
    // February to 1 March is one step in 2023 but two in 2024, a leap year. A clock set back
    // counts as the same day, giving 2 sessions today and still 1 day.
    const std::vector<Case> cases = {
        {"same date", {Local(2024, 1, 31, 8, 0), Local(2024, 1, 31, 23, 59)}, 2, 1, 0, false},
        {"just past midnight", {Local(2024, 1, 31, 23, 50), Local(2024, 2, 1, 0, 10)}, 1, 2, 1, true},
        {"into a new year", {Local(2023, 12, 31, 23, 0), Local(2024, 1, 1, 1, 0)}, 1, 2, 1, true},
        {"after a short February", {Local(2023, 2, 28, 20, 0), Local(2023, 3, 1, 7, 0)}, 1, 2, 1, true},
        {"over a leap day", {Local(2024, 2, 28, 20, 0), Local(2024, 3, 1, 7, 0)}, 1, 2, 0, true},
        {"two dates later", {Local(2024, 1, 31, 10, 0), Local(2024, 2, 2, 10, 0)}, 1, 2, 0, true},
        {"three days running",
         {Local(2024, 1, 1, 23, 0), Local(2024, 1, 2, 0, 30), Local(2024, 1, 3, 12, 0)}, 1, 3, 2, true},
        {"a run broken by a gap",
         {Local(2024, 1, 1, 9, 0), Local(2024, 1, 2, 9, 0), Local(2024, 1, 3, 9, 0), Local(2024, 1, 5, 9, 0)}, 1, 4, 0, true},
        {"second session of a new day",
         {Local(2024, 1, 31, 10, 0), Local(2024, 2, 1, 9, 0), Local(2024, 2, 1, 18, 0)}, 2, 2, 1, false},
        {"clock set back a day", {Local(2024, 1, 31, 22, 0), Local(2024, 1, 30, 12, 0)}, 2, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an empty store the counts of the previous case would be carried into this one.
        Reinstall();
        for (const DateTime& launch : c.launches) LaunchAt(launch);
        EXPECT_EQ(SessionManager::SessionCount(), static_cast<int>(c.launches.size()));
        EXPECT_EQ(SessionManager::SessionCountToday(), c.countToday);
        EXPECT_EQ(SessionManager::SessionDays(), c.days);
        EXPECT_EQ(store->GetInt("sessionStreak"), c.streak);
        EXPECT_EQ(store->GetInt("sessionCountToday"), c.countToday);
        EXPECT_EQ(store->GetInt("sessionDays"), c.days);
        EXPECT_EQ(SessionManager::IsFirstSessionToday(), c.newDay);
        // DayActive comes after SessionStart and only when the date has moved on, so a second
        // session on the same date announces just the start.
        const std::vector<std::string> expected =
            c.newDay ? std::vector<std::string>{"SessionStart", "DayActive"} : std::vector<std::string>{"SessionStart"};
        EXPECT_EQ(PostNames(), expected);
        EXPECT_FALSE(SessionManager::IsFirstSession());
        // In the case with the clock set back, this is the second launch, whose time is earlier
        // than the first.
        EXPECT_EQ(SessionManager::FirstSessionTime(), *std::min_element(c.launches.begin(), c.launches.end()))
            << "the earliest session start, even one the clock went back to";
    }
}

TEST_F(SessionManagerTest, TheDayEvaluationIsLoggedWithTheTimeSinceTheLastSession) {
    // Set before launching, because Launch applies it to each new process.
    forceDebug = true;
    LaunchAt(Local(2024, 1, 31, 23, 50));
    LaunchAt(Local(2024, 2, 1, 0, 10));
    const auto lines = debug->GetLastKnownLogs("DayEvaluation");
    ASSERT_EQ(lines.size(), 1u) << "the first launch ever has nothing to compare with";
    // From 23:50 to 00:10 is 20 minutes. The "first session" in this text is the first of the day,
    // which is why it is True on a second launch.
    EXPECT_EQ(lines[0].message, "Time since last login: 00:20:00, is first session? True");
}

// Calendar days are full 24-hour periods since the first session, unlike the active days, which
// follow the date. From 31 January 23:00, a launch at 22:59 the next day is 23 h 59 min later and
// gives 0; the one at 23:01 is 24 h 1 min later and gives 1.
TEST_F(SessionManagerTest, CalendarDaysCountWholeDaysSinceTheFirstSession) {
    LaunchAt(Local(2024, 1, 31, 23, 0));
    LaunchAt(Local(2024, 2, 1, 22, 59));
    ASSERT_EQ(PostNames(), (std::vector<std::string>{"SessionStart", "DayActive"}));
    EXPECT_EQ(posts[0]->data->Get("calendarDays"), Value(0)) << "a new date, but not yet 24 hours";
    EXPECT_EQ(posts[1]->data->Get("calendarDays"), Value(0));
    LaunchAt(Local(2024, 2, 1, 23, 1));
    EXPECT_EQ(posts[0]->data->Get("calendarDays"), Value(1));
    EXPECT_FALSE(SessionManager::IsTodayDay0());
}

TEST_F(SessionManagerTest, AReturnAfterMoreThanFiveMinutesInTheBackgroundIsANewSession) {
    struct Case {
        TimeSpan away;
        bool newSession;
    };
    // The limit is exclusive: exactly 5:00 away continues the session, and 5:01 starts a new one.
    for (const Case& c : {Case{TimeSpan(0, 4, 59), false}, Case{TimeSpan(0, 5, 0), false}, Case{TimeSpan(0, 5, 1), true},
                          Case{TimeSpan(3, 0, 0), true}}) {
        SCOPED_TRACE(c.away.ToString());
        Reinstall();
        LaunchAt(Local(2024, 1, 31, 12, 0));
        // Drops the announcements of the launch itself, so that only those caused by the return
        // remain.
        posts.clear();
        Background(c.away);
        EXPECT_EQ(SessionManager::SessionCount(), c.newSession ? 2 : 1);
        EXPECT_EQ(store->GetInt("sessionCount"), c.newSession ? 2 : 1);
        if (!c.newSession) {
            EXPECT_TRUE(posts.empty());
            continue;
        }
        ASSERT_EQ(PostNames(), std::vector<std::string>{"SessionStart"}) << "the same calendar date";
        EXPECT_EQ(posts[0]->data->Get("backFromSleep"), Value(true));
        EXPECT_EQ(posts[0]->data->Get("count"), Value(2));
        EXPECT_EQ(posts[0]->data->Get("sessionCountToday"), Value(2));
        // The clock has not moved since the return, so the stored time has to be that of the new
        // session and not of the launch.
        EXPECT_EQ(store->Find("sessionManager.lastSession"), KeyValue(std::to_string(Runtime::WallClock::Current()->Now().ToBinary())));
    }
}

TEST_F(SessionManagerTest, ABackgroundAcrossMidnightStartsANewDay) {
    LaunchAt(Local(2024, 1, 31, 23, 57));
    posts.clear();
    // 23:57:00 plus 5:01 is 00:02:01 on 1 February: long enough for a new session, and on the next
    // date. So the count goes to 2, today's count starts again at 1, and active days and streak
    // both go up by one.
    Background(TimeSpan(0, 5, 1));
    ASSERT_EQ(PostNames(), (std::vector<std::string>{"SessionStart", "DayActive"}));
    EXPECT_EQ(Describe(*posts[0]->data),
              Describe(Context{{"backFromSleep", true},
                               {"count", 2},
                               {"sessionCountToday", 1},
                               {"daysActive", 2},
                               {"daysActiveStreak", 1},
                               {"calendarDays", 0},
                               {"notificationStatus", std::string("on")}}));
    EXPECT_EQ(Describe(*posts[1]->data), Describe(Context{{"amount", 2}, {"streak", 1}, {"calendarDays", 0}}));
}

TEST_F(SessionManagerTest, APauseBeforeLoadingCompletedDoesNotMakeItsReturnANewSession) {
    clock->Set(Local(2024, 1, 31, 12, 0));
    Launch();
    loop->RequestApplicationPause(true);  // still loading: not watched
    CompleteLoading();
    // Ten minutes is well over the limit and would start a second session, had the pause been
    // noted when it began.
    clock->Advance(TimeSpan(0, 10, 0));
    loop->RequestApplicationPause(false);
    loop->RunFrames(2);
    EXPECT_EQ(SessionManager::SessionCount(), 1) << "the launch's own session goes on";
    EXPECT_EQ(PostNames(), (std::vector<std::string>{"SessionStart", "DayActive"}));
    // The one announcement belongs to the launch, so it is not marked as a return from sleep.
    EXPECT_EQ(posts[0]->data->Get("backFromSleep"), Value(false));
}

TEST_F(SessionManagerTest, PlayTimeCountsForegroundFramesAfterLoadingAndIsKeptAcrossLaunches) {
    clock->Set(Local(2024, 1, 31, 12, 0));
    Launch();
    // These five frames come before loading has completed and must not count.
    loop->RunFrames(5);
    CompleteLoading();
    loop->RunFrames(9);
    // One frame inside CompleteLoading plus these nine make ten, so 1.0 second. The tolerance
    // allows for rounding when float steps are added up.
    EXPECT_NEAR(SessionManager::PlayTimer(), 1.0f, 1e-4f) << "ten frames of 100 ms after loading";

    loop->RequestApplicationPause(true);
    // The pause itself writes the timer. The default of -1 makes a missing key fail the check
    // instead of passing for a real value.
    EXPECT_NEAR(store->GetFloat("sessionManager.playTimer", -1.0f), 1.0f, 1e-4f);
    loop->RunFrames(5);  // a desktop loop goes on running in the background
    loop->RequestApplicationPause(false);
    // Only these five add to the timer: 1.0 + 0.5 = 1.5, while the five frames run during the
    // pause add nothing.
    loop->RunFrames(5);
    EXPECT_NEAR(SessionManager::PlayTimer(), 1.5f, 1e-4f);

    loop->RequestQuit();
    EXPECT_NEAR(store->GetFloat("sessionManager.playTimer", -1.0f), 1.5f, 1e-4f) << "quitting keeps the last stretch";
    Launch();
    // The new process starts from the stored value and not from zero.
    EXPECT_NEAR(SessionManager::PlayTimer(), 1.5f, 1e-4f);
}

TEST_F(SessionManagerTest, VersionChangesAreFlaggedFromTheThirdLaunchOn) {
    struct Case {
        int storedCount;
        std::optional<std::string> previous;
        std::string current;
        bool isNew, minor, major;
    };
    // The stored count is that before the launch, so 2 means the third launch and is the lowest
    // that can raise a flag. A missing or empty earlier version counts as a change in every part.
    // In "2.3.0" to "2.3.1" only the last part differs, so just the general flag is set.
    const std::vector<Case> cases = {
        {5, "2.2.9", "2.3.0", true, true, false},
        {5, "2.9.9", "3.0.0", true, true, true},  // a new major version is a new minor one too
        {5, "2.3.0", "2.3.0", false, false, false},
        {5, "2.3.0", "2.3.1", true, false, false},
        {5, std::nullopt, "2.3.0", true, true, true},
        {5, "", "2.3.0", true, true, true},
        {5, "3", "3.1", true, true, false},  // a missing minor part compares as empty
        {2, "1.0", "2.0", true, true, true},
        {1, "1.0", "2.0", false, false, false},  // the second launch ever
        {0, std::nullopt, "1.0", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous.value_or("(none)") + " -> " + c.current + " after " + std::to_string(c.storedCount));
        Reinstall();
        // A stored count of 0 is modelled by leaving the key out, as on a new installation.
        if (c.storedCount > 0) store->SetInt("sessionCount", c.storedCount);
        if (c.previous) store->SetString("lastLaunchVersion", *c.previous);
        SetVersion(c.current);
        clock->Set(Local(2024, 1, 31, 12, 0));
        Launch();
        EXPECT_EQ(SessionManager::IsNewVersion(), c.isNew);
        EXPECT_EQ(SessionManager::IsNewMinorVersion(), c.minor);
        EXPECT_EQ(SessionManager::IsNewMajorVersion(), c.major);
        // The version is stored even when no flag was raised, so the next launch compares with
        // this one.
        EXPECT_EQ(store->GetString("lastLaunchVersion"), c.current);
    }
}

TEST_F(SessionManagerTest, DebugResetZeroesTheCountsAndSavesButKeepsTimesAndPlayTime) {
    LaunchAt(Local(2024, 1, 30, 12, 0));
    LaunchAt(Local(2024, 1, 31, 12, 0));
    // Written straight into the store, so a reset that saved or cleared the timer would change it.
    store->SetFloat("sessionManager.playTimer", 42.0f);
    const std::string first = store->GetString("sessionManager.firstSession");
    const std::string last = store->GetString("sessionManager.lastSession");
    const int saves = store->SaveCount();

    NotificationManager::Post("DebugReset");
    // The keys stay in the store with the integer 0; they are not deleted.
    for (const char* key : {"sessionCount", "sessionCountToday", "sessionDays", "sessionStreak"})
        EXPECT_EQ(store->Find(key), KeyValue(std::int32_t{0})) << key;
    // One save covers all four counters.
    EXPECT_EQ(store->SaveCount(), saves + 1) << "saved at once";
    // The values in memory are zeroed along with the stored ones; otherwise the running session
    // would go on with the old counts.
    EXPECT_EQ(SessionManager::SessionCount(), 0);
    EXPECT_EQ(SessionManager::SessionDays(), 0);
    EXPECT_EQ(store->GetString("sessionManager.firstSession"), first);
    EXPECT_EQ(store->GetString("sessionManager.lastSession"), last);
    EXPECT_EQ(store->GetFloat("sessionManager.playTimer"), 42.0f);
    EXPECT_EQ(store->GetString("lastLaunchVersion"), "2.3.0");
}

// No launch is needed here: the first session time is read from the store on each call, so every
// rewritten text takes effect at once.
TEST_F(SessionManagerTest, StoredTimesThatCannotBeReadAreTheEarliestTime) {
    const DateTime when = Local(2023, 6, 1, 8, 15);
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>("0"), std::optional<std::string>("yesterday"),
          std::optional<std::string>("123abc"), std::optional<std::string>("")}) {
        if (text)
            store->SetString("sessionManager.firstSession", *text);
        else
            store->DeleteKey("sessionManager.firstSession");
        EXPECT_EQ(SessionManager::FirstSessionTime(), DateTime::MinValue) << text.value_or("(absent)");
    }
    // A number stored as an integer is not accepted either, since times are kept as text.
    store->SetInt("sessionManager.firstSession", 5);
    EXPECT_EQ(SessionManager::FirstSessionTime(), DateTime::MinValue) << "not a text";
    // Spaces around the number are tolerated, unlike the letters after it above.
    store->SetString("sessionManager.firstSession", " " + std::to_string(when.ToBinary()) + " ");
    EXPECT_EQ(SessionManager::FirstSessionTime(), when);

    // The first-session rule: an unreadable first time, or a later one, takes the latest session time.
    store->SetString("sessionManager.firstSession", "garbage");
    // Setting the last session time also updates the first one where the rule asks for it: the
    // unreadable text gives way to 1 June, 4 June leaves that alone, and 29 May replaces it
    // because it is earlier.
    SessionManager::SetLastSessionDateDebug(when);
    EXPECT_EQ(SessionManager::FirstSessionTime(), when);
    SessionManager::SetLastSessionDateDebug(when.AddDays(3));
    EXPECT_EQ(SessionManager::FirstSessionTime(), when) << "a later latest session leaves the first alone";
    SessionManager::SetLastSessionDateDebug(when.AddDays(-3));
    EXPECT_EQ(SessionManager::FirstSessionTime(), when.AddDays(-3));
    // Setting the first time directly skips that rule: a later date replaces an earlier one.
    SessionManager::SetFirstSessionDateDebug(when);
    EXPECT_EQ(SessionManager::FirstSessionTime(), when);
}

TEST_F(SessionManagerTest, SessionStartCallbacksAreGuardedAndTheNotificationStatusComesFromTheService) {
    clock->Set(Local(2024, 1, 31, 12, 0));
    int calls = 0;
    // Subscriptions are kept in variables that live to the end of the test, because the second
    // session must still reach the listeners.
    Runtime::Subscription failing;
    Runtime::Subscription counting;
    // Subscribing happens inside the launch, after the static state has been reset and before the
    // manager exists, so the listeners are in place for the first session start.
    Launch([&] {
        // Subscribed before the counting listener, so its exception would keep that one from
        // running if the calls were not guarded one by one.
        failing = SessionManager::onSessionStart().Subscribe([] { throw std::runtime_error("listener broke"); });
        counting = SessionManager::onSessionStart().Subscribe([&] {
            ++calls;
            EXPECT_EQ(SessionManager::SessionCount(), calls) << "the count already includes the new session";
        });
    });
    // Registered after the launch but before loading completes, and it still decides the status:
    // the service is looked up when the session is announced.
    services.container->AddService<Tarnwick::LocalNotifications::ILocalNotificationService>(
        std::make_shared<DisabledNotifications>());
    CompleteLoading();
    EXPECT_EQ(calls, 1);
    // The exception ends up in the log and does not stop the announcement or change the session
    // count.
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_EQ(SessionManager::SessionCount(), 1);
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0]->data->Get("notificationStatus"), Value(std::string("off")));

    Background(TimeSpan(0, 6, 0));
    // Six minutes away is over the limit, so both listeners are called again, and the one that
    // threw earlier does not block the second.
    EXPECT_EQ(calls, 2);
}

}  // namespace
