#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dailydeal/TrophyPictures.h"
#include "dailydeal/trophies/TrophiesTemplates.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "dailydeal/trophies/TrophyCabinetMonthWidget.h"
#include "dailydeal/trophies/TrophyCabinetView.h"
#include "meta/profile/ProfileTemplates.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "tests/dailydeal/trophies/TrophyTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace TrophyTests {
namespace {

using DailyDealScreens::DailyDealScreenWorld;
using DailyDealScreens::Day;
using Tarnwick::TrophyDisplayData;
using Tarnwick::TrophyPictures;
using Tarnwick::Spades::TrophyCabinetMonthWidget;
using Tarnwick::Spades::TrophyCabinetView;
using Tarnwick::Spades::TrophyType;

void RegisterParts(Runtime::TemplateRegistry& templates) { Tarnwick::Spades::TrophiesTemplates::Register(templates); }

// The cabinet as the profile shows it: its page inside the profile's light panel.
TrophyCabinetView& MakeCabinet(DailyDealScreenWorld& world) {
    auto& panel = Runtime::GameObject::Create("ProfilePanel", world.root);
    panel.GetTransform().SetSizeDelta({1040, 1760});
    Tarnwick::Spades::TemplateParts::Rounded(panel, Tarnwick::Spades::UiPalette::PanelRadius,
                                             Tarnwick::Spades::UiPalette::PanelLight);
    auto& page = Runtime::GameObject::Create("Tab_TrophiesPage", &panel);
    page.GetTransform().StretchToParent();
    page.GetTransform().SetOffsetMin({30, 30});
    page.GetTransform().SetOffsetMax({-30, -290});
    Tarnwick::Spades::TrophiesTemplates::BuildCabinetPage(page);
    return *page.GetComponent<TrophyCabinetView>();
}

void Filled(DailyDealScreenWorld& world, TrophyCabinetView& cabinet) {
    ASSERT_TRUE(world.RunUntilReal([&cabinet] { return cabinet.YearData().size() == 12; }));
    world.loop.RunFrames(2);
}

std::string TextOf(const Runtime::Ref<Runtime::Text>& text) { return text ? text->GetText() : "<none>"; }

TrophyCabinetMonthWidget& Widget(TrophyCabinetView& cabinet, int month) {
    TrophyCabinetMonthWidget* widget = cabinet.WidgetOf(month);
    if (!widget) throw std::logic_error("no widget for month " + std::to_string(month));
    return *widget;
}

void Click(TrophyCabinetMonthWidget& widget) {
    Runtime::PointerEventData data;
    widget.OnPointerClick(data);
}

const TrophyDisplayData& SetOf(TrophyType grade, bool three) {
    const auto& sets = TrophyPictures::Collection();
    if (!three) return sets.oneTrophyMonthImage;
    if (grade == TrophyType::Bronze) return sets.threeTrophyMonthImage1;
    if (grade == TrophyType::Silver) return sets.threeTrophyMonthImage2;
    return sets.threeTrophyMonthImage3;
}

// Each month wears the grade its stamps reached and says how many more the next grade needs, by the one
// rule the trophy bar follows: gold at the month's own length, so 28 stamps of a 31-day month are silver,
// 3 short of gold, in the cabinet and on the bar alike.
TEST(TrophyCabinet, GradesAndMoreUntilFollowTheBarsRule) {
    struct Case {
        int year, month, stamps;
        TrophyType grade;
        const char* moreUntil;
    };
    struct Setting {
        int trophies;
        std::vector<Case> cases;
    };
    const std::vector<Setting> settings{
        {3,
         {{2026, 1, 28, TrophyType::Silver, "3 more until gold"},
          {2026, 2, 28, TrophyType::Gold, "0 more until gold"},
          {2026, 3, 20, TrophyType::Silver, "11 more until gold"},
          {2025, 4, 20, TrophyType::Silver, "10 more until gold"},
          {2025, 6, 9, TrophyType::None, "1 more until bronze"},
          {2025, 9, 10, TrophyType::Bronze, "10 more until silver"},
          {2025, 11, 0, TrophyType::None, "10 more until bronze"},
          {2025, 12, 31, TrophyType::Gold, "0 more until gold"}}},
        {1,
         {{2026, 1, 28, TrophyType::None, "3 more until gold"},
          {2026, 2, 28, TrophyType::Gold, "0 more until gold"},
          {2025, 4, 20, TrophyType::None, "10 more until gold"}}},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.trophies);
        DailyDealScreenWorld world(RegisterParts);
        world.Start({DailyDealScreens::Number("dailyCalendar.trophyCount", setting.trophies)});
        for (const Case& c : setting.cases) SetCount(world, Day(c.year, c.month, 1), c.stamps);
        TrophyCabinetView& cabinet = MakeCabinet(world);
        auto& barObject = Runtime::GameObject::Create("Bar", world.root);
        auto& bar = Tarnwick::Spades::TrophiesTemplates::BuildTrophiesView(barObject);
        for (const Case& c : setting.cases) {
            SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
            if (cabinet.CurrentYear() != c.year) {
                cabinet.PreviousYear();
                Filled(world, cabinet);
            }
            ASSERT_EQ(cabinet.CurrentYear(), c.year);
            TrophyCabinetMonthWidget& widget = Widget(cabinet, c.month);
            const bool three = setting.trophies == 3;
            const TrophyType shown = c.grade == TrophyType::None ? TrophyType::Silver : c.grade;
            EXPECT_EQ(widget.trophyImage->GetSprite(), SetOf(shown, three).ForMonth(c.month));
            EXPECT_EQ(widget.trophyImage->GetColor() == cabinet.inactiveMaterial, c.grade == TrophyType::None);
            const int days = Runtime::DateTime::DaysInMonth(c.year, c.month);
            EXPECT_EQ(TextOf(widget.amountText), std::to_string(c.stamps) + " / " + std::to_string(days));

            Click(widget);
            EXPECT_EQ(TextOf(cabinet.moreUntilText), c.moreUntil);
            EXPECT_EQ(TextOf(cabinet.solvedText),
                      std::to_string(c.stamps) + " of " + std::to_string(days) + " days stamped");
            EXPECT_EQ(cabinet.viewInfoMonthImage->GetSprite(), widget.trophyImage->GetSprite());

            // The bar shows the same month with the trophies of that grade, and none above it, reached.
            auto setup = bar.SetupTrophyMonth(Day(c.year, c.month, 1), false);
            ASSERT_TRUE(world.RunUntilReal([&setup] { return setup.IsCompleted(); }));
            const int reached = static_cast<int>(c.grade);
            for (int i = three ? 0 : 2; i < 3; ++i)
                EXPECT_EQ(bar.trophyImages[static_cast<std::size_t>(i)]->GetColor() == bar.reachedTint,
                          three ? i < reached : reached == 3)
                    << "trophy " << i;
        }
    }
}

// From the release year (released 19 March 2024) to the current one (March 2026): the year buttons stop
// at both ends, months before the release and after the current month are locked (no count, no tap),
// and the month selected stays in the panel, with its own year, while other years are paged through.
TEST(TrophyCabinet, YearsRunFromTheReleaseToNowAndLockedMonthsTakeNoTap) {
    DailyDealScreenWorld world(RegisterParts);
    world.Start();
    SetCount(world, Day(2026, 3, 1), 4);
    TrophyCabinetView& cabinet = MakeCabinet(world);
    Filled(world, cabinet);
    EXPECT_EQ(TextOf(cabinet.yearText), "2026");
    EXPECT_TRUE(cabinet.previousYearButton->IsInteractable());
    EXPECT_FALSE(cabinet.nextYearButton->IsInteractable());
    // The current month selects itself.
    ASSERT_TRUE(cabinet.SelectedMonthData().has_value());
    EXPECT_EQ(cabinet.SelectedMonthData()->monthNumber, 3);
    EXPECT_EQ(TextOf(cabinet.monthYearText), "March 2026");
    EXPECT_TRUE(Widget(cabinet, 3).selectionRing->GetGameObject().ActiveSelf());
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(Widget(cabinet, month).IsWidgetClickable(), month <= 3);
        EXPECT_EQ(Widget(cabinet, month).amountText->GetGameObject().ActiveSelf(), month <= 3);
    }
    Click(Widget(cabinet, 4));
    EXPECT_EQ(cabinet.SelectedMonthData()->monthNumber, 3);
    // A real tap on an open month goes through the scroll view to the widget.
    Tap(world, Widget(cabinet, 2).GetGameObject());
    EXPECT_EQ(cabinet.SelectedMonthData()->monthNumber, 2);
    EXPECT_EQ(TextOf(cabinet.monthYearText), "February 2026");

    Tap(world, cabinet.previousYearButton->GetGameObject());
    Filled(world, cabinet);
    EXPECT_EQ(TextOf(cabinet.yearText), "2025");
    EXPECT_TRUE(cabinet.previousYearButton->IsInteractable());
    EXPECT_TRUE(cabinet.nextYearButton->IsInteractable());
    for (int month = 1; month <= 12; ++month) EXPECT_TRUE(Widget(cabinet, month).IsWidgetClickable()) << month;
    EXPECT_EQ(TextOf(cabinet.monthYearText), "February 2026");
    EXPECT_FALSE(Widget(cabinet, 2).selectionRing->GetGameObject().ActiveSelf());

    cabinet.PreviousYear();
    Filled(world, cabinet);
    EXPECT_EQ(TextOf(cabinet.yearText), "2024");
    EXPECT_FALSE(cabinet.previousYearButton->IsInteractable());
    EXPECT_TRUE(cabinet.nextYearButton->IsInteractable());
    EXPECT_FALSE(Widget(cabinet, 1).IsWidgetClickable());
    EXPECT_FALSE(Widget(cabinet, 2).IsWidgetClickable());
    EXPECT_TRUE(Widget(cabinet, 3).IsWidgetClickable());
    // The ends hold even when asked past them.
    cabinet.PreviousYear();
    EXPECT_EQ(cabinet.CurrentYear(), 2024);
    cabinet.NextYear();
    cabinet.NextYear();
    cabinet.NextYear();
    Filled(world, cabinet);
    EXPECT_EQ(cabinet.CurrentYear(), 2026);
    EXPECT_TRUE(Widget(cabinet, 3).selectionRing->GetGameObject().ActiveSelf());
}

// A month scrolls its row into view: the first row to the top (1), the second to 0.66, the third to
// 0.33 and the last to the bottom (0).
TEST(TrophyCabinet, ATappedMonthScrollsItsRowIntoView) {
    DailyDealScreenWorld world(RegisterParts);
    world.Start();
    TrophyCabinetView& cabinet = MakeCabinet(world);
    Filled(world, cabinet);
    cabinet.PreviousYear();
    Filled(world, cabinet);
    struct Case {
        int month;
        float position;
    };
    for (const Case& c : {Case{12, 0.0f}, Case{3, 1.0f}, Case{4, 0.66f}, Case{8, 0.33f}, Case{10, 0.0f}}) {
        SCOPED_TRACE(c.month);
        Click(Widget(cabinet, c.month));
        world.Seconds(TrophyCabinetView::ScrollSeconds + 0.1);
        EXPECT_NEAR(cabinet.monthsScrollRect->VerticalNormalizedPosition(), c.position, 0.01);
    }
}

// A year's fill still reading its counts when another year is asked for adds nothing: only the newest
// fill builds the widgets, twelve of them, all of its own year.
TEST(TrophyCabinet, OnlyTheNewestYearsFillAddsWidgets) {
    DailyDealScreenWorld world(RegisterParts);
    auto counts = std::make_shared<HeldCounts>();
    world.services->AddService<Tarnwick::IDailyDealService>(counts);
    TrophyCabinetView& cabinet = MakeCabinet(world);
    ASSERT_EQ(counts->reads.size(), 1u);
    EXPECT_EQ(counts->reads[0].month, Day(2026, 1, 1));
    cabinet.PreviousYear();
    ASSERT_EQ(counts->reads.size(), 2u);
    EXPECT_EQ(counts->reads[1].month, Day(2025, 1, 1));
    counts->reads[0].answer.TrySetResult(3);
    world.loop.RunFrames(2);
    EXPECT_TRUE(cabinet.YearData().empty());
    for (std::size_t next = 1; next < counts->reads.size() && next < 20; ++next) {
        counts->reads[next].answer.TrySetResult(static_cast<std::int32_t>(next));
        world.loop.RunFrames(2);
    }
    ASSERT_EQ(cabinet.YearData().size(), 12u);
    EXPECT_EQ(cabinet.widgetParent->ChildCount(), 12u);
    for (const auto& month : cabinet.YearData()) EXPECT_EQ(month.yearNumber, 2025);
    EXPECT_EQ(TextOf(Widget(cabinet, 1).amountText), "1 / 31");
}

// The cabinet in English and French, for a look.
TEST(TrophyCabinet, Screenshots) {
    for (const char* language : {"en", "fr"}) {
        DailyDealScreenWorld world(RegisterParts, language);
        world.Start();
        const int counts[] = {31, 20, 12};
        for (int month = 1; month <= 3; ++month) SetCount(world, Day(2026, month, 1), counts[month - 1]);
        TrophyCabinetView& cabinet = MakeCabinet(world);
        Filled(world, cabinet);
        world.Seconds(0.5);
        DailyDealScreenWorld::Picture(std::string("trophy_cabinet_") + language + ".png");
        Click(Widget(cabinet, 1));
        world.Seconds(0.5);
        DailyDealScreenWorld::Picture(std::string("trophy_cabinet_january_") + language + ".png");
    }
}

}  // namespace
}  // namespace TrophyTests

namespace TrophyTests {
namespace {

// The profile's trophies page is the cabinet when the game hands its builder over, and the profile's
// own placeholder when nothing is handed over.
TEST(TrophyCabinet, TheProfilesTrophiesPageIsTheCabinetWhenGiven) {
    DailyDealScreenWorld world([](Runtime::TemplateRegistry& templates) {
        RegisterParts(templates);
        Tarnwick::Spades::ProfileTemplates::Register(templates, {},
                                                     Tarnwick::Spades::TrophiesTemplates::BuildCabinetPage);
    });
    world.Start();
    auto& page = world.system->Templates().Instantiate(Tarnwick::Spades::ProfileTemplates::TrophiesPageId, world.root);
    EXPECT_NE(page.GetComponent<TrophyCabinetView>(), nullptr);

    Runtime::TemplateRegistry plain;
    Tarnwick::Spades::ProfileTemplates::Register(plain);
    auto& placeholder = plain.Instantiate(Tarnwick::Spades::ProfileTemplates::TrophiesPageId, world.root);
    EXPECT_EQ(placeholder.GetComponentInChildren<TrophyCabinetView>(), nullptr);
    EXPECT_NE(placeholder.FindChild("Placeholder"), nullptr);
}

}  // namespace
}  // namespace TrophyTests
