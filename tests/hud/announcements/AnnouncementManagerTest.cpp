#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/announcements/AnnouncementPlayer.h"
#include "tests/hud/announcements/AnnouncementTestSupport.h"

namespace AnnouncementTests {
namespace {

using Tarnwick::Spades::IAnnouncementManager;
using Tarnwick::Spades::SetAnnouncementTeam;
using TestSupport::RecordingDebug;

std::string FailureOf(const Runtime::Task<>& task) {
    try {
        if (auto error = task.Exception()) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(AnnouncementManager, AnUnknownIdIsLoggedAndOverAtOnceWithNothingMade) {
    AnnouncementWorld world;
    const std::size_t children = world.manager->GetGameObject().ChildCount();
    auto play = world.Play("Announcement.Nope", AnnouncementStyle::TapToSkip);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(world.debug->Has(RecordingDebug::Level::Error, "Experience with name Announcement.Nope not found.",
                                 "AnnouncementManager"));
    EXPECT_EQ(world.manager->GetGameObject().ChildCount(), children);
    EXPECT_FALSE(world.manager->IsSkippableRegistered("Announcement.Nope"));
    EXPECT_EQ(Runtime::CrashReporter::GetCustomKey("LastAnnouncement"), "Announcement.Nope");
}

// One play of the skippable test announcement in each style, the gate opened at 0.2 s and a tap at
// 0.5 s: only TapToSkip is cut short, only NoDelay lets its caller go on before the end, and every
// object is gone once its play is over.
TEST(AnnouncementManager, EachStyleWithATapHalfWay) {
    struct Case {
        AnnouncementStyle style;
        bool doneAtStart;
        bool doneAfterTap;
        bool objectAfterTap;
    };
    const Case cases[] = {
        {AnnouncementStyle::DelayNoSkip, false, false, true},
        {AnnouncementStyle::TapToSkip, false, true, false},
        {AnnouncementStyle::NoDelay, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Runtime::EnumToString(c.style));
        AnnouncementWorld world;
        auto play = world.Play("Announcement.Skippable", c.style);
        EXPECT_EQ(play.IsCompleted(), c.doneAtStart);
        Runtime::GameObject* object = world.manager->AnnouncementObject("Announcement.Skippable");
        ASSERT_NE(object, nullptr);
        const Runtime::Ref<Runtime::GameObject> handle = object;
        world.Seconds(0.4);
        ASSERT_TRUE(world.manager->isSkippable);
        EXPECT_EQ(world.manager->ActiveAnnouncementCount(), 1u);
        world.Tap();
        EXPECT_EQ(play.IsCompleted(), c.doneAfterTap);
        EXPECT_EQ(static_cast<bool>(handle), c.objectAfterTap);
        if (c.style == AnnouncementStyle::TapToSkip) {
            EXPECT_EQ(world.skipped, std::vector<std::string>{"Announcement.Skippable"});
            EXPECT_EQ(world.debug->Find(RecordingDebug::Level::Warning, "has been skipped!").size(), 1u);
        } else {
            EXPECT_TRUE(world.skipped.empty());
        }
        world.Seconds(TestSeconds);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        EXPECT_FALSE(handle);
        EXPECT_EQ(world.manager->ActiveAnnouncementCount(), 0u);
        EXPECT_FALSE(world.manager->IsSkippableRegistered("Announcement.Skippable"));
        // The destroyed announcement closed the gate behind it.
        EXPECT_FALSE(world.manager->isSkippable);
        EXPECT_EQ(world.manager->AnnouncementObject("Announcement.Skippable"), nullptr);
    }
}

TEST(AnnouncementManager, TapsDoNothingWhileTheGateIsClosedOrNothingPlays) {
    AnnouncementWorld world;
    // A TapToSkip play that never opens the gate runs to its end.
    auto plain = world.Play("Announcement.Plain", AnnouncementStyle::TapToSkip);
    world.Seconds(0.3);
    world.Tap();
    EXPECT_FALSE(plain.IsCompleted());
    world.Seconds(TestSeconds);
    EXPECT_TRUE(plain.IsCompletedSuccessfully());
    // The gate open with no sequence running.
    NotificationManager::Post("AnnouncementSkippable");
    world.Tap();
    EXPECT_TRUE(world.skipped.empty());
}

// A tap after a skippable play ended by itself completes nothing and destroys nothing: its entries left
// with it, so the later DelayNoSkip play keeps its object and no skip is reported.
TEST(AnnouncementManager, AFinishedPlayLeavesNothingForALaterTap) {
    AnnouncementWorld world;
    auto first = world.Play("Announcement.Skippable", AnnouncementStyle::TapToSkip);
    world.Seconds(TestSeconds + 0.1);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(world.manager->IsSkippableRegistered("Announcement.Skippable"));
    auto second = world.Play("Announcement.Skippable", AnnouncementStyle::DelayNoSkip);
    const Runtime::Ref<Runtime::GameObject> object = world.manager->AnnouncementObject("Announcement.Skippable");
    world.Seconds(0.4);
    world.Tap();
    EXPECT_TRUE(object);
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_TRUE(world.skipped.empty());
}

// The caller of a skipped play starts the same announcement again as it resumes, inside the walk: the
// walk cuts short only what was registered at the tap, and the new play lives on until the next tap.
class Replayer {
public:
    explicit Replayer(AnnouncementWorld& world) : _world(world) {}
    Runtime::Task<> Run() {
        auto first = _world.manager->PlayAnnouncement("Announcement.Skippable", 0, -1, AnnouncementStyle::TapToSkip,
                                                      nullptr);
        co_await first;
        resumedOnce = true;
        auto second = _world.manager->PlayAnnouncement("Announcement.Skippable", 0, -1, AnnouncementStyle::TapToSkip,
                                                       nullptr);
        co_await second;
        resumedTwice = true;
    }
    bool resumedOnce = false;
    bool resumedTwice = false;

private:
    AnnouncementWorld& _world;
};

TEST(AnnouncementManager, TheSkipWalkLeavesAPlayItsCallerStartsAlone) {
    AnnouncementWorld world;
    // Loaded once, so that the replay is made inside the walk.
    auto warmUp = world.Play("Announcement.Skippable", AnnouncementStyle::NoDelay);
    world.Seconds(TestSeconds + 0.1);
    Replayer replayer(world);
    auto running = replayer.Run();
    world.Seconds(0.4);
    world.Tap();
    ASSERT_TRUE(replayer.resumedOnce);
    EXPECT_FALSE(replayer.resumedTwice);
    ASSERT_NE(world.manager->AnnouncementObject("Announcement.Skippable"), nullptr);
    EXPECT_EQ(world.skipped, std::vector<std::string>{"Announcement.Skippable"});
    EXPECT_TRUE(world.manager->IsSkippableRegistered("Announcement.Skippable"));
    // The first object's destruction closed the gate; the second opens it again at its own 0.2 s.
    world.Seconds(0.4);
    world.Tap();
    EXPECT_TRUE(replayer.resumedTwice);
    EXPECT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(world.skipped.size(), 2u);
}

TEST(AnnouncementManager, TwoSkippablePlaysEndOnOneTap) {
    AnnouncementWorld world;
    auto skippable = world.Play("Announcement.Skippable", AnnouncementStyle::TapToSkip);
    auto plain = world.Play("Announcement.Plain", AnnouncementStyle::TapToSkip);
    auto kept = world.Play("Announcement.Timeline", AnnouncementStyle::TapToSkip);
    world.Seconds(0.4);
    world.Tap();
    EXPECT_TRUE(skippable.IsCompleted());
    EXPECT_TRUE(plain.IsCompleted());
    EXPECT_FALSE(kept.IsCompleted());
    EXPECT_EQ(world.skipped.size(), 2u);
}

// Whoever destroys an announcement object before its sequence ends, its caller goes on and nothing of
// the play is left for a tap to reach.
TEST(AnnouncementManager, AnObjectDestroyedMidWayEndsItsPlay) {
    for (AnnouncementStyle style : {AnnouncementStyle::DelayNoSkip, AnnouncementStyle::TapToSkip}) {
        SCOPED_TRACE(Runtime::EnumToString(style));
        AnnouncementWorld world;
        auto play = world.Play("Announcement.Skippable", style);
        world.Seconds(0.4);
        Runtime::Destroy(world.manager->AnnouncementObject("Announcement.Skippable"));
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        EXPECT_EQ(world.manager->ActiveAnnouncementCount(), 0u);
        EXPECT_FALSE(world.manager->IsSkippableRegistered("Announcement.Skippable"));
        NotificationManager::Post("AnnouncementSkippable");
        world.Tap();
        EXPECT_TRUE(world.skipped.empty());
        world.Seconds(TestSeconds);
        EXPECT_TRUE(world.debug->Find(RecordingDebug::Level::Log, "COMPLETED AND DESTROYED").empty());
    }
}

TEST(AnnouncementManager, ALaterPlayOfTheSameIdReplacesTheRecordedObjectOnly) {
    AnnouncementWorld world;
    auto first = world.Play("Announcement.Plain", AnnouncementStyle::DelayNoSkip);
    const Runtime::Ref<Runtime::GameObject> firstObject = world.manager->AnnouncementObject("Announcement.Plain");
    world.Seconds(0.5);
    auto second = world.Play("Announcement.Plain", AnnouncementStyle::DelayNoSkip);
    const Runtime::Ref<Runtime::GameObject> secondObject = world.manager->AnnouncementObject("Announcement.Plain");
    EXPECT_NE(firstObject.Get(), secondObject.Get());
    world.Seconds(0.6);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(firstObject);
    // The first play's end leaves the second's record alone.
    EXPECT_EQ(world.manager->AnnouncementObject("Announcement.Plain"), secondObject.Get());
    world.Seconds(0.5);
    EXPECT_TRUE(second.IsCompleted());
}

TEST(AnnouncementManager, TheSeatGoesToTheTemplatesTeamComponent) {
    AnnouncementWorld world;
    struct Case {
        std::int32_t seat;
        std::int32_t player;
        std::int32_t team;
    };
    for (const Case& c : {Case{3, 3, 1}, Case{2, 2, 0}, Case{1, 1, 1}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.seat);
        auto play = world.Play("Announcement.Plain", AnnouncementStyle::NoDelay, nullptr, c.seat);
        auto* team = world.manager->AnnouncementObject("Announcement.Plain")->GetComponent<SetAnnouncementTeam>();
        EXPECT_EQ(team->currentPlayer, c.player);
        EXPECT_EQ(team->currentTeam, c.team);
    }
    // A seat or a context the template cannot take fails the play and takes its object away; no seat
    // needs no team component.
    auto seated = world.Play("Announcement.Bare", AnnouncementStyle::DelayNoSkip, nullptr, 2);
    EXPECT_TRUE(seated.IsFaulted());
    EXPECT_NE(FailureOf(seated).find("SetAnnouncementTeam"), std::string::npos);
    auto withContext = world.Play("Announcement.Bare", AnnouncementStyle::DelayNoSkip, std::make_shared<Context>());
    EXPECT_TRUE(withContext.IsFaulted());
    EXPECT_NE(FailureOf(withContext).find("AnnouncementContextSetter"), std::string::npos);
    auto unseated = world.Play("Announcement.Bare", AnnouncementStyle::NoDelay, nullptr, -1);
    EXPECT_TRUE(unseated.IsCompletedSuccessfully());
    world.loop.RunFrames(1);
    std::size_t bare = 0;
    for (Runtime::GameObject* child : world.manager->GetGameObject().Children())
        bare += child->Name() == "Announcement.Bare" ? 1 : 0;
    EXPECT_EQ(bare, 1u);
}

TEST(AnnouncementManager, TheContextIsTheCallersOwnMap) {
    AnnouncementWorld world;
    auto context = std::make_shared<Context>();
    context->Set("score", 40);
    auto play = world.Play("Announcement.Plain", AnnouncementStyle::NoDelay, context);
    auto* setter = world.manager->AnnouncementObject("Announcement.Plain")
                       ->GetComponent<Tarnwick::Spades::AnnouncementContextSetter>();
    EXPECT_EQ(setter->context.get(), context.get());
}

TEST(AnnouncementManager, ATimelineHoldsItsCallerToTheEndWhateverTheStyle) {
    for (AnnouncementStyle style : {AnnouncementStyle::TapToSkip, AnnouncementStyle::NoDelay}) {
        SCOPED_TRACE(Runtime::EnumToString(style));
        AnnouncementWorld world;
        auto play = world.Play("Announcement.Timeline", style);
        EXPECT_FALSE(play.IsCompleted());
        EXPECT_FALSE(world.manager->IsSkippableRegistered("Announcement.Timeline"));
        EXPECT_EQ(world.manager->ActiveAnnouncementCount(), 0u);
        world.Seconds(TestSeconds / 2);
        EXPECT_FALSE(play.IsCompleted());
        world.Seconds(TestSeconds / 2 + 0.1);
        EXPECT_TRUE(play.IsCompletedSuccessfully());
        EXPECT_EQ(world.manager->AnnouncementObject("Announcement.Timeline"), nullptr);
        EXPECT_EQ(world.debug->Find(RecordingDebug::Level::Log, "OnAnimationStarted Event Called for:").size(), 1u);
    }
}

TEST(AnnouncementManager, LogsTheStartAndTheEndOfASequence) {
    AnnouncementWorld world;
    auto play = world.Play("Announcement.Plain", AnnouncementStyle::DelayNoSkip);
    world.Seconds(TestSeconds + 0.1);
    EXPECT_TRUE(world.debug->Has(RecordingDebug::Level::Log,
                                 "OnFeedbackStarted Event Called for:Announcement.Plain experience",
                                 "AnnouncementManager"));
    EXPECT_TRUE(world.debug->Has(RecordingDebug::Level::Log, "ANNOUNCEMENT: Announcement.Plain COMPLETED AND DESTROYED",
                                 "AnnouncementManager"));
}

// While a manager lives the table's instance plays through it; the newest wins, an older one's end
// leaves it, and once the last is gone both read as none and announcements are over at once.
TEST(AnnouncementManager, TheInstanceFollowsTheLiveManager) {
    AnnouncementWorld world;
    EXPECT_EQ(AnnouncementManager::Instance(), world.manager);
    auto& newer = world.MakeManager();
    EXPECT_EQ(AnnouncementManager::Instance(), &newer);
    Runtime::Destroy(world.manager->GetGameObject());
    world.manager = &newer;
    EXPECT_EQ(AnnouncementManager::Instance(), &newer);
    auto through = IAnnouncementManager::Instance()->PlayAnnouncement("Announcement.Plain", 0, -1,
                                                                      AnnouncementStyle::DelayNoSkip, nullptr);
    world.Seconds(0.06);
    EXPECT_FALSE(through.IsCompleted());
    EXPECT_NE(newer.AnnouncementObject("Announcement.Plain"), nullptr);

    const auto handle = IAnnouncementManager::Instance();
    Runtime::Destroy(newer.GetGameObject());
    EXPECT_EQ(AnnouncementManager::Instance(), nullptr);
    EXPECT_NE(IAnnouncementManager::Instance(), handle);
    auto after = IAnnouncementManager::Instance()->PlayAnnouncement("Announcement.Plain", 0, -1,
                                                                    AnnouncementStyle::DelayNoSkip, nullptr);
    EXPECT_TRUE(after.IsCompletedSuccessfully());
    // A handle kept from before reads as none too.
    EXPECT_TRUE(handle->PlayAnnouncement("Announcement.Plain", 0, -1, AnnouncementStyle::DelayNoSkip, nullptr)
                    .IsCompletedSuccessfully());
    world.loop.RunFrames(1);
}

TEST(AnnouncementManager, TheDailyDealsPlayerWaitsForTheAnnouncement) {
    AnnouncementWorld world;
    Tarnwick::Spades::AnnouncementPlayer player;
    auto play = player.PlayAnnouncement("Announcement.Skippable");
    world.Seconds(0.4);
    world.Tap();
    EXPECT_FALSE(play.IsCompleted());
    world.Seconds(TestSeconds);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

TEST(AnnouncementManager, BringsTheCanvasToTheFrontAndBack) {
    AnnouncementWorld world;
    world.manager->BringAnnouncementToFront();
    EXPECT_EQ(world.canvas->SortingLayerName(), "HandPointer");
    EXPECT_EQ(world.canvas->SortingOrder(), 1000);
    world.manager->ResetSortingOrder();
    EXPECT_EQ(world.canvas->SortingLayerName(), "VFX");
    EXPECT_EQ(world.canvas->SortingOrder(), 5);
}

}  // namespace
}  // namespace AnnouncementTests
