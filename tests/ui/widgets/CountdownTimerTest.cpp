/*
 * Runs both CountdownTimer widgets against a clock moved by hand and a key-value store held in
 * memory, then checks label text, the finished event and the stored finish time. The fixture puts
 * its store and clock in place before a timer is made and restores the previous ones at the end.
 * Tests set a remaining time, advance the clock and run frames: the clock stands still while
 * frames run, so remaining times are exact, and label text is drawn by a frame rather than by the
 * setter. The restart tests take the finish time through preferences to the store and back into a
 * new timer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/widgets/timers/CountdownTimer.h"
#include "ui/widgets/timers/ui/CountdownTimer.h"

namespace {

using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::GameObject;
using Runtime::TimeSpan;
using Tarnwick::PrefsManager;
using Tarnwick::Spades::CountdownTimer;
using Type = CountdownTimer::DisplayTimeType;

class CountdownTimerTest : public ::testing::Test {
protected:
    static constexpr const char* Key = "Cooldown.FinishTime";

    // The store and clock members are already built when this body runs, so they can be installed
    // here. Each swap returns the object that was in place, which is kept for the destructor.
    CountdownTimerTest() {
        Tarnwick::ProcessState::ResetForTests();
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        _previousClock = Runtime::WallClock::SetCurrent(clock);
        canvas = &stage.MakeCanvas().GetGameObject();
    }
    // Puts back what the constructor replaced. Process state is reset at both ends, so a test
    // neither inherits it nor leaves it behind.
    ~CountdownTimerTest() override {
        Runtime::WallClock::SetCurrent(_previousClock);
        Runtime::KeyValueStore::SetShared(_previousStore);
        Tarnwick::ProcessState::ResetForTests();
    }

    // A timer with both labels, as a template builds it: its fields set before it wakes.
    CountdownTimer& MakeTimer(Type type = Type::Default, const std::string& key = Key,
                              const std::string& legacyKey = "") {
        // Waking is held back until this function returns. The timer reads its stored time as it
        // wakes, so the keys must be set by then; after the return, tests can check FinishTime()
        // without running a frame.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = GameObject::Create("UsernameCooldown", canvas);
        auto& timer = object.AddComponent<CountdownTimer>();
        timer.storedTimeKey = key;
        timer.legacyStoredTimeKey = legacyKey;
        timer.displayTimeType = type;
        timer._finishedDisplay = "Ready";
        timer.countLabel = object.AddComponent<Runtime::Text>();
        timer.countLabelPro = GameObject::Create("Pro", &object).AddComponent<Runtime::Text>();
        return timer;
    }
    // The app closing and starting again: the timer is disabled (saving), the writes flushed, the object gone.
    void Restart(CountdownTimer& timer) {
        // The order matters: disabling hands the finish time to the preferences, InternalSave()
        // carries it to the store, and the frame after Destroy lets the removal take effect. The
        // reference passed in must not be used after this call.
        timer.GetGameObject().SetActive(false);
        PrefsManager::InternalSave();
        Runtime::Destroy(timer.GetGameObject());
        stage.loop.RunFrames(1);
    }

    RuntimeTest::LogCapture log;
    UiTest::Stage stage{1080, 1920};
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    // A fixed start makes each finish time repeatable, and only Advance() in a test moves it on.
    std::shared_ptr<Runtime::ManualWallClock> clock =
        std::make_shared<Runtime::ManualWallClock>(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    GameObject* canvas = nullptr;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    std::shared_ptr<Runtime::WallClock> _previousClock;
};

TEST_F(CountdownTimerTest, EachDisplayTypeFormatsTheRemainingTimeWithItsPattern) {
    struct Case {
        Type type;
        TimeSpan remaining;
        const char* shown;
    };
    // One day, 3 hours, 4 minutes and 5 seconds. Patterns without a day field fold the day into
    // the hours, 24 + 3 = 27, while the day patterns keep 1 and 3 apart.
    const TimeSpan dayAndABit(1, 3, 4, 5);
    // Beyond the named types, the table covers a value outside the enum, which falls back to the
    // default pattern, and 59,999 ms, which is cut down to 59 seconds rather than rounded up to a
    // minute.
    const Case cases[] = {
        {Type::Default, dayAndABit, "27:04:05"},
        {Type::HMS, dayAndABit, "27:04:05"},
        {Type::DHM, dayAndABit, "1D:3H"},
        {Type::DH, dayAndABit, "1D:3H"},
        {Type::DHHMM, dayAndABit, "01D:03H:04M"},
        {Type::dhhmm, dayAndABit, "01d:03h:04m"},
        {static_cast<Type>(17), dayAndABit, "27:04:05"},
        {Type::Default, TimeSpan(25, 0, 0), "25:00:00"},
        {Type::Default, TimeSpan::FromMilliseconds(59'999), "0:00:59"},
        {Type::DHHMM, TimeSpan(12, 0, 0, 0), "12D:00H:00M"},
    };
    for (const Case& c : cases) {
        CountdownTimer& timer = MakeTimer(c.type);
        // Every pass uses the same key, so the remaining time is set explicitly and replaces
        // anything the new timer may have read back.
        timer.SetTimeRemaining(c.remaining);
        stage.loop.RunFrames(1);
        EXPECT_EQ(timer.countLabel->GetText(), c.shown) << static_cast<int>(c.type);
        EXPECT_EQ(timer.countLabelPro->GetText(), c.shown) << static_cast<int>(c.type);
        Runtime::Destroy(timer.GetGameObject());
    }
}

TEST_F(CountdownTimerTest, PatternOfEachDisplayTypeAndAnEditedPattern) {
    CountdownTimer& timer = MakeTimer();
    EXPECT_EQ(timer.SetTimerFormat(), "{0}:{1:D2}:{2:D2}");
    timer.displayTimeType = Type::DH;
    EXPECT_EQ(timer.SetTimerFormat(), "{0}D:{1}H");
    timer.displayTimeType = Type::DHM;  // its pattern is chosen by the frame, not here
    EXPECT_EQ(timer.SetTimerFormat(), "{0}:{1:D2}:{2:D2}");

    timer.displayTimeType = Type::DHM;
    // The edited pattern has a third placeholder, which shows that the frame also passes the
    // minutes, although the stock text for this type stops at hours.
    timer.formatTimePatternDayHour = "{0}d {1}h {2}m";
    timer.SetTimeRemaining(TimeSpan(2, 5, 30, 0));
    stage.loop.RunFrames(1);
    EXPECT_EQ(timer.countLabel->GetText(), "2d 5h 30m");
}

TEST_F(CountdownTimerTest, LabelChangesOncePerWholeSecondAndTheTimeUpFrameShowsTheFinishedText) {
    CountdownTimer& timer = MakeTimer();
    int finished = 0;
    timer.OnCountdownFinished().Subscribe(timer, [&finished] { ++finished; });
    // 2.5 seconds are cut to the whole second 2, and that number is what LastValue() remembers for
    // the comparison in later frames.
    timer.SetTimeRemaining(TimeSpan::FromSeconds(2.5));
    stage.loop.RunFrames(1);
    EXPECT_EQ(timer.countLabel->GetText(), "0:00:02");
    EXPECT_EQ(timer.LastValue(), 2);

    // Within the same whole second the label is not touched at all.
    timer.countLabel->SetText("marker");
    clock->Advance(TimeSpan::FromMilliseconds(400));
    stage.loop.RunFrames(3);
    EXPECT_EQ(timer.countLabel->GetText(), "marker");
    clock->Advance(TimeSpan::FromMilliseconds(200));
    stage.loop.RunFrames(1);
    EXPECT_EQ(timer.countLabel->GetText(), "0:00:01");

    // This takes the remaining time to -0.1 seconds. The first of the five frames finishes the
    // countdown and switches updates off, so the event fires once; TimeRemaining() itself is not
    // held at zero.
    clock->Advance(TimeSpan::FromSeconds(2));
    stage.loop.RunFrames(5);
    EXPECT_EQ(timer.countLabel->GetText(), "Ready");
    EXPECT_EQ(timer.countLabelPro->GetText(), "Ready");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(timer.DisableUpdate());
    EXPECT_LT(timer.TimeRemaining(), TimeSpan::Zero);

    // Setting the time counts again.
    timer.SetTimeRemaining(TimeSpan(0, 1, 0));
    EXPECT_FALSE(timer.DisableUpdate());
    stage.loop.RunFrames(1);
    EXPECT_EQ(timer.countLabel->GetText(), "0:01:00");
}

TEST_F(CountdownTimerTest, WithoutAStoredTimeTheFirstFrameFindsTheTimeUpOnce) {
    CountdownTimer& timer = MakeTimer();
    int finished = 0;
    // Subscribing after the timer has woken is early enough, because with nothing stored the
    // finish is noticed by a frame and not during waking.
    timer.OnCountdownFinished().Subscribe(timer, [&finished] { ++finished; });
    stage.loop.RunFrames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(timer.countLabel->GetText(), "Ready");
}

TEST_F(CountdownTimerTest, PausedTimerNeitherCountsNorDisplays) {
    CountdownTimer& timer = MakeTimer();
    timer.SetTimeRemaining(TimeSpan(0, 0, 10));
    timer.SetDisableUpdate(true);
    stage.loop.RunFrames(2);
    // Setting a time draws nothing by itself, so a timer paused before its first frame leaves the
    // label empty.
    EXPECT_EQ(timer.countLabel->GetText(), "");
    timer.RestartTimer();
    stage.loop.RunFrames(1);
    // The full ten seconds appear because the clock has not moved since the time was set.
    EXPECT_EQ(timer.countLabel->GetText(), "0:00:10");
}

TEST_F(CountdownTimerTest, FinishTimeSurvivesARestartInItsStoredForm) {
    CountdownTimer& first = MakeTimer(Type::DHHMM);
    first.SetDisableUpdate(false);
    first.SetTimeRemaining(TimeSpan(7, 0, 0, 0));
    const DateTime finish = first.FinishTime();
    Restart(first);

    // The 64-bit encoding, UTC kind in bit 62, as decimal text.
    const std::int64_t encoded = finish.Ticks() | (std::int64_t{1} << 62);
    EXPECT_EQ(store->GetString(Key), std::to_string(encoded));

    // One of the seven days passes while no timer exists. The finish is stored as a point in time,
    // not as a duration, so the second timer has six days left.
    clock->Advance(TimeSpan(1, 0, 0, 0));
    CountdownTimer& second = MakeTimer(Type::DHHMM);
    EXPECT_EQ(second.FinishTime(), finish);
    EXPECT_EQ(second.FinishTime().Kind(), DateTimeKind::Utc);
    EXPECT_FALSE(second.DisableUpdate());
    stage.loop.RunFrames(1);
    EXPECT_EQ(second.countLabel->GetText(), "06D:00H:00M");
    Restart(second);

    // Past the finish when the app comes back: the key goes, the timer stays off, no event.
    clock->Advance(TimeSpan(7, 0, 0, 0));
    CountdownTimer& third = MakeTimer(Type::DHHMM);
    int finished = 0;
    third.OnCountdownFinished().Subscribe(third, [&finished] { ++finished; });
    // Checked before any frame: waking alone drops the expired key and switches updates off. This
    // differs from a timer with nothing stored, which does raise the event in its first frame.
    EXPECT_TRUE(third.DisableUpdate());
    EXPECT_FALSE(store->HasKey(Key));
    stage.loop.RunFrames(3);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(third.countLabel->GetText(), "");
}

TEST_F(CountdownTimerTest, TheMinimumFinishTimeIsStoredAsZero) {
    CountdownTimer& timer = MakeTimer();
    // No time was set, so the finish is still the minimum date. Its tick count and its kind bits
    // are both zero, which gives the text "0".
    timer.SaveTimer();
    PrefsManager::InternalSave();
    EXPECT_EQ(store->GetString(Key), "0");
}

TEST_F(CountdownTimerTest, StoredTextThatIsNotAFinishTimeIsLoggedAndNoCountdownIsRestored) {
    // Four ways to fail: no number at all, a number with trailing letters, a number too large for
    // 64 bits, and 2^62 - 1, which fits 64 bits but holds more ticks than a date can have.
    for (const char* stored : {"soon", "12abc", "99999999999999999999", "4611686018427387903"}) {
        store->SetString(Key, stored);
        CountdownTimer& timer = MakeTimer();
        EXPECT_TRUE(log.AnyErrorContains(std::string("\"") + Key + "\" value \"" + stored + "\"")) << stored;
        EXPECT_EQ(timer.FinishTime(), DateTime::MinValue) << stored;
        stage.loop.RunFrames(1);  // still draws: the timer shows it has nothing to count
        EXPECT_EQ(timer.countLabel->GetText(), "Ready") << stored;
        Runtime::Destroy(timer.GetGameObject());
        stage.loop.RunFrames(1);
    }
}

TEST_F(CountdownTimerTest, TimersWithTheirOwnKeysEachComeBackWithTheirOwnTime) {
    CountdownTimer& hour = MakeTimer(Type::Default, "Hour.FinishTime");
    CountdownTimer& twoHours = MakeTimer(Type::Default, "TwoHours.FinishTime");
    hour.SetTimeRemaining(TimeSpan(1, 0, 0));
    twoHours.SetTimeRemaining(TimeSpan(2, 0, 0));
    Restart(hour);
    Restart(twoHours);

    CountdownTimer& hourAgain = MakeTimer(Type::Default, "Hour.FinishTime");
    CountdownTimer& twoHoursAgain = MakeTimer(Type::Default, "TwoHours.FinishTime");
    stage.loop.RunFrames(1);
    EXPECT_EQ(hourAgain.countLabel->GetText(), "1:00:00");
    EXPECT_EQ(twoHoursAgain.countLabel->GetText(), "2:00:00");
    // Neither timer may fall back to the shared key, or the two would overwrite each other's time.
    EXPECT_FALSE(store->HasKey("FinishTime"));
}

TEST_F(CountdownTimerTest, AFinishTimeUnderTheOldSharedKeyMovesToTheTimersOwnKeyOnce) {
    const DateTime finish = clock->UtcNow() + TimeSpan(3, 0, 0);
    store->SetString("FinishTime", std::to_string(finish.ToBinary()));
    CountdownTimer& timer = MakeTimer(Type::Default, Key, "FinishTime");
    // These checks run before any frame or InternalSave() call, so the move from the old key to
    // the own key is complete, in the store too, once the timer has woken.
    EXPECT_EQ(timer.FinishTime(), finish);
    EXPECT_FALSE(store->HasKey("FinishTime"));
    EXPECT_EQ(store->GetString(Key), std::to_string(finish.ToBinary()));

    // The own key wins over anything written under the old one later.
    store->SetString("FinishTime", std::to_string((finish + TimeSpan(9, 0, 0)).ToBinary()));
    Runtime::Destroy(timer.GetGameObject());
    stage.loop.RunFrames(1);
    EXPECT_EQ(MakeTimer(Type::Default, Key, "FinishTime").FinishTime(), finish);
}

TEST_F(CountdownTimerTest, ATimerWithoutAKeyKeepsNothing) {
    CountdownTimer& timer = MakeTimer(Type::Default, "");
    timer.SetTimeRemaining(TimeSpan(1, 0, 0));
    // Restart() goes through the same disabling and flushing that saves a keyed timer, so an empty
    // key has to suppress the write itself.
    Restart(timer);
    EXPECT_FALSE(store->HasKey(""));
    EXPECT_FALSE(store->HasKey("FinishTime"));
}

TEST_F(CountdownTimerTest, BrokenPatternIsLoggedOnceAndTheFrameGoesOn) {
    CountdownTimer& timer = MakeTimer();
    // The stock patterns use arguments {0} to {2}, so {3} refers to one that is not supplied.
    timer.formatTimePatternDefault = "{0}:{3}";
    timer.SetTimeRemaining(TimeSpan(0, 0, 30));
    stage.loop.RunFrames(1);
    // Moving from 30 to 28 seconds forces a second formatting attempt. Without it the unchanged
    // second would skip the drawing, and a single logged error would prove nothing.
    clock->Advance(TimeSpan(0, 0, 2));
    stage.loop.RunFrames(1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.AnyErrorContains("UsernameCooldown"));
}

TEST_F(CountdownTimerTest, MinimalTimerCountsIntoItsOwnLabelAndStopsAtZero) {
    auto& object = GameObject::Create("Plain", canvas);
    // The label is added first because waking is not deferred here, and the timer uses the Text on
    // its own object.
    auto& label = object.AddComponent<Runtime::Text>();
    auto& timer = object.AddComponent<Tarnwick::UI::CountdownTimer>();
    EXPECT_EQ(timer.CountLabel(), &label);
    stage.loop.RunFrames(1);
    EXPECT_EQ(label.GetText(), "");  // not enabled yet

    // Setting a time also enables this timer, which otherwise leaves its label alone.
    timer.SetTimeRemaining(TimeSpan(26, 0, 1));
    EXPECT_TRUE(timer.timerEnabled);
    stage.loop.RunFrames(1);
    EXPECT_EQ(label.GetText(), "26:00:01");
    // This overshoots the finish by almost an hour. The label is held at zero instead of going
    // negative, and the timer disables itself.
    clock->Advance(TimeSpan(27, 0, 0));
    stage.loop.RunFrames(1);
    EXPECT_EQ(label.GetText(), "0:00:00");
    EXPECT_FALSE(timer.timerEnabled);
}

}  // namespace
