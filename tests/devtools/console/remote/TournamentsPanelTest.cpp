/*
 * Drives the tournaments panel through its fields and buttons, and checks the JSON it sends and
 * the text it shows. A test scripts answers, opens the page with Start, fills the fields and uses
 * Press, which waits for the loading text to be replaced; LastBody then gives the newest request
 * to a path. The tournament id field links the calls: fetching the combined state fills or empties
 * it, and the other calls send it. Where no answer will appear, tests click the button directly
 * and run a few frames, since Press would wait until its time limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RemoteConsoleTestSupport.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/remote/DebugConsoleOrrenvaleTournamentsAPI.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"

namespace RemoteConsoleTests {
namespace {

using namespace Tarnwick::Spades::DebugConsole;
namespace PageIds = Tarnwick::Spades::DebugConsolePageIds;
using Panel = DebugConsoleOrrenvaleTournamentsAPI;

// Used both to script answers and to look up requests, each time compared with the end of the URL.
constexpr const char* StatePath = "v1/tournaments/getCombinedState";
constexpr const char* JoinPath = "v1/tournaments/join";
constexpr const char* LeavePath = "v1/tournaments/leave";
constexpr const char* IncrementPath = "v1/tournaments/incrementScore";
constexpr const char* ExtraInfoPath = "v1/tournaments/updateExtraInfo";

class TournamentsPanelTest : public ::testing::Test {
protected:
    // With false, no cloud client is registered in the container, which is the case the last test
    // needs.
    void Start(bool withCloud = true) {
        if (withCloud) world.StartCloud();
        world.Page<DebugConsoleTournamentsTab>(PageIds::Tournaments);
        // The panel sits below the page object, so it is searched for from the page area down,
        // inactive objects included.
        panel = world.panels->GetComponentInChildren<Panel>(true);
        ASSERT_NE(panel, nullptr);
    }
    // Presses the button and waits for the answer to be shown.
    std::string Press(const Runtime::Ref<Runtime::Button>& button) {
        button->Click();
        // The loading text must appear within the click itself. The wait below depends on it: with
        // an earlier answer still on show, the wait would end at once and return that old text.
        EXPECT_EQ(panel->_outputLbl->GetText(), Panel::LoadingText);
        world.RunUntilReal([this] { return panel->_outputLbl->GetText() != Panel::LoadingText; });
        return panel->_outputLbl->GetText();
    }
    // "none" cannot be mistaken for a JSON body, so it marks that nothing was sent to the path.
    std::string LastBody(const char* path) const {
        const auto bodies = world.backEnd->BodiesTo(path);
        return bodies.empty() ? std::string("none") : bodies.back();
    }

    RemoteWorld world;
    // Points into the scene of the world above and is valid only as long as that page exists.
    Panel* panel = nullptr;
};

TEST_F(TournamentsPanelTest, TheCombinedStateIsShownLoggedAndFillsTheTournamentIdForTheOtherCalls) {
    const std::string answer =
        R"({"result":{"tournamentDefinition":{"definitionId":"weekly","shardSize":50},)"
        R"("currentTournament":{"status":"Open","id":"t-42","definitionId":"weekly","start":100,"end":200}}})";
    world.backEnd->Answer(StatePath, answer);
    Start();
    panel->_definitionIdInputField->SetText("weekly");
    const std::string shown = Press(panel->_getCombinedStateBtn);
    // An exact match of the text, so an extra member in the request would fail it too.
    EXPECT_EQ(LastBody(StatePath), R"({"tournamentDefinitionId":"weekly"})");
    const auto shownJson = Runtime::OrderedJson::parse(shown);
    EXPECT_EQ(shownJson["result"]["currentTournament"],
              Runtime::OrderedJson::parse(answer)["result"]["currentTournament"])
        << shown;
    EXPECT_FALSE(shownJson.contains("error")) << "members that are none are left out";
    EXPECT_NE(shown.find("\n  \"result\": {"), std::string::npos) << "indented";
    EXPECT_EQ(panel->_tournamentIdInputField->GetText(), "t-42");
    // The scripted answer has no space after its colons, so this fragment matches only the
    // indented text.
    EXPECT_EQ(world.LogLinesWith("\"id\": \"t-42\""), 1) << "the shown text goes to the log too";

    // No id is typed for this call: it sends the "t-42" that the combined state put into the
    // field.
    world.backEnd->Answer(LeavePath, R"({"result":{"success":true}})");
    EXPECT_NE(Press(panel->_leaveBtn).find("\"success\": true"), std::string::npos);
    EXPECT_EQ(LastBody(LeavePath), R"({"tournamentId":"t-42"})");

    // A state without a current tournament, or an error, empties the id.
    world.backEnd->Answer(StatePath, R"({"result":{"pendingTournaments":[]}})");
    Press(panel->_getCombinedStateBtn);
    EXPECT_EQ(panel->_tournamentIdInputField->GetText(), "");
    // Typed in again because the step before emptied the field; otherwise the check after the
    // error could not see it being emptied.
    panel->_tournamentIdInputField->SetText("t-42");
    // The 404 makes the transport report a protocol error, yet the body still comes with it, and
    // the panel shows the error from there.
    world.backEnd->Answer(StatePath,
                          R"({"error":{"errorCode":3,"name":"NotFound","errorMessage":"no such definition"}})", 404);
    EXPECT_NE(Press(panel->_getCombinedStateBtn).find("\"name\": \"NotFound\""), std::string::npos);
    EXPECT_EQ(panel->_tournamentIdInputField->GetText(), "");
    world.Picture("remote-tournaments.png");
}

TEST_F(TournamentsPanelTest, JoinIncrementAndUpdateSendTheFieldsWithLettersAsZeroAndAnEmptyExtraInfoAsNone) {
    world.backEnd->Answer(JoinPath, R"({"result":{"status":"Open","id":"t-42"}})");
    world.backEnd->Answer(IncrementPath, R"({"result":{"success":true,"leaderboardEntry":{"id":"p","score":5}}})");
    world.backEnd->Answer(ExtraInfoPath, R"({"result":{"success":true}})");
    Start();
    panel->_tournamentIdInputField->SetText("t-42");
    // Letters count as 0, and a zero is left out of the body, so the join and increment requests
    // below carry the id alone.
    panel->_scoreIncrementInputField->SetText("many");
    Press(panel->_joinBtn);
    EXPECT_EQ(LastBody(JoinPath), R"({"tournamentId":"t-42"})") << "no segment, score 0 and no extra info";
    Press(panel->_incrementScoreBtn);
    EXPECT_EQ(LastBody(IncrementPath), R"({"tournamentId":"t-42"})");
    Press(panel->_updateExtraInfoBtn);
    EXPECT_EQ(LastBody(ExtraInfoPath), R"({"tournamentId":"t-42"})");

    panel->_segmentInputField->SetText("gold");
    panel->_scoreIncrementInputField->SetText("25");
    panel->_extraInfoInputField->SetText(R"({"avatar":3})");
    Press(panel->_joinBtn);
    // The score goes out as a number and the extra info as a nested object, not as the typed
    // strings.
    EXPECT_EQ(LastBody(JoinPath), R"({"tournamentId":"t-42","segment":"gold","score":25,"extraInfo":{"avatar":3}})");
    const std::string shown = Press(panel->_incrementScoreBtn);
    // The same score field is sent as "incrementAmount" here and as "score" when joining; the
    // segment and extra info are not sent.
    EXPECT_EQ(LastBody(IncrementPath), R"({"tournamentId":"t-42","incrementAmount":25})");
    EXPECT_NE(shown.find("\"score\": 5"), std::string::npos) << shown;
    Press(panel->_updateExtraInfoBtn);
    EXPECT_EQ(LastBody(ExtraInfoPath), R"({"tournamentId":"t-42","extraInfo":{"avatar":3}})");
}

TEST_F(TournamentsPanelTest, ExtraInfoThatIsNotJsonStopsTheCallWithLoadingShown) {
    Start();
    panel->_tournamentIdInputField->SetText("t-42");
    panel->_extraInfoInputField->SetText("{avatar:");
    // Clicked without Press, because the loading text is expected to stay.
    for (const auto* button : {&panel->_joinBtn, &panel->_updateExtraInfoBtn}) {
        (*button)->Click();
        world.loop.RunFrames(2);
        EXPECT_EQ(panel->_outputLbl->GetText(), Panel::LoadingText);
    }
    // The text is parsed before anything is sent, so neither path received a request.
    EXPECT_EQ(LastBody(JoinPath), "none");
    EXPECT_EQ(LastBody(ExtraInfoPath), "none");
    int refused = 0;
    // A prefix test: each of the two presses must leave one error line that begins this way.
    for (const auto& line : world.Errors()) refused += line.rfind("Tournaments: ", 0) == 0;
    EXPECT_EQ(refused, 2);
}

TEST_F(TournamentsPanelTest, WithoutACloudClientAPressSaysSoInTheLog) {
    Start(false);
    // The panel still shows its loading text, and the reason is found only in the log.
    panel->_getCombinedStateBtn->Click();
    world.loop.RunFrames(2);
    EXPECT_EQ(panel->_outputLbl->GetText(), Panel::LoadingText);
    EXPECT_EQ(world.LogLinesWith("The cloud client is not running"), 1);
}

}  // namespace
}  // namespace RemoteConsoleTests
