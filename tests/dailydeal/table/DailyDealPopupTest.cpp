#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dailydeal/table/DailyDealPopup.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/dailydeal/table/DailyDealTableTestSupport.h"
#include "tests/runtime/core/LogCapture.h"

namespace DailyDealTableTests {
namespace {

using Tarnwick::Spades::DailyDealPopup;
using DailyDealScreens::Day;

// The bid screen as the human player opens it for a deal: a world with the table built, and the bid
// contexts the player hands over.
struct BidScreen {
    explicit BidScreen(std::vector<DailyDealScreens::Variable> variables = {}, const std::string& language = "en")
        : world(language) {
        world.Start(std::move(variables));
        world.BuildTable();
        world.Seconds(0.1);
    }

    static ContextPtr Context(std::int32_t target, Runtime::DateTime day = Day(2026, 3, 14)) {
        auto record = std::make_shared<Tarnwick::DailyDealGameData>();
        record->dateTime = day;
        record->bidTarget = target;
        return MakeContext({{"bidTarget", target},
                            {"dailyDealGameData", Tarnwick::Value(record)},
                            {"minimum", 0},
                            {"maximum", 13}});
    }
    void Show(ContextPtr context) {
        auto shown = world.bidScreen->ShowPopup(std::move(context), [this] { ++closes; });
        world.Seconds(0.5);
        ASSERT_TRUE(shown.IsCompleted());
    }
    void Press() {
        world.bidScreen->_ctaButton->Click();
        world.Seconds(0.5);
    }
    bool Banner() const { return world.bidScreen->_DifficultyBanner->ActiveSelf(); }
    std::string Amount() const { return world.bidScreen->_bidAmountText->GetText(); }
    std::string Date() const { return world.bidScreen->_dateText->GetText(); }

    DailyDealTableWorld world;
    int closes = 0;
};

// The banner marks a high target: from the remote threshold (9 unless it says otherwise) up, and it goes
// again for a later lower target, since one screen serves every bid.
TEST(DailyDealPopup, TheDifficultyBannerShowsForHighTargetsOnly) {
    struct Case {
        const char* name;
        std::vector<DailyDealScreens::Variable> variables;
        std::vector<std::pair<std::int32_t, bool>> targets;  // target, banner shown
    };
    const std::vector<Case> cases{
        {"default threshold", {}, {{9, true}, {8, false}, {13, true}, {1, false}}},
        {"remote threshold", {DailyDealScreens::Number(DailyDealPopup::BannerMinBidVariable, 6)}, {{6, true}, {5, false}}},
    };
    for (const Case& c : cases) {
        BidScreen screen(c.variables);
        for (const auto& [target, shown] : c.targets) {
            screen.Show(BidScreen::Context(target));
            EXPECT_EQ(screen.Banner(), shown) << c.name << ", target " << target;
            EXPECT_EQ(screen.Amount(), std::to_string(target));
        }
    }
    // The banner over the panel's top edge, in both languages.
    for (const char* language : {"en", "fr"}) {
        BidScreen screen({}, language);
        screen.Show(BidScreen::Context(11, Day(2026, 3, 2)));
        ASSERT_TRUE(screen.Banner());
        DailyDealScreens::DailyDealScreenWorld::Picture(std::string("dailydeal-bid-screen-banner-") + language + ".png");
    }
}

// The target shows as it is; the bid placed is one less, written at once as "trueBidValue" and as
// "chosen" by the button, before the close callback runs. The opening is announced with the context.
TEST(DailyDealPopup, TheButtonPlacesOneLessThanTheTarget) {
    BidScreen screen;
    auto context = BidScreen::Context(7);
    std::optional<std::int32_t> chosenAtClose;
    auto shown = screen.world.bidScreen->ShowPopup(context, [&] {
        std::int32_t chosen = 0;
        if (context->TryGetAs("chosen", chosen)) chosenAtClose = chosen;
    });
    screen.world.Seconds(0.5);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(screen.world.bidScreen->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(screen.Amount(), "7");
    EXPECT_EQ(context->Get("trueBidValue").ConvertTo<int>("trueBidValue"), 6);
    EXPECT_FALSE(context->Contains("chosen"));
    ASSERT_EQ(screen.world.Posted("BiddingScreenOpened"), 1);
    for (const auto& note : screen.world.posted) {
        if (note->name != "BiddingScreenOpened") continue;
        EXPECT_EQ(note->data, context);
        EXPECT_EQ(note->sender, static_cast<const void*>(screen.world.bidScreen));
    }

    screen.world.bidScreen->_ctaButton->Click();
    screen.world.bidScreen->_ctaButton->Click();
    screen.world.Seconds(0.5);
    EXPECT_EQ(chosenAtClose, 6);
    EXPECT_FALSE(screen.world.bidScreen->GetGameObject().ActiveInHierarchy()) << "the screen hid";
    EXPECT_FALSE(screen.world.bidScreen->IsOpen());
}

// A context without a usable target keeps the previous one: the amount, the banner and the bid.
TEST(DailyDealPopup, AContextWithoutATargetKeepsThePreviousBid) {
    BidScreen screen;
    screen.Show(BidScreen::Context(10));
    screen.Press();
    RuntimeTest::LogCapture log;
    for (ContextPtr context : {MakeContext(), MakeContext({{"bidTarget", std::numeric_limits<std::int32_t>::min()}}),
                               MakeContext({{"bidTarget", std::string("ten")}})}) {
        screen.Show(context);
        EXPECT_EQ(screen.Amount(), "10");
        EXPECT_TRUE(screen.Banner());
        EXPECT_FALSE(context->Contains("trueBidValue"));
        screen.Press();
        EXPECT_EQ(context->Get("chosen").ConvertTo<int>("chosen"), 9);
    }
    EXPECT_EQ(screen.closes, 4);
    EXPECT_EQ(log.Count("\"bidTarget\" is not a usable int"), 2);
}

// A target the round's range cannot take places the nearest bid the board accepts, and says so.
TEST(DailyDealPopup, ATargetOutsideTheRoundsRangePlacesTheNearestBid) {
    struct Case {
        std::int32_t target, minimum, maximum, placed;
        bool outside;
    };
    BidScreen screen;
    for (const Case& c : {Case{0, 0, 13, 0, true}, Case{1, 1, 13, 1, true}, Case{1, 0, 13, 0, false},
                          Case{14, 0, 13, 13, false}, Case{20, 0, 13, 13, true}}) {
        RuntimeTest::LogCapture log;
        auto context = BidScreen::Context(c.target);
        context->Set("minimum", c.minimum);
        context->Set("maximum", c.maximum);
        screen.Show(context);
        EXPECT_EQ(screen.Amount(), std::to_string(c.target));
        EXPECT_EQ(context->Get("trueBidValue").ConvertTo<int>("trueBidValue"), c.placed) << c.target;
        EXPECT_EQ(log.Contains("outside the round's range"), c.outside) << c.target;
    }
}

// The stamp the deal can earn: jeweled for today's deal, regular for yesterday's.
TEST(DailyDealPopup, TheStampIsJeweledForTodaysDealOnly) {
    BidScreen screen;
    for (auto [day, jeweled] : {std::pair{Day(2026, 3, 14), true}, {Day(2026, 3, 13), false}, {Day(2026, 2, 14), false}}) {
        screen.Show(BidScreen::Context(7, day));
        EXPECT_EQ(screen.world.bidScreen->_stampImage->GetSprite(),
                  jeweled ? screen.world.bidScreen->jeweledSpade : screen.world.bidScreen->normalSpade)
            << day.Day() << "/" << day.Month();
    }
    // Past midnight the same deal is a past day's.
    screen.world.SetLocal(2026, 3, 15, 0, 1);
    screen.Show(BidScreen::Context(7, Day(2026, 3, 14)));
    EXPECT_EQ(screen.world.bidScreen->_stampImage->GetSprite(), screen.world.bidScreen->normalSpade);
}

// The date reads "Mar 14"; while the screen shows, a language change writes it (and the other texts)
// again in the new language, and the next deal's date replaces it.
TEST(DailyDealPopup, ALanguageChangeRewritesTheDate) {
    BidScreen screen;
    screen.Show(BidScreen::Context(7));
    EXPECT_EQ(screen.Date(), "Mar 14");
    const auto& texts = screen.world.bidScreen->fixedTexts;
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text->GetText(), "Bid target");

    screen.world.SelectLanguage("fr");
    EXPECT_EQ(screen.Date(), "14 Mars");
    EXPECT_EQ(texts.front().text->GetText(), "Objectif de plis");

    screen.Show(BidScreen::Context(7, Day(2026, 2, 3)));
    EXPECT_EQ(screen.Date(), "3 Févr.");
    // A context without the record leaves the date as it was.
    screen.Show(MakeContext({{"bidTarget", 7}}));
    EXPECT_EQ(screen.Date(), "3 Févr.");
}

// The player's link to a screen that is gone places the bid at once, as a game without the screen
// does, and logs why.
TEST(DailyDealPopup, ALinkToAScreenThatIsGoneStillPlacesTheBid) {
    BidScreen screen;
    DailyDealPopup::Link link(*screen.world.bidScreen);
    Runtime::Destroy(screen.world.bidScreen->GetGameObject());
    screen.world.Seconds(0.1);
    ASSERT_EQ(link.Screen(), nullptr);
    RuntimeTest::LogCapture log;
    auto context = BidScreen::Context(5);
    int closes = 0;
    auto shown = link.ShowPopup(context, [&closes] { ++closes; });
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(context->Get("chosen").ConvertTo<int>("chosen"), 4);
    EXPECT_TRUE(log.AnyErrorContains("bid screen is gone"));
}

}  // namespace
}  // namespace DailyDealTableTests
