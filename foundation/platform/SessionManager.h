#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"

// Counts the player's sessions and active days and tells the game about them. A session starts when
// the app launches and again when it comes back after more than five minutes in the background. The
// component sits on its own scene object, kept across scene changes, and becomes the shared instance
// when it is created. Its keys are written straight to the key-value store; they become durable at the
// store's next save. Main thread only.
class SessionManager : public Runtime::Component {
public:
    static constexpr std::string_view SessionCountKey = "sessionCount";
    static constexpr std::string_view SessionCountTodayKey = "sessionCountToday";
    static constexpr std::string_view SessionDaysKey = "sessionDays";
    static constexpr std::string_view SessionDaysStreakKey = "sessionStreak";
    static constexpr std::string_view FirstSessionKey = "sessionManager.firstSession";
    static constexpr std::string_view LastSessionKey = "sessionManager.lastSession";
    static constexpr std::string_view PLAY_TIMER_KEY = "sessionManager.playTimer";
    static constexpr std::string_view LastLaunchVersionKey = "lastLaunchVersion";

    // A return from the background after longer than this starts a new session.
    static constexpr std::int64_t NewSessionAfterSeconds = 5 * 60;

    // The shared instance, null before one is created or once it is destroyed.
    static SessionManager* sharedManager();
    static bool IsReady() { return sharedManager() != nullptr; }

    // These need the shared instance (std::logic_error without it).
    static int SessionCount();
    static int SessionCountToday();
    static int SessionDays();
    static float PlayTimer();
    // The count includes the current session.
    static bool IsFirstSession();
    static bool IsNewVersion();
    static bool IsNewMajorVersion();
    // A changed minor or major version.
    static bool IsNewMinorVersion();

    static bool IsFirstSessionToday();
    // The first and the latest session started on the same calendar date.
    static bool IsTodayDay0();
    // Read from the store on every call; the earliest representable time when absent or unreadable.
    static Runtime::DateTime FirstSessionTime();
    static Runtime::DateTime LastSessionTime();

    // Callbacks run at each session start; one that throws is logged and the others still run.
    static Runtime::Event<>& onSessionStart();

    // For the debug console.
    static void SetLastSessionDateDebug(Runtime::DateTime lastSessionTimeOverride);
    static void SetFirstSessionDateDebug(Runtime::DateTime firstSessionTimeOverride);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static SessionManager& Require();
    static Runtime::DateTime ReadTime(std::string_view key);
    static void WriteTime(std::string_view key, Runtime::DateTime time);
    static void SetFirstSessionTimeIfNeeded();

    void CheckVersion();
    void RecordSessionStart();
    void SetFirstSessionTodayFlagIfNeeded(Runtime::DateTime last, Runtime::DateTime now);
    void OnDebugReset();
    Runtime::Task<> SendSessionStartNotification(bool backFromSleep);

    Runtime::DateTime pauseTime = Runtime::DateTime::MinValue;
    std::int32_t sessionDays = 0;
    std::int32_t sessionDaysStreak = 0;
    std::int32_t sessionCount = 0;
    std::int32_t sessionCountToday = 0;
    float playTimer = 0.0f;
    bool started = false;
    bool isNewVersion = false;
    bool isNewMinorVersion = false;
    bool isNewMajorVersion = false;
};
