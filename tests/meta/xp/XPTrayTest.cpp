/*
 * Posts experience and level-up notifications to a tray on a HUD canvas and follows its slide,
 * count, bar and announcements frame by frame. A test sets the fake statistics first, since Build
 * creates a tray that shows them, then posts through TrayWorld and runs game time with Seconds.
 * The task Post returns shows when the tray lets the poster go on. Times are sums of the tray's
 * phases, so a changed duration in the tray shifts the checks after it. The announcement manager
 * is a global instance that each TrayWorld sets and clears.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "meta/xp/XPTrayController.h"
#include "meta/xp/XPTrayTemplates.h"
#include "rules/values/IStatistics.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/IAnnouncementManager.h"
#include "table/model/PresentationUtil.h"
#include "tests/hud/widgets/WidgetTestSupport.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/rules/values/FakeStatistics.h"
#include "ui/localization/LocalizationSettings.h"

namespace XPTrayTests {
namespace {

using namespace Tarnwick::Spades;
using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;

// Must equal the step the TrayWorld constructor gives the clock, because Seconds divides by it to
// get a frame count: 0.6 s becomes 12 frames.
constexpr double Step = 0.05;  // seconds of game time a frame

// The announcements the tray starts, as the table's manager would be asked for them.
class RecordingAnnouncements final : public IAnnouncementManager {
public:
    // Keeps the name, style and context of a request; the two numbers passed with it are dropped.
    struct Play {
        std::string name;
        AnnouncementStyle style;
        ContextPtr context;
    };
    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t, std::int32_t, AnnouncementStyle style,
                                     ContextPtr context) override {
        // Plays are kept in the order asked for. The task returned is already complete, so
        // awaiting an announcement adds no time to the tray's phases.
        plays.push_back({std::move(name), style, std::move(context)});
        return Runtime::CompletedTask();
    }
    std::vector<Play> plays;
};

// The HUD's table (felt, panels, avatars on a reference canvas with the shipped texts), the player's
// statistics and the tray built onto it; frames of 50 ms of game time.
class TrayWorld {
public:
    // Installs the statistics and the announcement manager before a tray exists. A test changes
    // the default values between this and Build.
    TrayWorld() {
        WinStreakTests::InstallShippedTexts(world.loop, world.textsHandle);
        world.services->AddService<Tarnwick::IStatistics>(statistics);
        IAnnouncementManager::SetInstance(announcements);
        // Level 1 of the shipped curve: 0 to 150.
        statistics->values = {{"level", 1}, {"experience", 30}};
        statistics->limits["experience"] = 150;
        world.loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
    }
    // The instance is global, so it is cleared here to keep this test's recorder from receiving a
    // later test's announcements.
    ~TrayWorld() { IAnnouncementManager::SetInstance(nullptr); }

    // Call this before the accessors below, which read through `tray` without a check. The frame
    // it runs gives the new tray a chance to start before the first notification is posted.
    XPTrayController& Build() {
        tray = &XPTrayTemplates::BuildTray(*world.canvas);
        world.loop.RunFrames(1);
        return *tray;
    }

    // Keep the returned task to check when the tray has finished: it stays incomplete while the
    // tray holds the poster back.
    Runtime::Task<> Post(const std::string& name, ContextPtr data) {
        return NotificationManager::PostAwaitableNotification(
            std::make_shared<Tarnwick::Notification>(nullptr, name, std::move(data)));
    }
    // Amounts are totals over the whole curve, not within a level. Earned(30, 75, 150) carries an
    // amount of 105.
    static ContextPtr Earned(std::int64_t original, std::int64_t delta, std::int64_t limit) {
        return MakeContext({{"amount", original + delta}, {"original", original}, {"limit", limit}, {"delta", delta}});
    }
    // `newLimit` and `result` are totals as well, and the tray subtracts the start of the level's
    // band. With a start of 150, a limit of 350 and a result of 160 read as "10 / 200".
    static ContextPtr LevelUp(std::int32_t level, std::int64_t original, std::int64_t newLimit, std::int64_t result) {
        return MakeContext(
            {{"value", level}, {"original", original}, {"newLevelLimit", newLimit}, {"result", result}});
    }

    // Game time in frames of 50 ms.
    void Seconds(double seconds) { world.loop.RunFrames(static_cast<int>(seconds / Step + 0.5)); }
    // The tests see 98 for the closed tray and -98 for the open one; values between them mean it
    // is sliding.
    float TrayY() const { return tray->trayTransform->AnchoredPosition().y; }
    std::string XPText() const { return tray->xpTMPRO->GetText(); }
    std::string LevelText() const { return tray->levelTMPRO->GetText(); }
    float Fill() const { return tray->yellowBar->FillAmount(); }

    WidgetTests::WidgetWorld world;
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<RecordingAnnouncements> announcements = std::make_shared<RecordingAnnouncements>();
    XPTrayController* tray = nullptr;
};

TEST(XPTray, AGainBelowTheLimitSlidesInCountsUpAndSlidesOut1200msLater) {
    TrayWorld w;
    auto& tray = w.Build();
    EXPECT_FLOAT_EQ(w.TrayY(), 98);
    EXPECT_EQ(w.XPText(), "30 / 150");
    EXPECT_EQ(w.LevelText(), "Level 1");

    auto post = w.Post("ExperienceEarned", TrayWorld::Earned(30, 75, 150));
    w.Seconds(0.5);  // the slide in
    EXPECT_TRUE(tray.isTrayOpen);
    EXPECT_FLOAT_EQ(w.TrayY(), -98);
    ASSERT_EQ(w.announcements->plays.size(), 1u);
    const auto& collect = w.announcements->plays[0];
    EXPECT_EQ(collect.name, "Announcement.XPCollect");
    EXPECT_EQ(collect.style, AnnouncementStyle::DelayNoSkip);
    EXPECT_EQ(collect.context->Get("xpAmount"), Tarnwick::Value(std::int64_t{75}));
    EXPECT_TRUE(collect.context->Contains("starParticleAction"));

    // Half a bar counts in 0.75 s.
    w.Seconds(0.6);
    EXPECT_NE(w.XPText(), "105 / 150") << "still counting";
    // The bar started at 30 / 150 = 0.2, so anything above that proves it moves along with the
    // text.
    EXPECT_GT(w.Fill(), 0.2f);
    w.Seconds(0.2);
    EXPECT_EQ(w.XPText(), "105 / 150");
    EXPECT_FLOAT_EQ(w.Fill(), 0.7f);

    // Shown for 1.2 s (after the shine's 0.2 s fade), then out; the poster waits for the slide.
    w.Seconds(1.3);
    // 2.6 s have passed since the post, just short of the 0.5 + 0.75 + 0.2 + 1.2 = 2.65 s after
    // which the tray leaves.
    EXPECT_EQ(tray.currentXPAmount, 105);
    EXPECT_TRUE(tray.isTrayOpen);
    EXPECT_FALSE(post.IsCompleted());
    // Now at 3.2 s, past the 3.15 s at which a half-second slide out ends.
    w.Seconds(0.6);
    EXPECT_FALSE(tray.isTrayOpen);
    EXPECT_FLOAT_EQ(w.TrayY(), 98);
    EXPECT_TRUE(post.IsCompleted());
}

// The shipped curve's first two bands: 0..150 and 150..350. The gain that reaches 150 fills the bar and
// leaves the tray open; the level-up empties it and counts the 30 carried into level 2 against its 200.
TEST(XPTray, ALevelUpAcrossTwoBandsKeepsTheTrayOpenAndAgreesWithTheNextLevelPercent) {
    TrayWorld w;
    w.statistics->values["experience"] = 120;
    auto& tray = w.Build();
    // 120 + 60 makes 180, which is 30 past the limit of 150. The tray shows the limit and leaves
    // those 30 to the level-up.
    auto earned = w.Post("ExperienceEarned", TrayWorld::Earned(120, 60, 150));
    w.Seconds(0.5 + 0.7);  // in, then a fifth of a bar... held to the full bar
    EXPECT_EQ(w.XPText(), "150 / 150");
    EXPECT_FLOAT_EQ(w.Fill(), 1);
    // Covers the shine and the time shown with 0.1 s to spare. The poster is released without a
    // slide out, so the level-up it posts next finds the tray in place.
    w.Seconds(0.2 + 1.2 + 0.1);
    ASSERT_TRUE(earned.IsCompleted());
    EXPECT_TRUE(tray.isTrayOpen) << "the level-up that follows finds the tray open";

    // What the statistics hold once the level is raised.
    w.statistics->values = {{"level", 2}, {"experience", 180}};
    // Must be set before the post, since the tray takes the band from here: 350 - 150 gives the
    // 200 shown, and 180 - 150 the 30 carried over.
    w.statistics->limitStarts["experience"] = 150;
    w.statistics->limits["experience"] = 350;
    auto levelUp = w.Post("LevelUp", TrayWorld::LevelUp(2, 180, 350, 180));
    w.world.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(w.TrayY(), -98) << "no slide: the tray was open";
    ASSERT_EQ(w.announcements->plays.size(), 2u);
    EXPECT_EQ(w.announcements->plays[1].name, "Announcement.XPLevelUp");
    EXPECT_EQ(w.announcements->plays[1].context->Get("newLevel"), Tarnwick::Value(std::int64_t{2}));

    // The text counts down from the new limit in 0.5 s, then up to 30 of 200 in 0.575 s.
    int emptiedAt = -1;
    // Stops at the first frame that shows the emptied bar. If twelve frames pass without it,
    // `emptiedAt` stays -1 and the lower bound below fails.
    for (int frame = 1; frame <= 12 && emptiedAt < 0; ++frame) {
        w.world.loop.RunFrames(1);
        if (w.XPText() == "0 / 200") emptiedAt = frame;
    }
    // 0.5 s: the frame of the post and nine more.
    EXPECT_GE(emptiedAt, 8) << "the count down takes 0.5 s";
    EXPECT_LE(emptiedAt, 10);
    EXPECT_FLOAT_EQ(w.Fill(), 0);
    // 13 frames cover the 0.575 s count, as 30 / 200 is 0.15 of a bar.
    w.Seconds(0.65);
    EXPECT_EQ(w.XPText(), "30 / 200");
    EXPECT_EQ(w.LevelText(), "Level 2");
    EXPECT_FLOAT_EQ(w.Fill(), 0.15f);
    EXPECT_FLOAT_EQ(w.Fill(), PresentationUtil::GetPlayerNextLevelPercent()) << "the tray and the percent agree";
    EXPECT_TRUE(tray.isTrayOpen);

    // Brings the time since the post to about 2.2 s, short of the 0.5 + 0.575 + 1.2 = 2.275 s at
    // which the tray starts to close.
    w.Seconds(1.05);
    EXPECT_TRUE(tray.isTrayOpen) << "open until 1.2 s have passed";
    EXPECT_FALSE(levelUp.IsCompleted());
    // At about 2.9 s the half-second slide that began near 2.275 s is over.
    w.Seconds(0.7);
    EXPECT_FALSE(tray.isTrayOpen);
    EXPECT_TRUE(levelUp.IsCompleted());
}

// The statistics keep their limit of 150, so the 200 in the final text can come only from the
// payload's 350 less the band start of 150. The slide in comes before the announcement here,
// unlike with a tray already open.
TEST(XPTray, ALevelUpWhileClosedSlidesTheTrayInFirst) {
    TrayWorld w;
    auto& tray = w.Build();
    w.statistics->limitStarts["experience"] = 150;
    auto levelUp = w.Post("LevelUp", TrayWorld::LevelUp(2, 160, 350, 160));
    w.world.loop.RunFrames(1);
    EXPECT_GT(w.TrayY(), -98);
    EXPECT_TRUE(w.announcements->plays.empty()) << "the announcement waits for the slide";
    w.Seconds(0.5);
    EXPECT_TRUE(tray.isTrayOpen);
    ASSERT_EQ(w.announcements->plays.size(), 1u);
    // Emptying the bar, counting 10 of 200, the time shown and the slide out, each rounded up a
    // little.
    w.Seconds(0.5 + 0.6 + 1.2 + 0.6);
    EXPECT_EQ(w.XPText(), "10 / 200");
    EXPECT_FALSE(tray.isTrayOpen);
    EXPECT_TRUE(levelUp.IsCompleted());
}

// Goes through both payloads and leaves out one key at a time, eight posts in all. A poster that
// kept waiting for a tray that does nothing would be stuck, so the task must be complete as soon
// as Post returns.
TEST(XPTray, APayloadMissingAKeyDoesNothingAndReleasesThePosterAtOnce) {
    TrayWorld w;
    auto& tray = w.Build();
    const std::vector<std::pair<std::string, ContextPtr>> whole{{"ExperienceEarned", TrayWorld::Earned(30, 75, 150)},
                                                                {"LevelUp", TrayWorld::LevelUp(2, 160, 350, 160)}};
    for (const auto& [name, data] : whole)
        for (const auto& [key, value] : *data) {
            // Removes the key from a copy, because the original is being iterated and is needed
            // whole for the next key.
            auto partial = std::make_shared<Context>(*data);
            partial->Remove(key);
            auto post = w.Post(name, partial);
            EXPECT_TRUE(post.IsCompleted()) << name << " without " << key;
            // Enough frames for a slide started by mistake to move the tray away from 98.
            w.Seconds(0.2);
            EXPECT_FLOAT_EQ(w.TrayY(), 98) << name << " without " << key;
        }
    auto none = w.Post("LevelUp", nullptr);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_FALSE(tray.isTrayOpen);
    EXPECT_TRUE(w.announcements->plays.empty());
    EXPECT_EQ(w.XPText(), "30 / 150");
}

// Runs the same level-up under both styles: the skip notification must cut the first short and
// leave the second alone.
TEST(XPTray, TapToSkipEndsTheLevelUpCountWhereItIsAndHidesTheTray) {
    for (const AnnouncementStyle style : {AnnouncementStyle::TapToSkip, AnnouncementStyle::DelayNoSkip}) {
        TrayWorld w;
        auto& tray = w.Build();
        // Must be replaced before the post, as the tray asks it for the style of the level-up
        // announcement.
        tray.levelUpStyleSource = [style] { return style; };
        w.statistics->limitStarts["experience"] = 150;
        auto levelUp = w.Post("LevelUp", TrayWorld::LevelUp(4, 150, 350, 350));  // a whole bar: 1 s
        // 1.4 s in all, which leaves the one-second count at about 0.4 s, so that stopping it
        // early can be seen in the text.
        w.Seconds(0.5 + 0.5 + 0.4);  // in, the bar emptied, part of the count
        ASSERT_EQ(w.announcements->plays.size(), 1u);
        EXPECT_EQ(w.announcements->plays[0].style, style);
        // Both announcement names are posted, and under DelayNoSkip neither may end the wait.
        NotificationManager::Post(nullptr, "AnnouncementSkipped",
                                  MakeContext({{"announcementName", std::string("Announcement.XPLevelUp")}}));
        NotificationManager::Post(nullptr, "AnnouncementSkipped",
                                  MakeContext({{"announcementName", std::string("Announcement.XPCollect")}}));
        w.world.loop.RunFrames(2);
        if (style == AnnouncementStyle::TapToSkip) {
            EXPECT_NE(w.XPText(), "200 / 200") << "the count stops where it is";
            // The statistics still say level 1, so the label shows the level from the payload.
            EXPECT_EQ(w.LevelText(), "Level 4");
            EXPECT_TRUE(levelUp.IsCompleted()) << "the 1.2 s wait ends at once";
            // The poster was released before the slide out, so the tray needs these frames to
            // close after the task is complete.
            w.Seconds(0.55);
            EXPECT_FALSE(tray.isTrayOpen);
            EXPECT_FLOAT_EQ(w.TrayY(), 98);
        } else {
            EXPECT_FALSE(levelUp.IsCompleted());
            // 2.5 s since the post: the count ended near 2.0 s, and the 1.2 s shown last until
            // about 3.2 s, so the tray is still open.
            w.Seconds(1.0);
            EXPECT_EQ(w.XPText(), "200 / 200");
            EXPECT_TRUE(tray.isTrayOpen);
        }
    }
}

// No notification about experience is posted here; the label must follow the language change alone
// and keep the level it showed.
TEST(XPTray, ChangingTheLanguageRewritesTheLevelLabel) {
    TrayWorld w;
    w.statistics->values["level"] = 3;
    w.Build();
    EXPECT_EQ(w.LevelText(), "Level 3");
    auto& settings = LocalizationSettings::Current();
    const Locale* french = settings.FindLocale("fr");
    ASSERT_NE(french, nullptr);
    settings.SelectLocale(*french);
    w.world.loop.RunFrames(1);
    EXPECT_EQ(w.LevelText(), "Niveau 3");
}

// A zero limit must not be divided by: the fill is 0 and the shine returns to its start, both on
// the first showing and after a normal value.
TEST(XPTray, ALimitOfZeroShowsAnEmptyBarWithTheShineAtItsStart) {
    TrayWorld w;
    w.statistics->limits["experience"] = 0;
    auto& tray = w.Build();
    // The shine's left end: its first position plus the offset, less half its own width.
    const float start = tray.initialShinePosition + tray.shinerOffset -
                        tray.shinerImageTransform->GetRect().width / 2;
    EXPECT_FLOAT_EQ(w.Fill(), 0);
    EXPECT_FLOAT_EQ(tray.shinerImageTransform->LocalPosition().x, start);
    tray.SetXP(120, 200);
    EXPECT_GT(tray.shinerImageTransform->LocalPosition().x, start);
    tray.SetXP(50, 0);
    EXPECT_FLOAT_EQ(w.Fill(), 0);
    EXPECT_FLOAT_EQ(tray.shinerImageTransform->LocalPosition().x, start);
    // 500 / 200 would be 2.5, past the full bar an image can show.
    EXPECT_EQ(XPTrayController::CalculateFillAmount(500, 200), 1) << "held to a full bar";
}

// The table's top edge with the tray open over the team panels, in English and in French, as the
// player sees it at round over: the tray's panel and its gold bar are on screen inside the window.
TEST(XPTray, TheOpenTrayOverTheTableScreenshot) {
    for (const std::string language : {"en", "fr"}) {
        TrayWorld w;
        auto& settings = LocalizationSettings::Current();
        if (const Locale* chosen = settings.FindLocale(language)) settings.SelectLocale(*chosen);
        auto& felt = Runtime::GameObject::Create("Felt", w.world.canvas);
        felt.GetTransform().StretchToParent();
        // First among its siblings, the felt is drawn behind the avatars, panels and tray.
        felt.GetTransform().SetAsFirstSibling();
        felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));
        for (std::int32_t seat = 0; seat < 4; ++seat) w.world.MakeAvatar(seat);
        w.world.MakeTeam(true);
        w.world.MakeTeam(false);
        w.statistics->values = {{"level", 12}, {"experience", 1480}};
        w.statistics->limitStarts["experience"] = 1000;
        w.statistics->limits["experience"] = 2250;
        auto& tray = w.Build();
        auto earned = w.Post("ExperienceEarned", TrayWorld::Earned(1480, 75, 2250));
        // The slide takes 0.5 s and the count of 75 / 1250, or 0.06 of a bar, about 0.53 s, so the
        // text is final and the tray still open.
        w.Seconds(1.5);
        ASSERT_TRUE(tray.isTrayOpen);
        // 1480 + 75 in the band from 1000, of its 1250, digits grouped the language's way.
        EXPECT_EQ(w.XPText().substr(0, 7), "555 / 1");
        // The two ends are compared apart because the separator between 1 and 250 depends on the
        // language; the English one is checked in full below.
        EXPECT_EQ(w.XPText().substr(w.XPText().size() - 3), "250");
        if (language == "en") {
            EXPECT_EQ(w.XPText(), "555 / 1,250");
        }
        EXPECT_EQ(w.LevelText(), language == "fr" ? "Niveau 12" : "Level 12");

        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        // The file is written only when a directory is given, while the checks below use an image
        // rendered in memory and run either way.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(list, std::string(out) + "/xp-tray-open-" + language + ".png");
        const auto image = Runtime::Screenshot::Render(list);
        ASSERT_TRUE(image);
        const auto corners = tray.trayTransform->WorldCorners();
        EXPECT_GE(corners[0].x, 0);
        EXPECT_LE(corners[2].x, 1080);
        // Half a pixel is allowed for rounding at the edge.
        EXPECT_LE(corners[2].y, 1920 + 0.5f);
        // The filled part of the bar shows gold at its left end, above the felt and the panels.
        const auto bar = tray.yellowBarTransform->WorldCorners();
        // Samples 20 pixels in from the bar's left end at half its height. The fill is 555 / 1250,
        // about 0.44, so this point lies in the filled part.
        const Runtime::Color gold = Runtime::Screenshot::PixelAt(
            *image, static_cast<int>(bar[0].x + 20), static_cast<int>((bar[0].y + bar[2].y) / 2));
        // Red tells gold from the felt, whose red is 27 / 255, about 0.11; its blue, about 0.23,
        // would pass the last check.
        EXPECT_GT(gold.r, 0.9f);
        EXPECT_GT(gold.g, 0.5f);
        EXPECT_LT(gold.b, 0.3f);
        w.Seconds(3);
        EXPECT_TRUE(earned.IsCompleted());
    }
}

}  // namespace
}  // namespace XPTrayTests
