/*
 * Exercises the team panel: its trick, score and total texts, its normal and bid-met looks, the
 * overlays, the contextual popup and the score and bag effects. The tests make a panel for the
 * player's team or the opponents' in a WidgetWorld, call it in the order the table would, and read
 * the texts, sizes and colours it is left with. Some calls come as posted notifications instead,
 * and the panel then takes its numbers from the world's model. Animated changes are sampled at
 * chosen moments, so the durations in the tests and in the widget depend on each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/NotificationManager.h"
#include "hud/widgets/TevioPointsScoreVfxController.h"
#include "rules/conditions/IConditionSystem.h"
#include "table/layout/LayersManager.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Text.h"
#include "table/model/PresentationUtil.h"
#include "tests/hud/widgets/WidgetTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace WidgetTests {
namespace {

using Tarnwick::MakeContext;

// Builds the expected text with the widget's own formatter, so most tests do not depend on the
// markup. The exact markup is pinned once, in the test of the slash.
std::string Tricks(std::int32_t tricks, std::int32_t bid) { return TeamWidget::TricksOverBid(tricks, bid); }

// True when some line holds the part as a substring; a test can so name just the piece of the
// message it cares about.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Gives one fixed answer to each question, so a test decides the outcome without setting up real
// conditions.
class FixedConditions final : public Tarnwick::IConditionSystem {
public:
    explicit FixedConditions(bool result) : _result(result) {}
    bool Evaluate(std::string_view name, const Tarnwick::Context&) override {
        // Only the lookup by a single name is recorded. The other overloads answer without leaving
        // a trace in the list.
        asked.emplace_back(name);
        return _result;
    }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return _result; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return _result; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override {
        return _result;
    }
    std::vector<std::string> asked;

private:
    bool _result;
};

// One round as the table shows it on the team's panel: what the seat and its team bid and took, and the
// two texts the controller's calls leave on the widget.
struct RoundRow {
    const char* name;
    // The team's numbers include the seat's own, so the partner's share is the difference. A bid
    // of 0 with a team bid of 4 means that the partner bid 4.
    std::int32_t bid, tricks, teamBid, teamTricks;
    std::int32_t nilScoreAtRoundOver;  // the breakdown's "nilScore" + "nilBlindScore" of a nil made
    std::string tricksText;
    std::string scoreText;
};

TEST(TeamWidgetTexts, RoundsOfBidsNilsBlindNilsAndBags) {
    const SpadesGameBoardConfig rules;  // 10 a bid trick, -10 a missed one, -100 a broken nil
    // Each bag adds 1: 5 bid and 6 taken is 50 + 1 = 51. A set team loses ten for every trick it
    // bid, so 5 bid and 4 taken is -50. A broken nil beside 4 bid and 5 taken is 40 + 1 - 100 =
    // -59, whichever partner broke it. With a broken nil and the partner's 3 missed, it is -30 -
    // 100 = -130.
    const std::vector<RoundRow> rounds{
        {"bid made exactly", 3, 3, 5, 5, 0, Tricks(5, 5), "+50"},
        {"set by one", 3, 2, 5, 4, 0, Tricks(4, 5), "-50"},
        {"one bag", 3, 3, 5, 6, 0, Tricks(6, 5), "+51"},
        {"three bags", 2, 4, 4, 7, 0, Tricks(7, 4), "+43"},
        {"own nil broken", 0, 1, 4, 5, 0, Tricks(5, 4), "-59"},
        {"partner's nil broken", 4, 4, 4, 5, 0, Tricks(5, 4), "-59"},
        {"nil made", 0, 0, 4, 4, 100, Tricks(4, 4), "+140"},
        {"blind nil made", 0, 0, 3, 3, 200, Tricks(3, 3), "+230"},
        {"blind nil broken, partner set", 0, 2, 3, 2, 0, Tricks(2, 3), "-130"},
        {"both nil, none taken", 0, 0, 0, 0, 200, Tricks(0, 0), "+200"},
    };
    WidgetWorld world;
    auto& widget = world.MakeTeam(true);
    // The same widget goes through all the rounds, so a text left over from one round would show
    // in the next.
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        // "RoundStart", then the bids and the tricks as they come, then the nil made at round over.
        widget.SetWidgetState(ITeamWidget::StateNormal);
        widget.ResetScores();
        // Has to follow ResetScores, which writes a trick text of zero over zero. In the other
        // order the panel would not be empty before the bids.
        widget.BlankOutScores();
        EXPECT_EQ(widget.trickBidText->GetText(), "");
        EXPECT_EQ(widget.bidPenaltyText->GetText(), "");
        widget.SetBoardStatus(ITeamWidget::BoardShowsBids);
        widget.SetBid(round.teamBid);
        widget.SetTricks(round.teamTricks);
        const std::int32_t prediction = PresentationUtil::FinalScorePrediction(round.bid, round.tricks, round.teamBid,
                                                                               round.teamTricks, rules);
        // The prediction already takes off a broken nil but adds nothing for one that is made, so
        // that bonus is added here. For the nil made, the prediction is 40 and 40 + 100 gives
        // "+140".
        widget.SetBidPenaltyText(prediction + round.nilScoreAtRoundOver);
        EXPECT_EQ(widget.trickBidText->GetText(), round.tricksText);
        EXPECT_EQ(widget.bidPenaltyText->GetText(), round.scoreText);
    }
}

TEST(TeamWidgetTexts, SignsTheScoreAndDrawsTheSlashSmaller) {
    // Zero takes a plus sign too. A negative number brings its own minus and gets nothing in
    // front.
    EXPECT_EQ(TeamWidget::SignedScore(0), "+0");
    EXPECT_EQ(TeamWidget::SignedScore(-40), "-40");
    EXPECT_EQ(TeamWidget::SignedScore(10), "+10");
    // The one place where the markup is spelled out. A change to the slash's size or offset has to
    // be made here as well.
    EXPECT_EQ(TeamWidget::TricksOverBid(3, 5), "3 <size=52><voffset=6px>/</voffset></size> 5");
    WidgetWorld world;
    auto& widget = world.MakeTeam(true);
    widget.SetTricks(3);
    widget.SetBid(5);
    world.loop.RunFrames(1);
    // The markup is drawn, not shown: what reads is "3 / 5".
    EXPECT_EQ(widget.trickBidText->ShownText(), "3 / 5");
}

TEST(TeamWidgetTexts, TotalsComeFromTheModelAndRoundOneShowsDashes) {
    WidgetWorld world;
    world.InstallTexts();
    // Different totals, one of them negative, so a panel that read the other team's side of the
    // model would be caught.
    world.model->player.totalScore = 120;
    world.model->opponents.totalScore = -40;
    auto& blue = world.MakeTeam(true);
    auto& red = world.MakeTeam(false);
    blue.SetBoardStatus(ITeamWidget::BoardBidding);
    // Whatever text is given is shown as it is. The later update from the model replaces it.
    blue.SetTotalScoreText("---");
    EXPECT_EQ(blue.biddingText->GetText(), "---");
    blue.UpdatePlayerTotalScoreText();
    red.UpdateOpponentTotalScoreText();
    EXPECT_EQ(blue.biddingText->GetText(), "Total 120");
    EXPECT_EQ(red.biddingText->GetText(), "Total -40");
}

TEST(TeamWidgetBoardStatus, BiddingShowsTheTotalInsteadOfTheRoundTexts) {
    WidgetWorld world;
    auto& widget = world.MakeTeam(true);
    // Reads the three flags in the order trick text, score text, total text, each from the text's
    // own object and not from its parents.
    auto shown = [&widget] {
        return std::vector<bool>{widget.trickBidText->GetGameObject().ActiveSelf(),
                                 widget.bidPenaltyText->GetGameObject().ActiveSelf(),
                                 widget.biddingText->GetGameObject().ActiveSelf()};
    };
    widget.SetBoardStatus(ITeamWidget::BoardBidding);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Unknown statuses must leave the last valid one standing, here the bidding view.
    widget.SetBoardStatus(3);
    widget.SetBoardStatus(0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    widget.SetBoardStatus(ITeamWidget::BoardShowsBids);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
}

TEST(TeamWidgetBoardStatus, AMissingTextIsLoggedAndNothingChanges) {
    WidgetWorld world;
    auto& widget = world.MakeTeam(true);
    Runtime::Destroy(widget.biddingText->GetGameObject());
    world.loop.RunFrames(1);
    // Clears what came before, so the messages checked below are those of SetBoardStatus.
    world.ClearLog();
    widget.SetBoardStatus(ITeamWidget::BoardBidding);
    EXPECT_TRUE(Contains(world.Errors(), TeamWidget::BoardStatusMissingText));
    EXPECT_TRUE(Contains(world.Errors(), "biddingText"));
    // The texts are checked before any of them is switched. Otherwise the round texts would be
    // hidden with no total to take their place.
    EXPECT_TRUE(widget.trickBidText->GetGameObject().ActiveSelf());
}

class TeamWidgetStates : public ::testing::Test {
protected:
    // The widget is bound to one that the world makes, so the world has to be declared before it;
    // members are initialised in the order of their declaration.
    TeamWidgetStates() : widget(world.MakeTeam(true)) { world.InstallTexts(); }

    Runtime::Color Background() const { return widget.widgetBackground->GetColor(); }
    // Looks the colour up in the current theme, so a test follows the palette and not fixed
    // numbers. An identifier the theme lacks gives a default Color.
    Runtime::Color Themed(std::string_view identifier) {
        const auto colour = world.themes->CurrentTheme()->GetIdentifierObject<Tarnwick::ThemeSystem::ThemeColorSO>(
            *Tarnwick::ThemeSystem::ThemeIdentifierSO::Named(identifier));
        return colour ? colour->color : Runtime::Color();
    }

    WidgetWorld world;
    TeamWidget& widget;
};

TEST_F(TeamWidgetStates, BidMetAnimatedTweensTheSizesAndSwapsTheFonts) {
    widget.SetBid(4);
    widget.SetTricks(4);
    const Runtime::Color before = Background();
    widget.SetWidgetState(ITeamWidget::StateBidMet);
    EXPECT_TRUE(widget.IsBidMet());
    EXPECT_EQ(widget.trickBidText->GetText(), "Bid met!");
    // The two texts trade weights: normally the trick text is bold and the score regular, and a
    // met bid turns that round.
    EXPECT_EQ(widget.bidPenaltyText->GetFontStyle(), Runtime::FontStyle::Bold);
    EXPECT_EQ(widget.trickBidText->GetFontStyle(), Runtime::FontStyle::Regular);
    // At 0.1 s the score's size must be between its default and its bid-met size, and at 0.3 s it
    // must have arrived. A jump would fail the first check and a slower tween the second.
    world.Seconds(0.1);
    EXPECT_GT(widget.bidPenaltyText->FontSize(), widget.defaultBidPenaltySize);
    EXPECT_LT(widget.bidPenaltyText->FontSize(), widget.bidMetNumberSize);
    world.Seconds(0.2);
    EXPECT_FLOAT_EQ(widget.bidPenaltyText->FontSize(), widget.bidMetNumberSize);
    EXPECT_FLOAT_EQ(widget.trickBidText->FontSize(), widget.bidMetTextSize);
    EXPECT_EQ(Background(), before);  // the animated look leaves the background to the overlay
}

TEST_F(TeamWidgetStates, BidMetAtOnceSetsEverythingAndNormalPutsItBack) {
    // Three taken on a bid of 2, so a bid that is exceeded counts as met as well.
    widget.SetBid(2);
    widget.SetTricks(3);
    widget.SetWidgetState(ITeamWidget::StateBidMetNoAnimation);
    // Read without advancing time, so the sizes and the background have to be set within the call.
    EXPECT_FLOAT_EQ(widget.bidPenaltyText->FontSize(), widget.bidMetNumberSize);
    EXPECT_FLOAT_EQ(widget.trickBidText->FontSize(), widget.bidMetTextSize);
    EXPECT_EQ(Background(), Themed(Tarnwick::ThemeSystem::ThemeIdentifiers::ColorSuccess));

    // The icon is shown first so that the return to normal has something to hide; its scale goes
    // from 0.75 back to 0.
    widget.ShowNilBustIcon();
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(widget.widgetCornerIcon->LocalScale().x, 0.75f);
    widget.SetWidgetState(ITeamWidget::StateNormal);
    EXPECT_FALSE(widget.IsBidMet());
    EXPECT_FLOAT_EQ(widget.bidPenaltyText->FontSize(), widget.defaultBidPenaltySize);
    EXPECT_FLOAT_EQ(widget.trickBidText->FontSize(), widget.defaultTrickBidSize);
    EXPECT_EQ(widget.bidPenaltyText->GetFontStyle(), Runtime::FontStyle::Regular);
    EXPECT_EQ(widget.trickBidText->GetFontStyle(), Runtime::FontStyle::Bold);
    EXPECT_EQ(Background(), Themed(Tarnwick::ThemeSystem::ThemeIdentifiers::ColorTeamBlue));
    EXPECT_FLOAT_EQ(widget.widgetCornerIcon->LocalScale().x, 0);
}

TEST_F(TeamWidgetStates, UnknownStatesChangeNothing) {
    widget.SetBid(3);
    widget.SetTricks(1);
    // Starts from the bid-met look because it differs from the normal one. An unknown state
    // handled as normal would change the text and the size.
    widget.SetWidgetState(ITeamWidget::StateBidMetNoAnimation);
    for (std::int32_t state : {0, 4, -1}) {
        widget.SetWidgetState(state);
        EXPECT_TRUE(widget.IsBidMet()) << state;
        EXPECT_EQ(widget.trickBidText->GetText(), "Bid met!") << state;
        EXPECT_FLOAT_EQ(widget.trickBidText->FontSize(), widget.bidMetTextSize) << state;
    }
}

TEST_F(TeamWidgetStates, TeamBidMetLaysTheTeamsOverlayAndResetScoresClearsIt) {
    widget.SetBid(4);
    widget.SetTricks(4);
    // The argument picks the overlay: 0 lays the one for the player's team and 1 the one for the
    // opponents. Both calls go to one panel here, and the overlays stack up in the order of the
    // calls.
    widget.TeamBidMet(0);
    widget.TeamBidMet(1);
    world.Seconds(0.8);
    auto* overlays = &widget.overlayParent->GetGameObject();
    // Stops the test at a wrong count, as the lines below index into the list.
    ASSERT_EQ(overlays->Children().size(), 2u);
    EXPECT_NE(overlays->Children()[0]->Name().find(TeamWidget::GreenOverlayKey), std::string::npos);
    EXPECT_NE(overlays->Children()[1]->Name().find(TeamWidget::GreenOverlayOpponentKey), std::string::npos);
    // The reveal has widened over the whole panel.
    auto* reveal = overlays->Children()[0]->Children()[0];
    // After 0.8 s the reveal must be at least as wide as the panel, or part of the panel would
    // keep its old colour.
    EXPECT_GE(reveal->GetTransform().SizeDelta().x, HudWidgetTemplates::TeamWidgetWidth);

    widget.ShowNilBustIcon();
    world.Seconds(0.3);
    widget.ResetScores();
    // The overlays are gone from the parent's list after a frame, so the count is read only then.
    world.loop.RunFrames(1);
    EXPECT_TRUE(overlays->Children().empty());
    EXPECT_FALSE(widget.IsBidMet());
    EXPECT_EQ(widget.trickBidText->GetText(), Tricks(0, 0));
    // The nil-bust mark is the normal state's to hide.
    EXPECT_FLOAT_EQ(widget.widgetCornerIcon->LocalScale().x, 0.75f);
    widget.SetWidgetState(ITeamWidget::StateNormal);
    EXPECT_FLOAT_EQ(widget.widgetCornerIcon->LocalScale().x, 0);
}

TEST(TeamWidgetCreation, ADailyDealHidesTheWidgetAndLetsTapsThrough) {
    WidgetWorld world;
    // The second value marks a daily deal. Alpha alone would hide the panel yet leave it catching
    // taps, so the test looks at both.
    auto& widget = world.MakeTeam(true, {"v1", true});
    EXPECT_FLOAT_EQ(widget.canvasGroup->Alpha(), 0);
    EXPECT_FALSE(widget.canvasGroup->BlocksRaycasts());
    auto& normal = world.MakeTeam(false);
    EXPECT_FLOAT_EQ(normal.canvasGroup->Alpha(), 1);
    EXPECT_TRUE(normal.canvasGroup->BlocksRaycasts());
}

TEST(TeamWidgetExplanation, OpensOnlyWithTheTutorialOnAndItsConditionPassing) {
    struct Case {
        const char* tutorial;
        bool conditionPasses;
        const char* popupAsked;  // no popup manager here: asking for one is logged with its name
    };
    // Only "v1" and "v2" lead to a popup, each to its own, and only with a passing condition. An
    // unknown value such as "v3" leaves the button tappable but opens nothing.
    for (const Case& c : {Case{"off", true, nullptr}, Case{"v1", false, nullptr}, Case{"v2", false, nullptr},
                          Case{"v1", true, TeamWidget::TeamScorePopup}, Case{"v2", true, TeamWidget::TeamScorePopupV2},
                          Case{"v3", true, nullptr}}) {
        SCOPED_TRACE(std::string(c.tutorial) + (c.conditionPasses ? " passing" : " failing"));
        WidgetWorld world;
        auto conditions = std::make_shared<FixedConditions>(c.conditionPasses);
        world.services->AddService<Tarnwick::IConditionSystem>(conditions);
        auto& widget = world.MakeTeam(true, {c.tutorial, false});
        // The button depends on the tutorial setting alone. A failing condition is found out on
        // the tap and does not disable it.
        EXPECT_EQ(widget.contextualButton->Interactable(), std::string(c.tutorial) != "off");
        world.ClearLog();
        widget.contextualButton->Click();
        if (std::string(c.tutorial) == "off") {
            // With the tutorial off, the tap must end before any condition is evaluated.
            EXPECT_TRUE(conditions->asked.empty());
        }
        EXPECT_EQ(Contains(world.Errors(), "Popup.TeamScoreContextualPopup"), c.popupAsked != nullptr);
        if (c.popupAsked) {
            // The quotes around the name make the match exact, so a longer name that begins the
            // same way does not pass for it.
            EXPECT_TRUE(Contains(world.Errors(), std::string("\"") + c.popupAsked + "\""));
        }
    }
}

TEST(TeamWidgetBus, UpdateScoreWidgetRefreshesThePlayersWidgetOnly) {
    WidgetWorld world;
    world.model->player.bids = 4;
    world.model->player.tricks = 4;
    auto& blue = world.MakeTeam(true);
    auto& red = world.MakeTeam(false);
    red.SetBid(2);
    red.SetTricks(1);
    red.SetBidPenaltyText(-20);
    // Carries no sender and an empty context, so the player's panel has to fetch its numbers from
    // the model: 4 bid and 4 taken give "+40". The opponents' panel keeps the 1 of 2 and the -20
    // it was given by hand.
    Tarnwick::NotificationManager::Post(nullptr, TeamWidget::UpdateScoreWidgetNotification, MakeContext());
    EXPECT_EQ(blue.trickBidText->GetText(), Tricks(4, 4));
    EXPECT_EQ(blue.bidPenaltyText->GetText(), "+40");
    EXPECT_EQ(red.trickBidText->GetText(), Tricks(1, 2));
    EXPECT_EQ(red.bidPenaltyText->GetText(), "-20");
}

TEST(TeamWidgetBus, TheChangeBidTutorialLiftsThePlayersWidgetAndPutsItBack) {
    WidgetWorld world;
    auto& layersObject = Runtime::GameObject::Create("LayersManager");
    // Exists before the notification is posted, so a layers manager is there when the panel is
    // lifted.
    layersObject.AddComponent<LayersManager>();
    auto& blue = world.MakeTeam(true, {"v1", false});
    Tarnwick::NotificationManager::Post(nullptr, TeamWidget::ChangeBidTutorialNotification, MakeContext());
    // Fetched after the post and used again after the second one, so the canvas has to stay on the
    // panel once it has been lowered.
    auto* canvas = blue.GetGameObject().GetComponent<Runtime::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingLayerName(), "HandPointer");
    // While it is lifted, the panel takes no taps, so its popup cannot open over the tutorial.
    EXPECT_FALSE(blue.contextualButton->Interactable());
    Tarnwick::NotificationManager::Post(nullptr, TeamWidget::ChangedBidNotification, MakeContext());
    EXPECT_NE(canvas->SortingLayerName(), "HandPointer");
    EXPECT_TRUE(blue.contextualButton->Interactable());
    // Removed by hand, so that no manager from this test is still around in the next one.
    Runtime::Destroy(layersObject);
}

TEST(TeamWidgetEffects, TheScoreFloatsInSignedAndTheCallerResumesAfterItsEntry) {
    WidgetWorld world;
    auto& widget = world.MakeTeam(true);
    auto& effect = *widget.scoreVfxController.Get();
    auto played = widget.PlayScoreVfx(-100);
    // The text and the gradient are set before PlayScoreVfx returns, so they can be read with no
    // time advanced.
    EXPECT_EQ(effect.text->GetText(), "-100");
    EXPECT_EQ(effect.text->VertexGradient(), std::optional(effect.negativeGradient));
    // The task is still open at 0.3 s and done by 0.55 s, with the number fully visible. The
    // caller goes on after the entry and does not wait for the float and the fade-out to end.
    world.Seconds(0.3);
    EXPECT_FALSE(played.IsCompleted());
    world.Seconds(0.25);
    EXPECT_TRUE(played.IsCompleted());
    EXPECT_FLOAT_EQ(effect.textCanvasGroup->Alpha(), 1);

    // A second number within the second starts again at the start mark; the first one's delayed fade-out
    // still comes, over the second number.
    world.Seconds(0.3);
    // At 0.85 s the first number has risen more than 20 above its start, which makes the return to
    // the start mark below a real jump.
    const float startY = effect.startPositionRef->Position().y;
    EXPECT_GT(effect.text->GetTransform().Position().y, startY + 20);
    auto again = widget.PlayScoreVfx(10);
    EXPECT_EQ(effect.text->GetText(), "+10");
    EXPECT_EQ(effect.text->VertexGradient(), std::optional(effect.positiveGradient));
    EXPECT_FLOAT_EQ(effect.text->GetTransform().Position().y, startY);
    // The second call comes at 0.85 s. At 1.45 s its number is fully visible; at 1.85 s it is
    // nearly gone, though only a second old, because the fade-out of the first number has come
    // due.
    world.Seconds(0.6);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_FLOAT_EQ(effect.textCanvasGroup->Alpha(), 1);
    world.Seconds(0.4);
    EXPECT_LT(effect.textCanvasGroup->Alpha(), 0.05f);
    world.Seconds(2);
    EXPECT_FLOAT_EQ(effect.textCanvasGroup->Alpha(), 0);
    // The later fade does not cut the movement short: the second number still travels all the way
    // to the end mark.
    EXPECT_NEAR(effect.text->GetTransform().Position().y, effect.endPositionRef->Position().y, 0.5);
}

TEST(TeamWidgetEffects, TheBagAnimationEndsWithItsSequence) {
    WidgetWorld world;
    auto& widget = world.MakeTeam(false);
    auto bag = widget.ShowBagAnimation();
    // Half a second in, the bag is almost fully visible and the task still open. The task
    // completes within 2 s, once the sequence has ended.
    world.Seconds(0.5);
    EXPECT_FALSE(bag.IsCompleted());
    EXPECT_GT(widget.bagImage->GetGameObject().GetComponent<Runtime::CanvasGroup>()->Alpha(), 0.9f);
    world.Seconds(1.5);
    EXPECT_TRUE(bag.IsCompleted());
    // A second bag plays again: the first one's listener is gone.
    auto second = widget.ShowBagAnimation();
    // Were the first run's listener still attached, it could act on the end of this sequence too.
    // The second task has to complete on its own.
    world.Seconds(2);
    EXPECT_TRUE(second.IsCompleted());
}

}  // namespace
}  // namespace WidgetTests
