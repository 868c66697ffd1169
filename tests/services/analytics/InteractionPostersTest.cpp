/*
 * Checks the notifications that the action bar and the in-game settings post when a player uses
 * them. A control's event reaches the poster component beside it, which joins its own entries with
 * the game's external context and posts the result. The fixture's observer copies each post, and
 * the tests read the copies in order. The components need one frame after creation before their
 * controls are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dailydeal/ICalendarService.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Toggle.h"
#include "services/analytics/ActionBarAnalyticsInteraction.h"
#include "services/analytics/InGameSettingsAnalyticsInteraction.h"
#include "table/GameController.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using Tarnwick::Spades::ActionBarAnalyticsInteraction;
using Tarnwick::Spades::InGameSettingsAnalyticsInteraction;

// A calendar whose breadcrumb shows until the button is tapped.
class TappedCalendar final : public Tarnwick::ICalendarService {
public:
    // The answers from here on are fixed; only the breadcrumb and the tap count take part in the
    // tests.
    std::int32_t GetUnlockRound() override { return 0; }
    std::int32_t GetUnlockLevel() override { return 0; }
    bool UsesLevelUnlock() override { return false; }
    bool IsUnlocked() override { return true; }
    Runtime::DateTime GetFeatureReleaseDate() override { return {}; }
    Runtime::DateTime GetFeatureUnlockDate() override { return {}; }
    std::int32_t GetFutureMonthsAvailable() override { return 0; }
    std::int32_t GetPastMonthsAvailable() override { return 0; }
    std::int32_t GetTrophyCountPerMonth() override { return 0; }
    bool IsDailyCalendarActive() override { return true; }
    std::int32_t GetNewSessionDisplayThreshold() override { return 0; }
    std::string GetActionButtonMode() override { return {}; }
    std::string GetCalendarEngagementStrategy() override { return {}; }
    // True until the first tap is stored, so a poster that stored the tap before asking would
    // report the wrong state.
    bool ShouldShowBreadcrumb() override { return taps == 0; }
    std::string GetPrefsButtonTapTimestamp() override { return {}; }
    // Counts the calls instead of keeping a time, which lets a test see both that a tap was stored
    // and how often.
    void SetPrefsButtonTapTimestamp() override { ++taps; }
    std::string GetTodayTimestamp() override { return {}; }
    int taps = 0;
};

// Holds the shared context, the calendar service and the list of received posts that both tests
// compare against.
class InteractionPostersTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    InteractionPostersTest() {
        // The context is reached through a static call and is shared, so it is emptied before the
        // test's own entries go in.
        Tarnwick::Spades::GameController::externalContext()->Clear();
        Tarnwick::Spades::GameController::externalContext()->Set("round", 2);
        // A poster that let the external entry win would send this text instead of its own setting
        // name.
        Tarnwick::Spades::GameController::externalContext()->Set("settingName", std::string("stale"));
        // The observer names no notification, so an unexpected extra post would show up in the
        // exact sizes the tests check.
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) {
            // The posters reuse their dictionary: what a listener keeps, it copies.
            posted.push_back({n->name, *n->data});
        });
        services.container->AddService<Tarnwick::ICalendarService>(calendar);
    }
    // Keeps the entries set above from reaching whichever test runs next in this process.
    ~InteractionPostersTest() override { Tarnwick::Spades::GameController::externalContext()->Clear(); }

    std::vector<std::pair<std::string, Tarnwick::Context>> posted;
    std::shared_ptr<TappedCalendar> calendar = std::make_shared<TappedCalendar>();
};

TEST_F(InteractionPostersTest, TheCalendarButtonReportsTheBreadcrumbItShowedBeforeTheTap) {
    auto& object = Runtime::GameObject::Create("Calendar");
    auto& button = object.AddComponent<Runtime::Button>();
    object.AddComponent<ActionBarAnalyticsInteraction>(ActionBarAnalyticsInteraction::ButtonName::calendar);
    auto& otherObject = Runtime::GameObject::Create("Games");
    auto& other = otherObject.AddComponent<ActionBarAnalyticsInteraction>(ActionBarAnalyticsInteraction::ButtonName::games);
    // The posters listen to their controls only once they have started, so the clicks must come
    // after this frame.
    loop->RunFrames(1);

    // At the first click no tap is stored, so the breadcrumb is reported; that click raises taps
    // to 1, and the second one finds it hidden.
    button.OnClick().Invoke();
    button.OnClick().Invoke();
    // This object has no button, so the poster is called directly.
    other.PushNotification();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].first, "ActionButtonTap");
    EXPECT_EQ(posted[0].second.Get("actionButtonId").ToString(), "calendar");
    EXPECT_EQ(posted[0].second.Get("round").ToString(), "2");
    EXPECT_TRUE(posted[0].second.Get("breadcrumbEnabled").ToString() == "True");
    // A hidden breadcrumb is left out rather than sent as false. As the dictionary is reused, the
    // entry from the first click must also be gone.
    EXPECT_FALSE(posted[1].second.Contains("breadcrumbEnabled"));
    EXPECT_EQ(posted[2].second.Get("actionButtonId").ToString(), "games");
    EXPECT_FALSE(posted[2].second.Contains("breadcrumbEnabled"));
    // Two clicks on the calendar and one push from the games button: a count of three would mean
    // the other button stored one too.
    EXPECT_EQ(calendar->taps, 2) << "only the calendar button stores its tap";
}

TEST_F(InteractionPostersTest, SettingsControlsPostTheSettingAndTheirResult) {
    auto& object = Runtime::GameObject::Create("Sound");
    auto& toggle = object.AddComponent<Runtime::Toggle>();
    auto& poster = object.AddComponent<InGameSettingsAnalyticsInteraction>(InGameSettingsAnalyticsInteraction::SettingNames::sound);
    loop->RunFrames(1);
    toggle.OnValueChanged().Invoke(true);
    toggle.OnValueChanged().Invoke(false);
    // Posts through the component without a toggle change, with an empty result.
    poster.PushNotification(std::string());
    InGameSettingsAnalyticsInteraction::PostNotification(nullptr, InGameSettingsAnalyticsInteraction::SettingNames::gameScore, "");
    InGameSettingsAnalyticsInteraction::PostNotification(nullptr, InGameSettingsAnalyticsInteraction::SettingNames::restartGame,
                                                         "confirm");

    // Two toggle changes, one direct push and two static posts.
    ASSERT_EQ(posted.size(), 5u);
    EXPECT_EQ(posted[0].first, "InGameSettingsInteraction");
    EXPECT_EQ(posted[0].second.Get("settingName").ToString(), "sound") << "replaces the external entry";
    EXPECT_EQ(posted[0].second.Get("result").ToString(), "on");
    EXPECT_EQ(posted[1].second.Get("result").ToString(), "off");
    EXPECT_TRUE(posted[2].second.Contains("result")) << "the component posts an empty result";
    EXPECT_FALSE(posted[3].second.Contains("result")) << "the static post leaves an empty one out";
    EXPECT_EQ(posted[3].second.Get("settingName").ToString(), "gameScore");
    EXPECT_EQ(posted[4].second.Get("result").ToString(), "confirm");
    // The static post has no component behind it, yet it carries the external context as well.
    EXPECT_EQ(posted[4].second.Get("round").ToString(), "2");
}

}  // namespace
