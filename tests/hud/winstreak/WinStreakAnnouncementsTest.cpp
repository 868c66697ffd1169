/*
 * Plays two announcements that carry the win-streak flame and checks them at chosen moments of
 * simulated time. The world adds the flame's templates, its catalogue and a fake league to the
 * announcement set-up. Each test sets the league's multiplier before Play, takes hold of the flame
 * once the announcement has made it, and then steps through growth, shrinking and completion. The
 * waits add up, so changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/announcements/LeaguePointsAnnouncement.h"
#include "hud/announcements/WinStreakReviveAnimation.h"
#include "runtime/ui/Text.h"
#include "tests/hud/announcements/AnnouncementTestSupport.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"

namespace {

// The announcements with the league's flame in the catalogue, as the game has it.
class FlameAnnouncementWorld : public AnnouncementTests::AnnouncementWorld {
public:
    // Templates, catalogue and league are all in place before a test can call Play, which is when
    // the flame gets looked up.
    FlameAnnouncementWorld() {
        Tarnwick::Spades::WinStreakTemplates::Register(system->Templates());
        catalogue->LoadFile(WinStreakTests::UiPartCatalogue(), "UiParts.json", *system);
        services->AddService<Tarnwick::IOfflineLeague>(league);
    }
    // Initialised before the constructor body runs, so the service receives a live object. Tests
    // keep access to that same object and can set its multipliers afterwards.
    std::shared_ptr<WinStreakTests::FakeLeague> league = std::make_shared<WinStreakTests::FakeLeague>();
};

// Reads the y scale alone and dereferences the handle, so the object must still exist.
float ScaleOf(const Runtime::Ref<Runtime::GameObject>& object) { return object->GetTransform().LocalScale().y; }

// The multiplied points: the flame shows the multiplier the points were counted with, grows, and
// shrinks away into the multiplied points, which end the announcement.
TEST(WinStreakAnnouncements, TheLeaguePointsFlameMultipliesThePoints) {
    FlameAnnouncementWorld world;
    // The points flame follows usedMultiplier, whereas the revive test below sets multiplier.
    world.league->usedMultiplier = 4;
    auto play = world.Play("Announcement.LeaguePointsAnnouncement", Tarnwick::Spades::AnnouncementStyle::DelayNoSkip);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.LeaguePointsAnnouncement");
    ASSERT_NE(root, nullptr);
    auto* points = root->GetComponent<Tarnwick::Spades::LeaguePointsAnnouncement>();
    world.Seconds(0.3);
    ASSERT_TRUE(points->winStreakWidgetController);
    // A handle of the test's own, so the later checks do not depend on the announcement's field.
    Runtime::Ref<Runtime::GameObject> flame = points->winStreakWidgetController;
    EXPECT_EQ(flame->GetTransform().Parent(), points->multiplierContainer.Get());
    auto* badge = flame->GetComponent<Tarnwick::Spades::WinStreakWidgetController>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->widgetText->GetText(), "x4");
    // 0.3 + 0.65 = 0.95 s into the announcement, where the flame is at its largest.
    world.Seconds(0.65);
    EXPECT_NEAR(ScaleOf(flame), 2.8f, 1e-3f);
    // Now at 1.75 s. The flame has shrunk to nothing but still exists, as ScaleOf needs it.
    world.Seconds(0.8);
    EXPECT_NEAR(ScaleOf(flame), 0, 1e-3f);
    EXPECT_EQ(points->multiplierTextBox->GetText(), "+40");
    world.Seconds(2.5);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

// The revived streak: its flame shows the league's current multiplier, loses its burst, shrinks and goes.
TEST(WinStreakAnnouncements, TheRevivedFlameShowsTheCurrentMultiplierAndShrinksAway) {
    FlameAnnouncementWorld world;
    world.league->multiplier = 5;
    auto play = world.Play("Announcement.WinStreakReviveAnimation", Tarnwick::Spades::AnnouncementStyle::DelayNoSkip);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.WinStreakReviveAnimation");
    ASSERT_NE(root, nullptr);
    auto* revive = root->GetComponent<Tarnwick::Spades::WinStreakReviveAnimation>();
    world.Seconds(0.1);
    ASSERT_TRUE(revive->winStreakWidgetController);
    Runtime::Ref<Runtime::GameObject> flame = revive->winStreakWidgetController;
    auto* badge = flame->GetComponent<Tarnwick::Spades::WinStreakWidgetController>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->widgetText->GetText(), "x5");
    EXPECT_EQ(revive->winStreakFlameWidgetRectTransform.Get(), &flame->GetTransform());
    world.Seconds(1.0);
    EXPECT_TRUE(badge->BurstContainer()->GetGameObject().ActiveSelf()) << "the revived flame bursts";
    // 0.1 + 1.0 + 1.3 = 2.4 s: the burst has shrunk away before the flame itself is checked.
    world.Seconds(1.3);
    EXPECT_NEAR(badge->BurstContainer()->LocalScale().x, 0, 1e-3f);
    world.Seconds(0.6);
    // At 3.0 s the flame may already be destroyed, which is as good as a zero scale, so the scale
    // is read only while the handle is live.
    if (flame) {
        EXPECT_NEAR(ScaleOf(flame), 0, 1e-3f);
    }
    world.Seconds(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

}  // namespace
