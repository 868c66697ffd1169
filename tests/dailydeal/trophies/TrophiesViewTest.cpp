#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dailydeal/TrophyPictures.h"
#include "dailydeal/trophies/TrophiesTemplates.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/dailydeal/trophies/TrophyTestSupport.h"

namespace TrophyTests {
namespace {

using DailyDealScreens::DailyDealScreenWorld;
using DailyDealScreens::Day;
using Tarnwick::TrophyPictures;
using Tarnwick::Spades::TrophiesView;
using Tarnwick::Spades::TrophyType;

// The bar as the daily-deal window holds it, on the world's canvas.
TrophiesView& MakeBar(DailyDealScreenWorld& world) {
    auto& holder = Runtime::GameObject::Create("TrophyBar", world.root);
    holder.GetTransform().SetAnchoredPosition({0, 300});
    holder.GetTransform().SetSizeDelta({980, 300});
    return Tarnwick::Spades::TrophiesTemplates::BuildTrophiesView(holder);
}

void Settle(DailyDealScreenWorld& world, const Runtime::Task<>& task) {
    ASSERT_TRUE(world.RunUntilReal([&task] { return task.IsCompleted(); }));
    world.loop.RunFrames(1);
}

std::string TextOf(const Runtime::Ref<Runtime::Text>& text) { return text ? text->GetText() : "<none>"; }

float Fill(const TrophiesView& bar) { return bar.trophyProgressImage->FillAmount(); }

// Where a trophy stands along the bar, 0 at its left end and 1 at its right.
float PlaceOf(const TrophiesView& bar, int index) {
    const float width = bar.trophyProgressImageTransform.Get()->GetRect().width;
    return (bar.trophyContainers[static_cast<std::size_t>(index)]->GetTransform().AnchoredPosition().x + width / 2) /
           width;
}

bool Reached(const TrophiesView& bar, int index) {
    return bar.trophyImages[static_cast<std::size_t>(index)]->GetColor() == bar.reachedTint;
}

// Each month shows its own count over its own length: the text, the end number, the fill, the trophies
// over their levels, and those the count reached in full colour.
TEST(TrophiesView, AMonthShowsItsCountOutOfItsDaysWithTheTrophiesAtTheirLevels) {
    struct Case {
        Runtime::DateTime month;
        int days;
        int stamps;
        bool bronze, silver, gold;
    };
    DailyDealScreenWorld world;
    world.Start();
    TrophiesView& bar = MakeBar(world);
    for (const Case& c :
         {Case{Day(2026, 2, 1), 28, 12, true, false, false}, Case{Day(2024, 2, 1), 29, 0, false, false, false},
          Case{Day(2025, 4, 1), 30, 20, true, true, false}, Case{Day(2026, 3, 1), 31, 31, true, true, true}}) {
        SCOPED_TRACE(c.days);
        SetCount(world, c.month, c.stamps);
        bar.ResetTrophyBar();
        Settle(world, bar.SetupTrophyMonth(c.month.AddDays(9), false));
        EXPECT_EQ(TextOf(bar.stampAmountText), std::to_string(c.stamps) + " / " + std::to_string(c.days));
        EXPECT_EQ(TextOf(bar.endOfMonthText), std::to_string(c.days));
        EXPECT_FLOAT_EQ(Fill(bar), static_cast<float>(c.stamps) / static_cast<float>(c.days));
        EXPECT_NEAR(PlaceOf(bar, 0), 10.0f / static_cast<float>(c.days), 1e-4);
        EXPECT_NEAR(PlaceOf(bar, 1), 20.0f / static_cast<float>(c.days), 1e-4);
        EXPECT_NEAR(PlaceOf(bar, 2), 1.0f, 1e-4);
        EXPECT_EQ(Reached(bar, 0), c.bronze);
        EXPECT_EQ(Reached(bar, 1), c.silver);
        EXPECT_EQ(Reached(bar, 2), c.gold);
        // Each trophy wears its month's picture of its own metal.
        EXPECT_EQ(bar.trophyImages[2]->GetSprite(),
                  TrophyPictures::Collection().threeTrophyMonthImage3.ForMonth(c.month.Month()));
    }
    EXPECT_TRUE(bar.trophyContainers[0]->ActiveSelf());
}

// With one trophy a month only the gold one stands, at the month's end.
TEST(TrophiesView, OneTrophyShowsOnlyGold) {
    DailyDealScreenWorld world;
    world.Start({DailyDealScreens::Number("dailyCalendar.trophyCount", 1)});
    TrophiesView& bar = MakeBar(world);
    Settle(world, bar.SetupTrophyMonth(Day(2026, 3, 14), false));
    EXPECT_FALSE(bar.trophyContainers[0]->ActiveSelf());
    EXPECT_FALSE(bar.trophyContainers[1]->ActiveSelf());
    EXPECT_TRUE(bar.trophyContainers[2]->ActiveSelf());
    EXPECT_EQ(bar.trophyImages[2]->GetSprite(), TrophyPictures::Collection().oneTrophyMonthImage.marchTrophy);
}

// A month set up with a stamp still to land shows one stamp less (never fewer than none) until the stamp
// is added; the fill then grows to the new count with the shine ending at its edge, hidden again.
TEST(TrophiesView, AStampAboutToLandCountsOnlyOnceItLands) {
    DailyDealScreenWorld world;
    world.Start();
    TrophiesView& bar = MakeBar(world);
    Settle(world, bar.SetupTrophyMonth(Day(2026, 4, 2), true));
    EXPECT_EQ(TextOf(bar.stampAmountText), "0 / 30");

    SetCount(world, Day(2026, 3, 1), 1);
    Settle(world, bar.SetupTrophyMonth(Day(2026, 3, 14), true));
    EXPECT_EQ(TextOf(bar.stampAmountText), "0 / 31");
    EXPECT_FLOAT_EQ(Fill(bar), 0);
    auto landed = bar.AddStampToTrophyProgress(1);
    world.Seconds(0.3);
    EXPECT_FALSE(landed.IsCompleted()) << "the fill takes its time";
    EXPECT_GT(bar.shinerCanvasGroup->Alpha(), 0.0f);
    Settle(world, landed);
    EXPECT_EQ(TextOf(bar.stampAmountText), "1 / 31");
    EXPECT_FLOAT_EQ(Fill(bar), 1.0f / 31);
    EXPECT_FLOAT_EQ(bar.shinerCanvasGroup->Alpha(), 0);
    const float width = bar.trophyProgressImageTransform.Get()->GetRect().width;
    EXPECT_NEAR(bar.shinerImageTransform.Get()->LocalPosition().x, width / 31 - width / 2, 1e-3);
}

// Counts read for months paged away from arrive to nothing, in whatever order they come; a stamp added
// while the shown month's count is still on its way is added to it.
TEST(TrophiesView, OnlyTheShownMonthsCountIsApplied) {
    DailyDealScreenWorld world;
    auto counts = std::make_shared<HeldCounts>();
    world.services->AddService<Tarnwick::IDailyDealService>(counts);
    TrophiesView& bar = MakeBar(world);
    auto march = bar.SetupTrophyMonth(Day(2026, 3, 14), false);
    auto april = bar.SetupTrophyMonth(Day(2026, 4, 1), false);
    ASSERT_EQ(counts->reads.size(), 2u);
    counts->reads[1].answer.TrySetResult(5);
    world.loop.RunFrames(2);
    EXPECT_EQ(TextOf(bar.stampAmountText), "5 / 30");
    counts->reads[0].answer.TrySetResult(17);
    world.loop.RunFrames(2);
    EXPECT_EQ(TextOf(bar.stampAmountText), "5 / 30");
    EXPECT_FLOAT_EQ(Fill(bar), 5.0f / 30);

    // Paging empties the bar; the count of the month left behind does not fill it again.
    auto may = bar.SetupTrophyMonth(Day(2026, 5, 1), true);
    bar.ResetTrophyBar();
    counts->reads[2].answer.TrySetResult(12);
    world.loop.RunFrames(2);
    EXPECT_FLOAT_EQ(Fill(bar), 0);

    auto again = bar.SetupTrophyMonth(Day(2026, 5, 1), true);
    auto landed = bar.AddStampToTrophyProgress(1);
    world.Seconds(1);
    EXPECT_FALSE(landed.IsCompleted());
    counts->reads[3].answer.TrySetResult(8);
    Settle(world, landed);
    EXPECT_EQ(TextOf(bar.stampAmountText), "8 / 31");
}

// The stamp that reaches a level earns its trophy at the service, once, whether or not a calendar is
// open; the bar announces it when the stamp lands, waits for the announcement, and marks it announced.
TEST(TrophiesView, TheLandedStampsTrophyIsAnnouncedOnceAndAwaited) {
    DailyDealScreenWorld world;
    ScopedAnnouncements announcements;
    world.Start();
    SetCount(world, Day(2026, 3, 1), 9);
    world.Win(Day(2026, 3, 14));
    EXPECT_EQ(world.statistics->Get("trophiesEarned"), 1);
    EXPECT_EQ(world.Posted("TrophyEarned"), 1);

    TrophiesView& bar = MakeBar(world);
    Settle(world, bar.SetupTrophyMonth(Day(2026, 3, 14), true));
    EXPECT_EQ(TextOf(bar.stampAmountText), "9 / 31");
    EXPECT_FALSE(Reached(bar, 0));
    // At the opening the trophies of the stamp still to land wait for it.
    Settle(world, bar.PlayPendingTrophies());
    EXPECT_TRUE(announcements.recorder->played.empty());

    announcements.recorder->hold = true;
    auto landed = bar.AddStampToTrophyProgress(1);
    world.Seconds(3);
    ASSERT_EQ(announcements.recorder->played.size(), 1u);
    EXPECT_FALSE(landed.IsCompleted()) << "the announcement holds the calendar up";
    EXPECT_EQ(world.service->GetUnannouncedTrophies().size(), 1u);
    announcements.recorder->release.TrySetResult();
    Settle(world, landed);

    const auto& played = announcements.recorder->played[0];
    EXPECT_EQ(played.name, "Announcement.TrophyEarned");
    EXPECT_EQ(played.style, Tarnwick::Spades::AnnouncementStyle::DelayNoSkip);
    TrophyType type = TrophyType::None;
    ASSERT_TRUE(played.context->TryGetAs("trophyType", type));
    EXPECT_EQ(type, TrophyType::Bronze);
    std::shared_ptr<const Runtime::Sprite> month;
    ASSERT_TRUE(played.context->TryGetAs("trophyMonth", month));
    EXPECT_EQ(month, TrophyPictures::Get(TrophyPictures::GoldId).marchTrophy);
    EXPECT_TRUE(Reached(bar, 0));
    EXPECT_TRUE(world.service->GetUnannouncedTrophies().empty());

    // Nothing is announced twice, and the trophy was paid once.
    Settle(world, bar.PlayPendingTrophies());
    EXPECT_EQ(announcements.recorder->played.size(), 1u);
    EXPECT_EQ(world.statistics->Get("trophiesEarned"), 1);
}

// Trophies granted while no calendar was open are announced at the next opening, every month's, oldest
// first, each with its own month's picture.
TEST(TrophiesView, TrophiesGrantedWithTheCalendarClosedAreAnnouncedAtTheNextOpening) {
    DailyDealScreenWorld world;
    ScopedAnnouncements announcements;
    world.Start();
    SetCount(world, Day(2026, 2, 1), 27);
    world.Win(Day(2026, 2, 20));
    SetCount(world, Day(2026, 3, 1), 9);
    world.Win(Day(2026, 3, 10));
    EXPECT_EQ(world.statistics->Get("trophiesEarned"), 4);

    TrophiesView& bar = MakeBar(world);
    Settle(world, bar.SetupTrophyMonth(Day(2026, 3, 14), false));
    Settle(world, bar.PlayPendingTrophies());
    struct Expected {
        TrophyType type;
        int month;
    };
    const std::vector<Expected> expected{
        {TrophyType::Bronze, 2}, {TrophyType::Silver, 2}, {TrophyType::Gold, 2}, {TrophyType::Bronze, 3}};
    ASSERT_EQ(announcements.recorder->played.size(), expected.size());
    const auto& gold = TrophyPictures::Get(TrophyPictures::GoldId);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& context = *announcements.recorder->played[i].context;
        TrophyType type = TrophyType::None;
        std::shared_ptr<const Runtime::Sprite> picture;
        context.TryGetAs("trophyType", type);
        context.TryGetAs("trophyMonth", picture);
        EXPECT_EQ(type, expected[i].type) << i;
        EXPECT_EQ(picture, gold.ForMonth(expected[i].month)) << i;
    }
    EXPECT_TRUE(world.service->GetUnannouncedTrophies().empty());
}

// The bar in English and French, for a look.
TEST(TrophiesView, Screenshots) {
    for (const char* language : {"en", "fr"}) {
        DailyDealScreenWorld world({}, language);
        world.Start();
        SetCount(world, Day(2026, 3, 1), 12);
        TrophiesView& bar = MakeBar(world);
        Settle(world, bar.SetupTrophyMonth(Day(2026, 3, 14), false));
        EXPECT_EQ(TextOf(bar.trophiesTitleText),
                  std::string(language) == "en" ? "Monthly trophies" : "Trophées du mois");
        world.loop.RunFrames(1);
        DailyDealScreenWorld::Picture(std::string("trophy_bar_") + language + ".png");
    }
}

}  // namespace
}  // namespace TrophyTests
