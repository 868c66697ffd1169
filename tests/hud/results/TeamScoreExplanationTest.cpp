/*
 * Checks the wording that explains a team's round score, in English and French, and the two popup
 * forms that show it. Explain turns a Standing into texts; FromModel first fills a Standing from
 * the game model. The popup tests write the model of a ResultsWorld, call Show with a popup id and
 * a context, then look up the live component with Find. The popups also take and release the pause
 * flag behind GameController::paused(), which outlives a single popup, so several tests follow it
 * through closing and destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/results/TeamScoreContextualPopup.h"
#include "hud/results/TeamScoreContextualPopupV2.h"
#include "hud/results/TeamScoreExplanation.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/results/ResultsTestSupport.h"

namespace ResultsTests {
namespace {

using Standing = TeamScoreExplanation::Standing;

// The score is passed as finished text with its sign, not derived from bids and tricks, so each
// case must supply a consistent one. Both nil flags keep the defaults of Standing unless the
// result goes through WithNil.
Standing Team(bool player, int bids, int tricks, const char* score) {
    Standing standing;
    standing.isPlayer = player;
    standing.bids = bids;
    standing.tricks = tricks;
    standing.currentScore = score;
    return standing;
}

// Takes the standing by value and returns the changed copy, so a case can wrap Team(...) in place
// within the table.
Standing WithNil(Standing standing, bool active, bool busted) {
    standing.nilBidActive = active;
    standing.bustedNilBid = busted;
    return standing;
}

// The pointers refer to string literals, which live as long as the program, so copying a case into
// the vector is cheap and leaves nothing dangling. The name is used only in the failure message.
struct RoundCase {
    const char* name;
    Standing standing;
    const char* english;
    const char* french;
};

// A table of rounds, each explained in both shipped languages: the sentences, their counts and the
// singular or plural of every word that follows a count.
TEST(TeamScoreExplanationTest, EachRoundIsExplainedInBothLanguages) {
    // The scores agree with 10 points per trick bid, 1 per bag and 100 for a nil: bid 4 with 5
    // tricks is 40 + 1 = +41, and bid 3 with 1 trick and a standing nil is -30 - 100 = -130. The
    // broken nil with bid 2 and 5 tricks is 20 + 3 - 100 = -77, yet its text names only the 20 and
    // the 100. A count of zero takes the plural in both languages, "0 tricks" and "0 plis".
    const std::vector<RoundCase> cases{
        {"player short of the bid", Team(true, 5, 3, "-50"),
         "Your team has won 3 tricks out of your combined team bid of 5<br><br>If your team doesn't win 2 more "
         "tricks, your team will lose 50 points",
         "Votre équipe a remporté 3 plis sur une enchère d'équipe de 5<br><br>Si votre équipe ne remporte pas 2 plis "
         "de plus, elle perdra 50 points"},
        {"one won and one missing", Team(true, 2, 1, "-20"),
         "Your team has won 1 trick out of your combined team bid of 2<br><br>If your team doesn't win 1 more "
         "trick, your team will lose 20 points",
         "Votre équipe a remporté 1 pli sur une enchère d'équipe de 2<br><br>Si votre équipe ne remporte pas 1 pli "
         "de plus, elle perdra 20 points"},
        {"nothing won yet", Team(false, 4, 0, "-40"),
         "They have won 0 tricks out of their combined team bid of 4<br><br>If they don't win 4 more tricks, they "
         "will lose 40 points",
         "Ils ont remporté 0 plis sur leur enchère d'équipe de 4<br><br>S'ils ne remportent pas 4 plis de plus, ils "
         "perdront 40 points"},
        {"bid met exactly", Team(true, 4, 4, "+40"),
         "Your team has met the team bid of 4 by winning 4 tricks<br><br>You will receive 40 points for meeting "
         "your team bid",
         "Votre équipe a atteint son enchère de 4 en remportant 4 plis<br><br>Vous recevrez 40 points pour avoir "
         "atteint votre enchère d'équipe"},
        {"one bag", Team(true, 4, 5, "+41"),
         "Your team has met the team bid of 4 by winning 5 tricks<br><br>You will receive 40 points for meeting "
         "your team bid<br><br>You will also receive 1 point for winning 1 bag (extra tricks)",
         "Votre équipe a atteint son enchère de 4 en remportant 5 plis<br><br>Vous recevrez 40 points pour avoir "
         "atteint votre enchère d'équipe<br><br>Vous recevrez aussi 1 point pour avoir remporté 1 sac (plis en trop)"},
        {"opponents with three bags", Team(false, 3, 6, "+33"),
         "They have met the team bid of 3 by winning 6 tricks<br><br>They will receive 30 points for meeting their "
         "team bid<br><br>They will also receive 3 points for winning 3 bags (extra tricks)",
         "Ils ont atteint leur enchère de 3 en remportant 6 plis<br><br>Ils recevront 30 points pour avoir atteint "
         "leur enchère d'équipe<br><br>Ils recevront aussi 3 points pour avoir remporté 3 sacs (plis en trop)"},
        {"a single trick bid and met", Team(false, 1, 1, "+10"),
         "They have met the team bid of 1 by winning 1 trick<br><br>They will receive 10 points for meeting their "
         "team bid",
         "Ils ont atteint leur enchère de 1 en remportant 1 pli<br><br>Ils recevront 10 points pour avoir atteint "
         "leur enchère d'équipe"},
        {"a standing nil while short", WithNil(Team(true, 3, 1, "-130"), true, false),
         "Your team has won 1 trick out of your combined team bid of 3<br><br>If your team doesn't win 2 more "
         "tricks, your team will lose 130 points<br><br>Someone on your team has bid nil (0). If you or your "
         "partner win a trick, your team will lose 100 points",
         "Votre équipe a remporté 1 pli sur une enchère d'équipe de 3<br><br>Si votre équipe ne remporte pas 2 plis "
         "de plus, elle perdra 130 points<br><br>Quelqu'un de votre équipe a annoncé nil (0). Si vous ou votre "
         "partenaire remportez un pli, votre équipe perdra 100 points"},
        {"a standing nil once the bid is met says nothing of the nil", WithNil(Team(true, 3, 3, "+30"), true, false),
         "Your team has met the team bid of 3 by winning 3 tricks<br><br>You will receive 30 points for meeting "
         "your team bid",
         "Votre équipe a atteint son enchère de 3 en remportant 3 plis<br><br>Vous recevrez 30 points pour avoir "
         "atteint votre enchère d'équipe"},
        {"a broken nil of the opponents while short", WithNil(Team(false, 4, 2, "-140"), false, true),
         "They have won 2 tricks out of their combined team bid of 4<br><br>If they don't win 2 more tricks, they "
         "will lose 140 points<br><br>Someone on their team has failed their nil bid, making their team lose 100 "
         "points",
         "Ils ont remporté 2 plis sur leur enchère d'équipe de 4<br><br>S'ils ne remportent pas 2 plis de plus, ils "
         "perdront 140 points<br><br>Quelqu'un de leur équipe a échoué son nil, ce qui fait perdre 100 points à "
         "leur équipe"},
        {"a broken nil replaces the bags sentence", WithNil(Team(true, 2, 5, "-77"), false, true),
         "Your team has met the team bid of 2 by winning 5 tricks<br><br>You will receive 20 points for meeting "
         "your team bid<br><br>Someone on your team has failed their nil bid, making your team lose 100 points",
         "Votre équipe a atteint son enchère de 2 en remportant 5 plis<br><br>Vous recevrez 20 points pour avoir "
         "atteint votre enchère d'équipe<br><br>Quelqu'un de votre équipe a échoué son nil, ce qui fait perdre 100 "
         "points à votre équipe"},
        {"the opponents' standing nil", WithNil(Team(false, 2, 0, "-120"), true, false),
         "They have won 0 tricks out of their combined team bid of 2<br><br>If they don't win 2 more tricks, they "
         "will lose 120 points<br><br>Someone on their team has bid nil (0). If they win a trick, they will lose "
         "100 points",
         "Ils ont remporté 0 plis sur leur enchère d'équipe de 2<br><br>S'ils ne remportent pas 2 plis de plus, ils "
         "perdront 120 points<br><br>Quelqu'un de leur équipe a annoncé nil (0). S'ils remportent un pli, ils "
         "perdront 100 points"},
    };
    ResultsWorld world;
    for (const char* language : {"en", "fr"}) {
        // Explain has no language parameter, so the language has to be switched before the rounds
        // are explained. Each round then goes through the same call twice, once per language.
        world.UseLanguage(language);
        for (const RoundCase& c : cases) {
            const TeamScoreExplanation explanation = TeamScoreExplanation::Explain(c.standing);
            // The language is wrapped in a std::string because comparing two char pointers would
            // compare addresses instead of letters.
            EXPECT_EQ(explanation.helpText, std::string(language) == "en" ? c.english : c.french)
                << language << ": " << c.name;
        }
    }
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // an entry, so front() is not reached on an empty list.
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(TeamScoreExplanationTest, TheMiniatureShowsTheScoreAndEitherBidMetOrTricksOverBids) {
    ResultsWorld world;
    const auto met = TeamScoreExplanation::Explain(Team(true, 4, 4, "+40"));
    EXPECT_TRUE(met.bidMet);
    EXPECT_EQ(met.header, "Your Team Score");
    EXPECT_EQ(met.bidPenaltyText, "+40");
    EXPECT_EQ(met.tricksBidText, "Bid Met");
    // The trailing underscore is there because short is a keyword. Tricks come before bids, so 3
    // tricks on a bid of 5 read "3 / 5", with the slash wrapped in its own size and offset tags.
    const auto short_ = TeamScoreExplanation::Explain(Team(false, 5, 3, "-50"));
    EXPECT_FALSE(short_.bidMet);
    EXPECT_EQ(short_.header, "Opponent Team Score");
    EXPECT_EQ(short_.tricksBidText, "3 <size=52><voffset=6px>/</voffset></size> 5");
}

TEST(TeamScoreExplanationTest, TheModelsNilStatusesAreReadForTheTeamsOwnSeats) {
    FakeModel model;
    model.player = {.bids = 3, .tricks = 1};
    model.opponents = {.bids = 4, .tricks = 2};
    // The arrays are indexed by seat: 0 and 2 belong to the player's team and 1 to an opponent.
    // One flag is set for each team, so reading the other team's seats would turn both results
    // round.
    model.nil = {false, false, true, false};  // the partner's nil stands
    model.bust = {false, true, false, false}; // the left opponent's broke
    const auto player = TeamScoreExplanation::FromModel(model, true, "-130");
    EXPECT_TRUE(player.nilBidActive);
    EXPECT_FALSE(player.bustedNilBid);
    EXPECT_EQ(player.bids, 3);
    const auto opponents = TeamScoreExplanation::FromModel(model, false, "-140");
    EXPECT_FALSE(opponents.nilBidActive);
    EXPECT_TRUE(opponents.bustedNilBid);
    EXPECT_EQ(opponents.tricks, 2);
    // A standing nil hides a broken one of the same team.
    model.nil = {true, false, false, false};
    // Seats 0 and 2 are partners, so the player's team now has a standing and a broken nil at
    // once. Only the standing one may be reported.
    model.bust = {false, false, true, false};
    EXPECT_FALSE(TeamScoreExplanation::FromModel(model, true, "").bustedNilBid);
}

// --- The popups ---

TEST(TeamScorePopupTest, ThePopupWritesTheExplanationAndPausesTheTableUntilClosed) {
    ResultsWorld world;
    // Bids and tricks reach the popup through the model, while the context carries only the team
    // and the score text. Here 5 - 3 gives the "2 more tricks" looked for below, and "-50" gives
    // the 50 points.
    world.model->player = {.bids = 5, .tricks = 3};
    world.Show(std::string(TeamScoreContextualPopup::PopupId),
               MakeContext({{"isPlayerWidget", true}, {"currentScore", std::string("-50")}}));
    auto* popup = world.Find<TeamScoreContextualPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(GameController::paused());
    EXPECT_EQ(popup->headerText->GetText(), "Your Team Score");
    EXPECT_EQ(popup->bidPenaltyText->GetText(), "-50");
    EXPECT_NE(popup->helpText->GetText().find("win 2 more tricks, your team will lose 50 points"), std::string::npos);
    EXPECT_EQ(popup->widgetBackground->GetColor(), popup->playerTeamColor);
    popup->CloseAsVoid();
    // The pause and the popup's removal are checked only after thirty frames, which leaves the
    // closing time to finish.
    world.Frames(30);
    EXPECT_FALSE(GameController::paused());
    EXPECT_EQ(world.Find<TeamScoreContextualPopup>(), nullptr);
}

TEST(TeamScorePopupTest, TheBidMetLookIsWhiteOverTheGreenOverlay) {
    ResultsWorld world;
    // Four tricks on a bid of three leave 4 - 3 = 1 bag, so the score is 30 + 1 = +31 and the help
    // text must use the singular "1 bag".
    world.model->opponents = {.bids = 3, .tricks = 4};
    world.Show(std::string(TeamScoreContextualPopup::PopupId),
               MakeContext({{"isPlayerWidget", false}, {"currentScore", std::string("+31")}}));
    auto* popup = world.Find<TeamScoreContextualPopup>();
    ASSERT_NE(popup, nullptr);
    // With the bid met, the background no longer takes a team colour as it does for a team that is
    // short; the result shows through the sprite, the font and the text size instead.
    EXPECT_EQ(popup->widgetBackground->GetColor(), Runtime::Color(1, 1, 1, 1));
    EXPECT_EQ(popup->widgetBackground->GetSprite(), popup->greenOverlay);
    EXPECT_EQ(popup->tricksBidText->GetText(), "Bid Met");
    EXPECT_EQ(popup->bidPenaltyText->GetFontStyle(), popup->boldFont);
    EXPECT_EQ(popup->bidPenaltyText->FontSize(), static_cast<float>(popup->bidMetPenaltySize));
    EXPECT_NE(popup->helpText->GetText().find("They will also receive 1 point for winning 1 bag"), std::string::npos);
}

TEST(TeamScorePopupTest, WithoutATeamInItsContextThePopupKeepsItsTemplateTextsAndStillPauses) {
    ResultsWorld world;
    // The empty context names neither a team nor a score, so no explanation is written and the
    // help text stays empty. The pause is taken all the same, and closing still has to give it
    // back.
    world.Show(std::string(TeamScoreContextualPopup::PopupId), MakeContext());
    auto* popup = world.Find<TeamScoreContextualPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(GameController::paused());
    EXPECT_EQ(popup->helpText->GetText(), "");
    popup->CloseAsVoid();
    world.Frames(30);
    EXPECT_FALSE(GameController::paused());
}

// A popup that ends without its Close (the scene reloads under it) must not leave the table paused.
TEST(TeamScorePopupTest, ThePauseEndsWhenEitherFormIsDestroyedWithoutClosing) {
    for (const std::string& id : {std::string(TeamScoreContextualPopup::PopupId),
                                 std::string(TeamScoreContextualPopupV2::PopupId)}) {
        // Each form gets a world of its own, so the second popup is not shown in a scene whose
        // root was already destroyed.
        ResultsWorld world;
        world.Show(id, MakeContext({{"isPlayerWidget", true}, {"currentScore", std::string("+10")}}));
        // Looking up the shared base class lets one test body serve both forms.
        auto* popup = world.Find<TeamScorePopupBase>();
        ASSERT_NE(popup, nullptr) << id;
        // The pause must be seen to hold first; otherwise the final check would also pass for a
        // popup that never paused anything.
        ASSERT_TRUE(GameController::paused()) << id;
        // Destroying the root takes the popup with it and CloseAsVoid is not called, so the
        // release has to come from the popup's own destruction.
        Runtime::Destroy(*world.root);
        world.Frames(2);
        EXPECT_FALSE(GameController::paused()) << id;
    }
}

TEST(TeamScorePopupTest, APopupThatNeverTookThePauseDoesNotReleaseAnotherOnesPause) {
    ResultsWorld world;
    // A popup built but never shown holds nothing: destroying it leaves the table as it was.
    auto& object = Runtime::GameObject::Create("Loose");
    ResultPopupTemplates::BuildTeamScoreContextualPopup(object);
    world.Frames(1);
    // paused() returns a reference, so the test can set the flag itself and play the part of
    // another holder. A popup that cleared the flag on destruction without having taken the pause
    // would fail the last check.
    GameController::paused() = true;
    Runtime::Destroy(object);
    world.Frames(2);
    EXPECT_TRUE(GameController::paused());
}

TEST(TeamScorePopupTest, TheSecondFormColoursItsBackgroundByTeam) {
    for (bool player : {true, false}) {
        ResultsWorld world;
        // The score is left out of the context here: the team alone is enough for the background
        // colour and the pause.
        world.Show(std::string(TeamScoreContextualPopupV2::PopupId), MakeContext({{"isPlayerWidget", player}}));
        auto* popup = world.Find<TeamScoreContextualPopupV2>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->widgetBackground->GetColor(), player ? popup->playerTeamColor : popup->opponentTeamColor);
        EXPECT_TRUE(GameController::paused());
    }
}

TEST(TeamScoreScreenshot, TheLongestExplanationFitsItsPanelInFrench) {
    ResultsWorld world;
    world.UseLanguage("fr");
    // Three bid, one won and a partner's standing nil give the three-paragraph form: the tricks so
    // far, the loss for falling short and the nil warning.
    world.model->player = {.bids = 3, .tricks = 1};
    world.model->nil = {false, false, true, false};
    world.Show(std::string(TeamScoreContextualPopup::PopupId),
               MakeContext({{"isPlayerWidget", true}, {"currentScore", std::string("-130")}}));
    auto* popup = world.Find<TeamScoreContextualPopup>();
    ASSERT_NE(popup, nullptr);
    world.Frames(2);
    world.Picture("team-score-explanation-fr.png");
    // The text's lines stay inside its box, which stays above the close button.
    const auto box = popup->helpText->GetGameObject().GetTransform().WorldCorners();
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    // The bounds come from what is actually drawn, so text running over its box is caught even
    // though the box itself keeps its size. One unit of tolerance is allowed at either edge.
    for (const auto& command : list.CommandsOf("HelpText")) {
        const auto bounds = list.Bounds(*command);
        EXPECT_GE(bounds.y, box[0].y - 1);
        EXPECT_LE(bounds.y + bounds.height, box[2].y + 1);
    }
    // The upper edge of the button has to lie strictly below the lower edge of the text box.
    const auto close = popup->GetGameObject().FindInChildren("CloseButton")->GetTransform().WorldCorners();
    EXPECT_LT(close[2].y, box[0].y);
}

}  // namespace
}  // namespace ResultsTests
