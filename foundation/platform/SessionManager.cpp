/*
 * Counts launches and longer returns from the background as sessions, groups them into active days
 * and streaks, and announces them. Awake loads the stored counters, compares versions and records
 * the launch as a session; Start, and later OnApplicationPause, send the matching notifications
 * once "LoadingCompleted" has arrived. The shared instance, the start event and the
 * first-session-today flag live in process state, while the counters live in the component and are
 * mirrored to the key-value store. Each new session is judged against the stored time of the
 * previous one, so that time must be read before it is overwritten.
 */
#include "foundation/platform/SessionManager.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/EventExtensions.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/ILocalNotificationService.h"

using Runtime::DateTime;
using Runtime::TimeSpan;

namespace {

Runtime::IKeyValueStore& Store() { return Runtime::KeyValueStore::Shared(); }

DateTime Now() { return Runtime::WallClock::Current()->Now(); }

// Empty parts are kept, so the result has at least one element and its index 0 can be used
// unchecked: "1.4.2" gives "1", "4" and "2", and an empty text gives one empty part.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// A version without a second part compares as if that part were empty.
std::string PartOrEmpty(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

// The result is a view into the argument and must not outlive it.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The registered notification service's answer; a game that registered none has the least service,
// which refuses nothing.
bool NotificationsEnabled() {
    if (const auto service = Tarnwick::GameSystems::TryGet<Tarnwick::LocalNotifications::ILocalNotificationService>())
        return service->IsNotificationsEnabled();
    return Tarnwick::LocalNotifications::NoLocalNotificationService().IsNotificationsEnabled();
}

// The session manager lives on a scene object kept across scene changes, so what it tells the game
// survives a scene reload.
struct SessionState {
    static constexpr std::string_view Name = "SessionManager";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    Runtime::Ref<SessionManager> sharedManager;
    Runtime::Event<> onSessionStart;
    // Held here and not in the component, so that IsFirstSessionToday can answer without a
    // manager; it is false until a session has been recorded.
    bool isFirstSessionToday = false;
};

SessionState& State() { return Tarnwick::ProcessState::Of<SessionState>(); }

// Whole days from the first session to now, fractions dropped.
std::int32_t CalendarDays() { return (Now() - SessionManager::FirstSessionTime()).Days(); }

}  // namespace

SessionManager& SessionManager::Require() {
    auto* manager = sharedManager();
    if (manager == nullptr) throw std::logic_error("SessionManager is not ready: no session manager has been created");
    return *manager;
}

int SessionManager::SessionCount() { return Require().sessionCount; }
int SessionManager::SessionCountToday() { return Require().sessionCountToday; }
int SessionManager::SessionDays() { return Require().sessionDays; }
float SessionManager::PlayTimer() { return Require().playTimer; }
// RecordSessionStart has already counted the running session, so the very first one reads 1. Right
// after a debug reset the count is 0, which also gives true.
bool SessionManager::IsFirstSession() { return SessionCount() < 2; }
bool SessionManager::IsNewVersion() { return Require().isNewVersion; }
bool SessionManager::IsNewMajorVersion() { return Require().isNewMajorVersion; }
// When two stored versions differ, CheckVersion sets at most one of these flags, so a step from
// 1.4 to 2.0 is noticed here only through the major one.
bool SessionManager::IsNewMinorVersion() {
    const auto& manager = Require();
    return manager.isNewMinorVersion || manager.isNewMajorVersion;
}

// Both dates come from the store, not from the clock. With neither time stored, both read as the
// earliest time and the answer is true.
bool SessionManager::IsTodayDay0() { return FirstSessionTime().Date() == LastSessionTime().Date(); }

DateTime SessionManager::ReadTime(std::string_view key) {
    const std::string text = Store().GetString(key, "0");
    std::string_view digits = TrimSpaces(text);
    // std::from_chars does not accept a leading plus sign.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), binary);
    // The end check rejects text such as "12x", where from_chars succeeds but stops early. Zero is
    // what an absent key yields through the default "0", so it means no time.
    if (error != std::errc() || end != digits.data() + digits.size() || binary == 0) return DateTime::MinValue;
    try {
        // A number that parses may still be no valid time; a throw here is treated like an absent
        // value.
        return DateTime::FromBinary(binary);
    } catch (const std::exception&) {
        return DateTime::MinValue;
    }
}

void SessionManager::WriteTime(std::string_view key, DateTime time) { Store().SetString(key, std::to_string(time.ToBinary())); }

DateTime SessionManager::FirstSessionTime() { return ReadTime(FirstSessionKey); }
DateTime SessionManager::LastSessionTime() { return ReadTime(LastSessionKey); }

// Fills in a missing first time, and moves it back when the last session lies before it: with a
// first time of 10 May and a last one of 3 May, both become 3 May. LastSessionKey must already
// hold its new value.
void SessionManager::SetFirstSessionTimeIfNeeded() {
    const DateTime first = FirstSessionTime();
    const DateTime last = LastSessionTime();
    // The stored text is copied as it is, so that the two times are the very same value.
    if (first == DateTime::MinValue || last < first) Store().SetString(FirstSessionKey, Store().GetString(LastSessionKey, "0"));
}

void SessionManager::SetLastSessionDateDebug(DateTime lastSessionTimeOverride) {
    WriteTime(LastSessionKey, lastSessionTimeOverride);
    SetFirstSessionTimeIfNeeded();
}

// No order is enforced here: a time after the last session stays until the next call of
// SetFirstSessionTimeIfNeeded.
void SessionManager::SetFirstSessionDateDebug(DateTime firstSessionTimeOverride) {
    WriteTime(FirstSessionKey, firstSessionTimeOverride);
}

SessionManager* SessionManager::sharedManager() { return State().sharedManager.Get(); }
bool SessionManager::IsFirstSessionToday() { return State().isFirstSessionToday; }
Runtime::Event<>& SessionManager::onSessionStart() { return State().onSessionStart; }

void SessionManager::Awake() {
    Tarnwick::NotificationManager::AddObserver("DebugReset", *this, [this](const Tarnwick::NotificationPtr&) { OnDebugReset(); });
    Tarnwick::NotificationManager::AddObserver("LoadingCompleted", *this,
                                               [this](const Tarnwick::NotificationPtr&) { started = true; });
    auto& object = GetGameObject();
    if (object.Parent() == nullptr) Runtime::DontDestroyOnLoad(object);
    // Set before RecordSessionStart, so that onSessionStart callbacks can already use the static
    // getters, which throw without a shared instance.
    State().sharedManager = this;

    auto& store = Store();
    sessionCount = store.GetInt(SessionCountKey);
    sessionCountToday = store.GetInt(SessionCountTodayKey);
    sessionDays = store.GetInt(SessionDaysKey);
    sessionDaysStreak = store.GetInt(SessionDaysStreakKey);
    playTimer = store.GetFloat(PLAY_TIMER_KEY);

    // Has to run before RecordSessionStart, which raises sessionCount, because the version check
    // tests the number of earlier sessions. Callbacks of the start event also find the version
    // flags set this way.
    CheckVersion();
    RecordSessionStart();

    Runtime::Screen::SetSleepTimeout(Runtime::Screen::NeverSleep);
}

Runtime::Task<> SessionManager::Start() {
    // Not awaited: the notification waits for loading on its own, and Start finishes at once.
    SendSessionStartNotification(false).Forget();
    return {};
}

// Parts are compared as text for difference only, so a downgrade also counts as a new version.
// From 1.4.2, a step to 1.4.3 sets just isNewVersion, 1.5.0 adds the minor flag, and 2.0.0 adds
// the major flag instead.
void SessionManager::CheckVersion() {
    auto& store = Store();
    const std::string current = Runtime::SystemInformation::Facts().applicationVersion;
    // Counted before this launch: on the first two launches there is no earlier version worth telling.
    if (sessionCount > 1) {
        const std::string previous = store.GetString(LastLaunchVersionKey);
        // Earlier sessions without a stored version count as a change at every level.
        if (previous.empty()) {
            isNewVersion = isNewMinorVersion = isNewMajorVersion = true;
        } else if (previous != current) {
            isNewVersion = true;
            const auto before = SplitAtDots(previous);
            const auto now = SplitAtDots(current);
            if (before[0] != now[0])
                isNewMajorVersion = true;
            else if (PartOrEmpty(before, 1) != PartOrEmpty(now, 1))
                isNewMinorVersion = true;
        }
    }
    // Written even when the comparison was skipped, so that a later launch has something to
    // compare with.
    store.SetString(LastLaunchVersionKey, current);
}

void SessionManager::RecordSessionStart() {
    Tarnwick::LoggerFallback::Log("[SessionStart]");
    ++sessionCount;
    ++sessionCountToday;

    // Read before WriteTime replaces it below. The same now serves the day check and the stored
    // time, so a start around midnight cannot be judged on one date and saved under another.
    const DateTime last = LastSessionTime();
    const DateTime now = Now();
    SetFirstSessionTodayFlagIfNeeded(last, now);

    // Callbacks see counters that include this session, but LastSessionTime still returns the
    // previous one, because the new time is written afterwards. A throwing callback does not
    // prevent the writes below.
    Tarnwick::Extensions::EventExtensions::SafeInvoke(State().onSessionStart);

    auto& store = Store();
    store.SetInt(SessionCountKey, sessionCount);
    store.SetInt(SessionCountTodayKey, sessionCountToday);
    WriteTime(LastSessionKey, now);
    // Must follow WriteTime, since it compares with and copies the value under LastSessionKey.
    SetFirstSessionTimeIfNeeded();
}

void SessionManager::SetFirstSessionTodayFlagIfNeeded(DateTime last, DateTime now) {
    auto& store = Store();
    // The very first session, or the first after a debug reset, opens a day without any comparison
    // and leaves the streak alone.
    bool first = true;
    if (sessionCount > 1) {
        // A clock set back before the latest session is never a new day.
        first = now > last && now.Date() != last.Date();
        Tarnwick::LoggerFallback::Log("Time since last login: " + (now - last).ToString() +
                                          ", is first session? " + (first ? "True" : "False"),
                                      "DayEvaluation");
        if (first) {
            // Calendar dates count, not elapsed hours: 3 May 23:50 to 4 May 00:10 extends the
            // streak, while 3 May to 5 May resets it. The first day of a run has streak 0, so
            // three days in a row give 2.
            const bool nextDay = now.Date().Ticks() - last.Date().Ticks() == TimeSpan::TicksPerDay;
            sessionDaysStreak = nextDay ? sessionDaysStreak + 1 : 0;
            store.SetInt(SessionDaysStreakKey, sessionDaysStreak);
        }
    }
    if (first) {
        // Replaces the caller's increment of the previous day's count: a stored 5 became 6 and now
        // turns into 1.
        sessionCountToday = 1;
        ++sessionDays;
        store.SetInt(SessionCountTodayKey, sessionCountToday);
        store.SetInt(SessionDaysKey, sessionDays);
    }
    // Also written when false, so a second session on the same day clears the flag.
    State().isFirstSessionToday = first;
}

void SessionManager::Update() {
    if (!started) return;
    // Foreground time only: a desktop loop may keep running frames while the app is in the background.
    if (Runtime::FrameLoop::Current().IsPaused()) return;
    // Unscaled time keeps the timer independent of the game's time scale. The value reaches the
    // store only on pause and on quit.
    playTimer += Runtime::Time::Current().UnscaledDeltaTime();
}

void SessionManager::OnApplicationPause(bool paused) {
    if (!started) return;
    if (paused) {
        pauseTime = Now();
        // Stored now because the app may be ended in the background without a quit callback.
        Store().SetFloat(PLAY_TIMER_KEY, playTimer);
        return;
    }
    // A return from a pause that was never seen (it came before loading completed) is the launch's own
    // session going on, not a new one.
    if (pauseTime == DateTime::MinValue) return;
    // Exactly 300 seconds away still continues the old session; only more than that starts a new
    // one. A clock set back meanwhile gives a negative difference and also continues it.
    if (Now() - pauseTime > TimeSpan::FromSeconds(static_cast<double>(NewSessionAfterSeconds))) {
        RecordSessionStart();
        SendSessionStartNotification(true).Forget();
    }
}

void SessionManager::OnApplicationQuit() {
    // A desktop app quits without going to the background first; the play time of the last stretch
    // would be lost otherwise.
    if (started) Store().SetFloat(PLAY_TIMER_KEY, playTimer);
}

// The first and last session times, the play timer and the last launch version are kept. With the
// count at 0, the next recorded session takes the first-session path.
void SessionManager::OnDebugReset() {
    auto& store = Store();
    for (auto key : {SessionCountKey, SessionCountTodayKey, SessionDaysKey, SessionDaysStreakKey}) store.SetInt(key, 0);
    store.Save();
    sessionCount = sessionCountToday = sessionDays = sessionDaysStreak = 0;
}

Runtime::Task<> SessionManager::SendSessionStartNotification(bool backFromSleep) {
    // The coroutine can outlast the component while it waits, so it holds a Ref that tests false
    // once the manager is destroyed.
    const Runtime::Ref<SessionManager> self(this);
    // Named, not a temporary of the co_await expression: the compiler mishandles the lifetime of
    // temporaries with destructors there.
    auto loaded = Runtime::WaitUntil([self] { return !self || self->started; });
    // The condition also ends the wait when the manager is gone; otherwise it would wait for a
    // flag that nobody can set any more.
    co_await loaded;
    if (!self) co_return;

    const bool notificationsEnabled = NotificationsEnabled();
    // The values are read after the wait, so they are those at posting time, not at the time of
    // the call.
    auto sessionStart = Tarnwick::MakeContext({
        {"backFromSleep", backFromSleep},
        {"count", sessionCount},
        {"sessionCountToday", sessionCountToday},
        {"daysActive", sessionDays},
        {"daysActiveStreak", sessionDaysStreak},
        {"calendarDays", CalendarDays()},
        {"notificationStatus", std::string(notificationsEnabled ? "on" : "off")},
    });
    Tarnwick::NotificationManager::Post(nullptr, "SessionStart", std::move(sessionStart));

    // A recipient of "SessionStart" may have destroyed the manager.
    if (!self || !IsFirstSessionToday()) co_return;
    // Reached only if the latest session opened a new day, so recipients get "DayActive" after
    // that session's "SessionStart".
    auto dayActive = Tarnwick::MakeContext({
        {"amount", sessionDays},
        {"streak", sessionDaysStreak},
        {"calendarDays", CalendarDays()},
    });
    Tarnwick::NotificationManager::Post(nullptr, "DayActive", std::move(dayActive));
}
