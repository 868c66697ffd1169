#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dailydeal/table/DailyDealScoreBoardWidget.h"
#include "dailydeal/table/DailyDealScoreboardManager.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/dailydeal/table/DailyDealTableTestSupport.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/style/UiPalette.h"

namespace DailyDealTableTests {
namespace {

using Tarnwick::Spades::DailyDealScoreBoardWidget;
using Tarnwick::Spades::DailyDealScoreboardManager;
namespace UiPalette = Tarnwick::Spades::UiPalette;

constexpr const char* StartStamp = DailyDealScoreboardManager::StartStampAnnouncement;

// A world with a deal of `day` started and the table's parts built and started.
struct DealAtTheTable {
    explicit DealAtTheTable(Runtime::DateTime day = DailyDealScreens::Day(2026, 3, 14)) {
        world.Start();
        world.StartDeal(day);
        world.BuildTable();
        world.Seconds(0.1);
    }
    DailyDealScoreBoardWidget& Player() { return *world.manager->currentPlayerDailyDealScoreBoard; }
    DailyDealScoreBoardWidget& Opponent() { return *world.manager->currentOpponentDailyDealScoreBoard; }
    std::string Line() { return Player().dailyDealText->GetText(); }
    void Post(const char* name, ContextPtr data) { NotificationManager::Post(nullptr, name, std::move(data)); }

    DailyDealTableWorld world;
};

struct BidOrder {
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> bids;  // seat, bid
    std::int32_t teamBid;
};

class BidSequence : public ::testing::TestWithParam<BidOrder> {};

// The boards wait off screen until the team's second bid; that bid (and only that one, whatever comes
// after it) slides them in, writes "0 / team bid" and flies the start stamp onto the player's board,
// which shows the stamp once it has landed.
TEST_P(BidSequence, TheTeamsSecondBidBringsTheBoardsInOnce) {
    DealAtTheTable deal;
    auto& manager = *deal.world.manager;
    ASSERT_TRUE(manager.IsArmed());
    ASSERT_TRUE(manager.currentPlayerDailyDealScoreBoard && manager.currentOpponentDailyDealScoreBoard);
    const auto x = [](const DailyDealScoreBoardWidget& board) { return board.GetTransform().LocalPosition().x; };
    EXPECT_FLOAT_EQ(x(deal.Player()), manager.outsidePlayerMarker->LocalPosition().x);
    EXPECT_FLOAT_EQ(x(deal.Opponent()), manager.outsideOpponentMarker->LocalPosition().x);
    EXPECT_FALSE(deal.Player().dailyStampTransform->GetGameObject().ActiveSelf());

    for (const auto& [seat, bid] : GetParam().bids) deal.world.Bid(seat, bid);

    EXPECT_EQ(deal.world.Played(StartStamp), 1);
    EXPECT_EQ(manager.playersBid, 2);
    EXPECT_EQ(deal.Line(), "0 / " + std::to_string(GetParam().teamBid));
    EXPECT_FLOAT_EQ(x(deal.Player()), manager.visiblePlayerMarker->LocalPosition().x);
    EXPECT_FLOAT_EQ(x(deal.Opponent()), manager.visibleOpponentMarker->LocalPosition().x);
    EXPECT_TRUE(deal.Player().dailyStampTransform->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(deal.Player().dailyDealText->GetTransform().AnchoredPosition().x,
                    DailyDealScoreBoardWidget::SlidTextX);
    EXPECT_FLOAT_EQ(deal.Player().shinerImage->LocalPosition().x, DailyDealScoreBoardWidget::ShinerEndX);

    // The stamp flew to the player's board.
    ASSERT_FALSE(deal.world.announcements->played.empty());
    const ContextPtr& flight = deal.world.announcements->played.front().context;
    std::shared_ptr<Tarnwick::RectRef> target;
    ASSERT_TRUE(flight && flight->TryGetAs("targetTransform", target) && target);
    EXPECT_EQ(target->Get(), deal.Player().dailyStampTransform.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BidSequence,
    ::testing::Values(BidOrder{"DealOrderPartnerOneThenSix", {{1, 3}, {2, 1}, {3, 2}, {0, 6}}, 7},
                      BidOrder{"OpponentBidsAfterTheTeam", {{0, 4}, {1, 3}, {2, 2}, {3, 5}}, 6},
                      BidOrder{"ASecondRoundOfOpponentBids", {{2, 5}, {0, 3}, {1, 1}, {3, 2}, {1, 4}}, 8}),
    [](const ::testing::TestParamInfo<BidOrder>& order) { return std::string(order.param.name); });

struct Collected {
    const char* name;
    ContextPtr data;
    const char* line;
};

// A trick the player's team collected writes its tricks over the team's bid; anything else leaves the
// line as it is.
TEST(DailyDealScoreboards, OnlyThePlayerTeamsCollectedTricksChangeTheScoreLine) {
    DealAtTheTable deal;
    deal.world.Bid(2, 1);
    deal.world.Bid(0, 6);
    ASSERT_EQ(deal.Line(), "0 / 7");
    const auto with = [](std::int32_t seat, std::int32_t tricks) {
        auto data = Seat(seat);
        data->Set("teamTricks", tricks);
        return data;
    };
    const std::vector<Collected> cases{
        {"partner", with(2, 1), "1 / 7"},
        {"opponent", with(1, 4), "1 / 7"},
        {"other opponent", with(3, 5), "1 / 7"},
        {"no tricks", Seat(0), "1 / 7"},
        {"no player", MakeContext({{"teamTricks", 6}}), "1 / 7"},
        {"tricks not a number", MakeContext({{"player", 0}, {"teamTricks", std::string("many")}}), "1 / 7"},
        {"no data", nullptr, "1 / 7"},
        {"player by seat number", MakeContext({{"player", 0}, {"teamTricks", 2}}), "2 / 7"},
        {"player", with(0, 3), "3 / 7"},
    };
    for (const auto& step : cases) {
        deal.Post("CardsMovedToScoreboard", step.data);
        EXPECT_EQ(deal.Line(), step.line) << step.name;
    }
}

// The bid met turns the player's board green, and a later theme change, which repaints both boards,
// keeps it so. The start stamp's landing, which names no player, meets nothing, nor does an opponent.
TEST(DailyDealScoreboards, TheBidMetLookOutlastsAThemeChange) {
    DealAtTheTable deal;
    deal.world.Bid(2, 1);
    deal.world.Bid(0, 6);
    const auto colour = [](DailyDealScoreBoardWidget& board) { return board.widgetBackground->GetColor(); };
    ASSERT_EQ(colour(deal.Player()), UiPalette::TeamBlue);
    ASSERT_EQ(colour(deal.Opponent()), UiPalette::TeamRed);

    deal.Post("PlayerBidMetSpadeCollision", nullptr);
    deal.Post("PlayerBidMetSpadeCollision", Seat(1));
    EXPECT_FALSE(deal.Player().isBidMet);
    EXPECT_EQ(colour(deal.Player()), UiPalette::TeamBlue);

    deal.Post("PlayerBidMetSpadeCollision", Seat(2));
    EXPECT_TRUE(deal.Player().isBidMet);
    EXPECT_EQ(colour(deal.Player()), UiPalette::Success);
    EXPECT_FALSE(deal.Opponent().isBidMet);

    deal.Opponent().widgetBackground->SetColor(Runtime::Color::White());
    deal.world.themes->CurrentThemeSystem()->SetTheme("Midnight");
    deal.world.Seconds(0.1);
    EXPECT_EQ(colour(deal.Opponent()), UiPalette::TeamRed) << "the theme change repaints the boards";
    EXPECT_EQ(colour(deal.Player()), UiPalette::Success);
    EXPECT_TRUE(deal.Player().isBidMet);
}

// The board shows the stamp the deal can earn: jeweled for today's deal, regular for a past day's, and
// the start stamp that flies onto it is the same.
TEST(DailyDealScoreboards, TheStampIsJeweledExactlyForTodaysDeal) {
    struct Case {
        Runtime::DateTime day;
        bool jeweled;
    };
    for (const Case& c : {Case{DailyDealScreens::Day(2026, 3, 14), true}, Case{DailyDealScreens::Day(2026, 3, 13), false}}) {
        DealAtTheTable deal(c.day);
        auto& board = deal.Player();
        EXPECT_EQ(board.dailyStampImage->GetSprite(), c.jeweled ? board.jeweledStampImage : board.regularStampImage)
            << c.day.Day();
        deal.world.Bid(2, 1);
        deal.world.Bid(0, 6);
        ASSERT_EQ(deal.world.announcements->played.size(), 1u);
        std::int32_t stampType = -1;
        ASSERT_TRUE(deal.world.announcements->played.front().context->TryGetAs("stampType", stampType));
        EXPECT_EQ(stampType, static_cast<std::int32_t>(c.jeweled ? Tarnwick::StampType::Jeweled
                                                                 : Tarnwick::StampType::Regular))
            << c.day.Day();
    }
}

// A deal dresses the table in its own felt and logo; a tap on either board explains the deal's score.
TEST(DailyDealScoreboards, ADealDressesTheTableAndItsBoardsOpenTheScorePopup) {
    DailyDealTableWorld world;
    world.Start();
    world.StartDeal(DailyDealScreens::Day(2026, 3, 14));
    world.BuildTable();
    const auto felt = Runtime::ShapeTextures::Circle(64);
    const auto logo = Runtime::ShapeTextures::Circle(32);
    world.manager->dailyDealTableSprite = felt;
    world.manager->dailyDealTableLogo = logo;
    world.Seconds(0.1);
    EXPECT_EQ(world.tableTop->tableImage->GetSprite(), felt);
    EXPECT_TRUE(world.tableTop->tableImage->IsEnabled());
    EXPECT_TRUE(world.tableTop->_tableLogoImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(world.tableTop->_tableLogoImage->GetSprite(), logo);

    for (bool player : {true, false}) {
        auto* board = (player ? world.manager->currentPlayerDailyDealScoreBoard : world.manager->currentOpponentDailyDealScoreBoard).Get();
        ASSERT_NE(board, nullptr);
        board->GetGameObject().GetComponentInChildren<Runtime::Button>()->Click();
        world.Seconds(0.5);
        auto* popup = world.Live<Tarnwick::Spades::GenericDialogPopup>();
        ASSERT_NE(popup, nullptr) << player;
        EXPECT_EQ(popup->GetGameObject().Name().rfind(DailyDealScoreBoardWidget::ScorePopupId, 0), 0u);
        popup->Close().Forget();
        world.Seconds(0.5);
    }
}

// Outside a deal the manager leaves the table as it is, makes no boards and hears none of the table's
// notifications.
TEST(DailyDealScoreboards, OutsideADealNothingChanges) {
    DailyDealTableWorld world;
    world.Start();
    world.BuildTable();
    world.manager->dailyDealTableSprite = Runtime::ShapeTextures::Circle(64);
    world.manager->dailyDealTableLogo = Runtime::ShapeTextures::Circle(32);
    world.Seconds(0.1);
    EXPECT_FALSE(world.manager->IsArmed());
    EXPECT_FALSE(world.tableTop->tableImage->IsEnabled()) << "the felt shows through, as without a table back";
    EXPECT_FALSE(world.tableTop->_tableLogoImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(world.root->GetComponentsInChildren<DailyDealScoreBoardWidget>(true).empty());

    // A deal started later does not arm it: the table reloads its scene for a deal.
    world.StartDeal(DailyDealScreens::Day(2026, 3, 14));
    for (auto [seat, bid] : {std::pair{1, 3}, {2, 1}, {3, 2}, {0, 6}}) world.Bid(seat, bid);
    NotificationManager::Post(nullptr, "PlayerBidMetSpadeCollision", Seat(0));
    EXPECT_EQ(world.manager->playersBid, 0);
    EXPECT_EQ(world.Played(StartStamp), 0);
    EXPECT_TRUE(world.root->GetComponentsInChildren<DailyDealScoreBoardWidget>(true).empty());
}

}  // namespace
}  // namespace DailyDealTableTests
