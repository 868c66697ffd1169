#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/table/DailyDealTableSupport.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/IDailyDealService.h"
#include "dailydeal/table/DailyDealPopup.h"
#include "dailydeal/table/DailyDealScoreBoardWidget.h"
#include "dailydeal/table/DailyDealScoreboardManager.h"
#include "foundation/core/GameSystems.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/TeamWidget.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/io/DataFolders.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/cards/CardController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/hand/GameBoardArea.h"
#include "table/model/UIHelper.h"
#include "tests/app/launch/ScopedCalendar.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/localization/LocalizationManager.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::ScopedCalendar;
using AppTests::TablePlayer;
using AppTests::CacheRemoteVariablesWithTheCalendarOn;
using AppTests::LaunchWithTheCalendarOn;
using AppTests::DealLeftBehind;
using Tarnwick::GameSystems;
using Tarnwick::IDailyDealService;
using Tarnwick::Spades::DailyDealScoreBoardWidget;
using Tarnwick::Spades::DailyDealScoreboardManager;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;



Runtime::Rect Bounds(const Runtime::RectTransform& transform) {
    const auto corners = transform.WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void Picture(const std::string& name) {
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/" + name);
}

// What of the table a board lies over: seats, team panels, the trick area, cards in a hand or the trick.
std::vector<std::string> Covered(const Runtime::Rect& board, Runtime::GameObject& table) {
    const Runtime::Rect window{0, 0, static_cast<float>(Runtime::Screen::Width()), static_cast<float>(Runtime::Screen::Height())};
    std::vector<std::string> covered;
    const auto check = [&](const Runtime::RectTransform& part, const std::string& what) {
        const Runtime::Rect rect = Bounds(part);
        if (part.GetGameObject().ActiveInHierarchy() && rect.Overlaps(window) && rect.Overlaps(board))
            covered.push_back(what);
    };
    for (auto* avatar : table.GetComponentsInChildren<Tarnwick::Spades::AvatarWidget>()) check(avatar->GetTransform(), avatar->Name());
    // The team panels a deal keeps out of sight: the boards take their place.
    for (auto* team : table.GetComponentsInChildren<Tarnwick::Spades::TeamWidget>())
        if (!team->canvasGroup || team->canvasGroup->Alpha() > 0) check(team->GetTransform(), team->Name());
    for (auto* trick : table.GetComponentsInChildren<Tarnwick::Spades::GameBoardArea>()) check(trick->GetTransform(), "trick");
    for (auto* card : table.GetComponentsInChildren<Tarnwick::Spades::CardController>()) check(card->GetTransform(), "card");
    return covered;
}

// A deal started from the calendar on a real table: the human bids on the deal's own screen, which
// shows the day, its jeweled stamp and the target, and places one less through its button; the boards
// then slide in where the team panels stand (a deal hides those), clear of every seat and card, the
// player's with "0 / team bid" and the stamp, and follow the team's tricks. The start stamp's landing
// meets no bid. The screens are pictured in English and, after a language change, in French.
TEST(DailyDealGame, TheDealIsBidOnItsOwnScreenAndItsScoreboardsFollowTheTricks) {
    const DealLeftBehind leftBehind;
    ScopedCalendar calendar(Runtime::DateTime(2027, 3, 10, 11, 0, 0, Runtime::DateTimeKind::Local));
    LaunchWorld world;
    ASSERT_TRUE(LaunchWithTheCalendarOn(world));
    TablePlayer person(world);
    for (int frame = 0; frame < 20000 && !(person.humanCards >= 1 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    ASSERT_GE(person.humanCards, 1);

    auto service = GameSystems::Get<IDailyDealService>();
    auto start = service->StartDailyDealGame(service->GetAvailableDay());
    for (int frame = 0; frame < 4000 && !start.IsCompleted(); ++frame) person.Step(false);
    ASSERT_TRUE(start.IsCompleted());
    start.Result();

    // The deal's bid screen opens for the human, in the deal's own scene.
    const auto open = [] {
        auto* screen = AppTests::DailyDealBidScreen();
        return screen && screen->IsOpen();
    };
    // The person answers what the table asks before the bid (the blind nil offer), and holds the bid
    // until the screen has been looked at.
    bool holdBid = true;
    person.intercept = [&](TablePlayer&) { return holdBid && open(); };
    for (int frame = 0; frame < 4000 && !open(); ++frame) person.Step();
    ASSERT_TRUE(open()) << person.StallReport();
    for (int frame = 0; frame < 20; ++frame) person.Step();
    auto* screen = AppTests::DailyDealBidScreen();
    auto record = service->GetCurrentGameData();
    ASSERT_TRUE(record && record->HasBidTarget());
    EXPECT_EQ(screen->_dateText->GetText(), "Mar 10");
    EXPECT_EQ(screen->_bidAmountText->GetText(), std::to_string(record->bidTarget));
    EXPECT_EQ(screen->_stampImage->GetSprite(), screen->jeweledSpade);
    EXPECT_EQ(screen->_DifficultyBanner->ActiveSelf(), record->bidTarget >= 9);
    Runtime::GameObject& table = GameController::instance()->GetGameObject().GetTransform().Parent()->GetGameObject();
    // Above the player's hand.
    const Runtime::Rect panel = Bounds(screen->GetGameObject().FindInChildren("Panel")->GetTransform());
    for (const auto& card : GameController::instance()->choreographer->handControllerBySeat[0]->cards) {
        if (!card) continue;
        const Runtime::Rect drawn = Bounds(card->GetTransform());
        EXPECT_GE(panel.y, drawn.y + drawn.height * 0.5f) << "the panel hides the hand";
    }
    Picture("dailydeal-bid-screen-en.png");
    auto* texts = Tarnwick::Spades::LocalizationManager::Instance();
    ASSERT_NE(texts, nullptr);
    texts->SetLanguage("fr");
    person.Step(false);
    EXPECT_EQ(screen->_dateText->GetText(), "10 Mars");
    Picture("dailydeal-bid-screen-fr.png");
    texts->SetLanguage("en");

    // The person presses the button: the bid is the target less one.
    holdBid = false;
    const std::size_t bidsBefore = person.humanBids.size();
    for (int frame = 0; frame < 400 && person.humanBids.size() == bidsBefore; ++frame) person.Step();
    ASSERT_GT(person.humanBids.size(), bidsBefore) << person.StallReport();
    EXPECT_EQ(person.humanBids.back(), record->bidTarget - 1);
    EXPECT_FALSE(screen->IsOpen());

    // The boards slide in with the team's bid and the stamp.
    auto* manager = DailyDealScoreboardManager::Instance();
    ASSERT_TRUE(manager && manager->IsArmed());
    auto* board = manager->currentPlayerDailyDealScoreBoard.Get();
    auto* opponents = manager->currentOpponentDailyDealScoreBoard.Get();
    ASSERT_TRUE(board && opponents);
    const auto stamped = [board] { return board->dailyStampTransform->GetGameObject().ActiveSelf(); };
    for (int frame = 0; frame < 200 && !stamped(); ++frame) person.Step(false);
    for (int frame = 0; frame < 20; ++frame) person.Step(false);
    ASSERT_TRUE(stamped());
    const auto* helper = Tarnwick::Spades::UIHelper::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(board->dailyDealText->GetText(), "0 / " + std::to_string(helper->playerTeamData().bids));
    EXPECT_EQ(board->dailyStampImage->GetSprite(), board->jeweledStampImage);
    EXPECT_FALSE(board->isBidMet);
    auto* teamPanel = dynamic_cast<Tarnwick::Spades::TeamWidget*>(GameController::instance()->blueTeamScoreWidget.Get());
    ASSERT_NE(teamPanel, nullptr);
    EXPECT_FALSE(teamPanel->IsBidMet()) << "the start stamp's landing met the team's bid";

    // Played on: at each of the person's turns the boards cover nothing of the table, and the player's
    // board shows the team's tricks over its bid. The person answers the rest (popups) as they come.
    bool holdCards = false;
    person.intercept = [&](TablePlayer&) { return holdCards && HumanPlayer::isAwaitingInput(); };
    int turns = 0, collected = 0;
    std::string lastLine = board->dailyDealText->GetText();
    bool pictured = false;
    for (; turns < 6; ++turns) {
        holdCards = true;
        for (int wait = 0; wait < 800 && !HumanPlayer::isAwaitingInput(); ++wait) person.Step();
        for (int settle = 0; settle < 20; ++settle) person.Step();
        if (!HumanPlayer::isAwaitingInput() || !manager->currentPlayerDailyDealScoreBoard) break;
        for (auto* shown : {board, opponents}) {
            const auto covered = Covered(Bounds(shown->GetTransform()), table);
            EXPECT_TRUE(covered.empty()) << shown->Name() << " covers " << covered.front();
        }
        const std::string line = board->dailyDealText->GetText();
        EXPECT_EQ(line, std::to_string(helper->playerTeamData().tricks) + " / " + std::to_string(helper->playerTeamData().bids));
        if (line != lastLine) ++collected;
        lastLine = line;
        if (!pictured && (collected > 0 || turns >= 4)) {
            Picture("dailydeal-scoreboards-en.png");
            texts->SetLanguage("fr");
            person.Step(false);
            Picture("dailydeal-scoreboards-fr.png");
            texts->SetLanguage("en");
            pictured = true;
        }
        holdCards = false;
        const int cards = person.humanCards;
        for (int frame = 0; frame < 200 && person.humanCards == cards; ++frame) person.Step();
    }
    EXPECT_GE(turns, 3) << person.StallReport();
    // The team that met its bid has its board turned by the bid-met spade's landing.
    if (manager->currentPlayerDailyDealScoreBoard && helper->playerTeamData().tricks >= helper->playerTeamData().bids) {
        for (int frame = 0; frame < 100 && !board->isBidMet; ++frame) person.Step(false);
        EXPECT_TRUE(board->isBidMet);
        Picture("dailydeal-scoreboards-bid-met.png");
    }
    EXPECT_TRUE(pictured) << "turns " << turns << ", collected " << collected;
}

}  // namespace
