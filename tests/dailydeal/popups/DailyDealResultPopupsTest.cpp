/*
 * Puts the fail popup, the victory popup and the stamp explanation on a PopupWorld's stage, and
 * checks what they show and what their buttons set off. Each case gets a world of its own, and
 * Start() comes before StartDeal() because it creates the service that holds the deal. A popup is
 * either shown directly with a context the test keeps, or brought up by the lifecycle after
 * Evaluate() ends the deal at the table. Taps then go through the input queue, and their effect is
 * read from the kept context, the recorded calendar requests, the posted notifications or the
 * service's record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dailydeal/DailyDealPictures.h"
#include "tests/dailydeal/popups/DailyDealPopupTestSupport.h"

namespace DailyDealPopupTests {
namespace {

using Action = DailyDealFailPopup::OnDismissActions;
using Tarnwick::DailyDealResultDismissType;

// Has to be among the variables handed to Start(), since the configuration behind the service is
// built there.
constexpr const char* DismissVariable = "dailyDeal.resultDismissBehavior";
// Has to stay the day the world's constructor sets its clock to. The stamp's kind hangs on whether
// the deal's day is today, so if the two drifted apart the jeweled cases would turn into regular
// ones.
const Runtime::DateTime Today = Day(2026, 3, 14);  // the world's clock
const Runtime::DateTime PastDay = Day(2026, 3, 10);

// Reads back what a button wrote. A null context, a missing entry and an entry of another type all
// give nullopt, which the tests take as "no action written".
std::optional<Action> ActionIn(const Tarnwick::ContextPtr& context) {
    const Tarnwick::Value* value = context ? context->Find(DailyDealFailPopup::ActionOnPopupDismiss) : nullptr;
    Action action{};
    if (!value || !value->TryCast(action)) return std::nullopt;
    return action;
}

// Gives the bare address, so pictures are compared by identity and not by pixels; this relies on
// DailyDealPictures handing out the same sprite object for the same picture. The pointer owns
// nothing and is meant for an immediate comparison.
const Runtime::Sprite* SpriteOf(const Runtime::Ref<Runtime::Image>& image) {
    return image ? image->GetSprite().get() : nullptr;
}

// ---- the fail popup ----

TEST(DailyDealFailPopupTest, ShowsTheTricksOverTheTargetAndWhetherTheyWereTooManyOrTooFew) {
    struct Case {
        std::int32_t tricks, target;
        const char* footerKey;
        const char* score;
    };
    // The footer depends on the side of the target the tricks fall on: 6 against 8 is too few, 9
    // against 8 too many. The last case makes sure that zero tricks are still printed as a number,
    // "0 / 5".
    for (const Case& c :
         {Case{6, 8, "dailyDealFail_tooFewTricks", "6 / 8"}, Case{9, 8, "dailyDealFail_tooManyTricks", "9 / 8"},
          Case{0, 5, "dailyDealFail_tooFewTricks", "0 / 5"}}) {
        SCOPED_TRACE(c.score);
        PopupWorld world;
        world.Start();
        // The popup's two figures come from different places: the target from the deal's record in
        // the service, the tricks from the table model set on the next line. Both are in place
        // before the show.
        world.StartDeal(Today, c.target);
        world.SetTeamTricks(c.tricks);
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, Tarnwick::MakeContext());
        auto* popup = world.Live<DailyDealFailPopup>();
        // ASSERT leaves the whole test function, so a popup that is not there also ends the cases
        // still to come; the EXPECT lines below let the loop go on.
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->TricksTaken(), c.tricks);
        EXPECT_EQ(popup->BidTarget(), c.target);
        EXPECT_EQ(PopupWorld::TextOf(popup->scoreText), c.score);
        // Compared with the text looked up by key and not with a literal, so a change of wording
        // in the shipped texts does not break the test.
        EXPECT_EQ(PopupWorld::TextOf(popup->footerText), world.Localized(c.footerKey));
    }
}

TEST(DailyDealFailPopupTest, TheStampAtStakeBreaksUnderTheRedCross) {
    using Picture = Tarnwick::DailyDealPictures::Picture;
    struct Case {
        Runtime::DateTime day;
        Picture whole, left, right;
    };
    // The day picks the set of pictures: today's deal puts the jeweled stamp at stake, an earlier
    // day's the regular one.
    for (const Case& c :
         {Case{Today, Picture::StampJeweled, Picture::StampJeweledBrokenLeft, Picture::StampJeweledBrokenRight},
          Case{PastDay, Picture::StampRegular, Picture::StampRegularBrokenLeft, Picture::StampRegularBrokenRight}}) {
        SCOPED_TRACE(Tarnwick::DailyDealCalendar::DayKey(c.day));
        PopupWorld world;
        world.Start();
        world.StartDeal(c.day, 8);
        world.SetTeamTricks(6);
        // Goes to the manager directly because world.Show() would run half a second at once, and
        // the test has to look at the popup while the stamp is still whole.
        world.manager->ShowPopup(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, nullptr, {}, 1.0f)
            .Forget();
        // 0.2 s is 12 frames plus one, early enough to come before the break.
        world.Seconds(0.2);
        auto* popup = world.Live<DailyDealFailPopup>();
        ASSERT_NE(popup, nullptr);
        // First the whole stamp, and no cross yet.
        EXPECT_TRUE(popup->stampWhole->ActiveSelf());
        EXPECT_FALSE(popup->stampBroken->ActiveSelf());
        EXPECT_FALSE(popup->redCross->ActiveSelf());
        EXPECT_EQ(SpriteOf(popup->stampWholeImage), Tarnwick::DailyDealPictures::Get(c.whole).get());

        // Another 91 frames, about 1.7 s since the show in all, by which time the break has to be
        // over.
        world.Seconds(1.5);
        EXPECT_TRUE(popup->BreakAnimationDone());
        EXPECT_FALSE(popup->stampWhole->ActiveSelf());
        EXPECT_TRUE(popup->stampBroken->ActiveSelf());
        EXPECT_TRUE(popup->redCross->ActiveSelf());
        // A scale of exactly 1 shows that the cross and the score container have settled at full
        // size and were not caught halfway.
        EXPECT_FLOAT_EQ(popup->redCrossImage->GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(popup->scoreContainerImage->GetTransform().LocalScale().x, 1.0f);
        EXPECT_EQ(SpriteOf(popup->stampBrokenImageLeft), Tarnwick::DailyDealPictures::Get(c.left).get());
        EXPECT_EQ(SpriteOf(popup->stampBrokenImageRight), Tarnwick::DailyDealPictures::Get(c.right).get());
        // Each half must end on the rest position the popup itself holds for it, so the layout can
        // be moved without touching these lines.
        EXPECT_FLOAT_EQ(popup->stampBrokenImageLeft->GetTransform().LocalPosition().x, popup->stampLeftHalfRestX);
        EXPECT_FLOAT_EQ(popup->stampBrokenImageRight->GetTransform().LocalPosition().x, popup->stampRightHalfRestX);
        EXPECT_LT(popup->stampLeftHalfRestX, popup->stampRightHalfRestX);  // apart, not crossed
    }
}

// The close button writes the remote behaviour read as the daily deal service reads it, letter case
// aside; a text that names no behaviour writes nothing, and the lifecycle then ends the deal as the
// service's default (the table) does.
TEST(DailyDealFailPopupTest, CloseWritesTheRemoteDismissBehaviourInAnyLetterCase) {
    struct Case {
        const char* remote;  // null: the variable is not set
        std::optional<Action> action;
    };
    // Blanks around the word are dropped as well as its case being ignored, so " CALENDAR " opens
    // the calendar. A number is taken as the behaviour's value: "1" is the calendar, while "7"
    // belongs to no behaviour and writes nothing.
    for (const Case& c : {Case{nullptr, Action::ExitDailyDeal}, Case{"gameplay", Action::ExitDailyDeal},
                          Case{"Gameplay", Action::ExitDailyDeal}, Case{"calendar", Action::OpenCalendar},
                          Case{"Calendar", Action::OpenCalendar}, Case{" CALENDAR ", Action::OpenCalendar},
                          Case{"1", Action::OpenCalendar}, Case{"map", std::nullopt}, Case{"", std::nullopt},
                          Case{"7", std::nullopt}}) {
        SCOPED_TRACE(c.remote ? c.remote : "<unset>");
        PopupWorld world;
        std::vector<Variable> variables;
        // With a null remote the variable is left out altogether, so that case checks the default
        // and not the reading of a text.
        if (c.remote) variables.push_back(Text(DismissVariable, c.remote));
        world.Start(variables);
        world.StartDeal(Today, 8);
        world.SetTeamTricks(6);
        // Held here because the popup writes its action into this context, and the test reads it
        // after the popup has gone.
        auto context = Tarnwick::MakeContext();
        bool closed = false;
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, context,
                   [&closed](const Tarnwick::ContextPtr&) { closed = true; });
        world.TapButton("CloseButton");
        EXPECT_TRUE(closed);
        EXPECT_EQ(world.Live<DailyDealFailPopup>(), nullptr);
        EXPECT_EQ(ActionIn(context), c.action);
        // Checked in both directions: the error appears when no action was written, and must not
        // appear when one was.
        EXPECT_EQ(world.LoggedError("names no dismiss behaviour"), !c.action.has_value());
        // One reading: the service sends the player to the calendar exactly when the popup does.
        EXPECT_EQ(world.service->GetResultDismissType() == DailyDealResultDismissType::Calendar,
                  c.action == Action::OpenCalendar);
    }
}

TEST(DailyDealFailPopupTest, PlayAgainAlwaysAsksForANewAttempt) {
    // The three values would make the close button open the calendar, leave the deal or write
    // nothing; play again must come out the same under each of them.
    for (const char* remote : {"calendar", "gameplay", "map"}) {
        SCOPED_TRACE(remote);
        PopupWorld world;
        world.Start({Text(DismissVariable, remote)});
        world.StartDeal(Today, 8);
        world.SetTeamTricks(6);
        auto context = Tarnwick::MakeContext();
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, context);
        world.TapButton("PlayAgainButton");
        EXPECT_EQ(world.Live<DailyDealFailPopup>(), nullptr);
        EXPECT_EQ(ActionIn(context), Action::TryAgain);
    }
}

TEST(DailyDealFailPopupTest, ItsTextsFollowALanguageChangeWhileItIsOpen) {
    PopupWorld world;
    world.Start();
    world.StartDeal(Today, 8);
    world.SetTeamTricks(6);
    world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, Tarnwick::MakeContext());
    auto* popup = world.Live<DailyDealFailPopup>();
    ASSERT_NE(popup, nullptr);
    // Taken before the language changes, as a copy to compare with afterwards.
    const std::string english = PopupWorld::TextOf(popup->footerText);
    EXPECT_EQ(english, world.Localized("dailyDealFail_tooFewTricks"));
    world.SelectLanguage("fr");
    EXPECT_EQ(PopupWorld::TextOf(popup->footerText), world.Localized("dailyDealFail_tooFewTricks"));
    // Makes the check above mean something: if both languages had the same text, a popup that
    // never refreshed would pass it.
    EXPECT_NE(PopupWorld::TextOf(popup->footerText), english);
    const Runtime::Text* title = world.root->FindInChildren("Title")->GetComponent<Runtime::Text>();
    EXPECT_EQ(title->GetText(), world.Localized("dailyDealFail_title"));
    // The score is made of numbers, so the refresh must leave it as it was.
    EXPECT_EQ(PopupWorld::TextOf(popup->scoreText), "6 / 8");
}

// A lost deal through the game's lifecycle: the popup's buttons reach the lifecycle's close handler,
// which ends the deal at the table, opens the calendar or starts the failed day again.
TEST(DailyDealFailPopupTest, ALostDealEndsAsThePlayersButtonSays) {
    enum class Outcome { Table, Calendar, NewAttempt };
    struct Case {
        const char* remote;
        const char* button;
        Outcome outcome;
    };
    for (const Case& c :
         {Case{"Gameplay", "CloseButton", Outcome::Table}, Case{"Calendar", "CloseButton", Outcome::Calendar},
          Case{"Calendar", "PlayAgainButton", Outcome::NewAttempt}}) {
        SCOPED_TRACE(std::string(c.remote) + " " + c.button);
        PopupWorld world;
        world.Start({Text(DismissVariable, c.remote)});
        // Comes after Start(), which creates the service, calendar and remote values the lifecycle
        // is given, and before the evaluation, which the lifecycle has to be listening for.
        world.StartLifecycle();
        world.StartDeal(Day(2026, 3, 12), 8);  // a past day, so that a new attempt is of that day
        // 6 tricks against a target of 8 lose the deal, so the lifecycle itself asks for the fail
        // popup.
        world.Evaluate(6);
        ASSERT_NE(world.Live<DailyDealFailPopup>(), nullptr);
        EXPECT_EQ(world.requested, std::vector<std::string>{"Popup.DailyDealFailPopup"});
        // Forgets the notifications of the deal so far, so that the forfeit counted below can only
        // come from the button.
        world.posted.clear();
        world.TapButton(c.button);

        EXPECT_EQ(GameController::externalContext()->Get("dailyDealResolution").ConvertTo<int>("resolution"), 0);
        EXPECT_EQ(world.windowContexts.size(), c.outcome == Outcome::Calendar ? 1u : 0u);
        // Both leaving for the table and trying again forfeit the hand being played; opening the
        // calendar does not post that request.
        EXPECT_EQ(world.Posted("RequestForfeit") > 0, c.outcome != Outcome::Calendar);
        if (c.outcome == Outcome::NewAttempt) {
            // The new attempt starts asynchronously, so the test waits for the service to report
            // it before reading the record.
            ASSERT_TRUE(world.RunUntilReal([&world] { return world.service->IsActive(); }));
            EXPECT_EQ(world.service->GetCurrentGameData()->gameId, "2026-03-12");
            // StartDeal() made the first attempt and the button the second. The id above is the
            // failed day's, not the 14th's, so the retry did not fall back to today.
            EXPECT_EQ(world.service->GetCurrentGameData()->attempts, 2);
        } else {
            EXPECT_FALSE(world.service->IsActive());
        }
        EXPECT_FALSE(world.LoggedError("No dismiss action"));
    }
}

// ---- the victory popup ----

// The stamp is the one the service granted: a deal won after midnight is still its own day's deal.
TEST(DailyDealVictoryPopupTest, ShowsTheGrantedStampAndTheTeamsTricksOverTheTarget) {
    struct Case {
        const char* name;
        Runtime::DateTime day;
        int startDay, startHour, startMinute;
        int winDay, winHour;
        std::int32_t tricks;
        bool jeweled;
    };
    // The target is 7 in each case, and 7, 8 and 9 tricks all win here. The last case starts at
    // 23:50 on the 14th and is won at 00:10 on the 15th, and must still earn the jeweled stamp.
    for (const Case& c :
         {Case{"today", Today, 14, 10, 0, 14, 11, 7, true}, Case{"past day", PastDay, 14, 10, 0, 14, 11, 9, false},
          Case{"after midnight", Today, 14, 23, 50, 15, 0, 8, true}}) {
        SCOPED_TRACE(c.name);
        PopupWorld world;
        world.Start();
        world.StartLifecycle();
        // The clock is set twice: once before the deal starts and once before it is evaluated, so
        // the two moments can fall on different days.
        world.SetLocal(2026, 3, c.startDay, c.startHour, c.startMinute);
        world.StartDeal(c.day, 7);
        world.SetLocal(2026, 3, c.winDay, c.winHour, 10);
        world.Evaluate(c.tricks);
        const auto record = world.service->GetDailyDealGameData(c.day);
        // The stamp is granted asynchronously after the evaluation. The record is shared with the
        // service, so its state can be polled here until either stamp has been given.
        ASSERT_TRUE(world.RunUntilReal([&record] {
            return record->dayState == Tarnwick::DayState::NotEligibleJeweledStamp ||
                   record->dayState == Tarnwick::DayState::NotEligibleRegularStamp;
        }));
        world.Seconds(0.1);
        auto* popup = world.Live<DailyDealVictoryPopup>();
        ASSERT_NE(popup, nullptr);
        // The popup must hold the very record the service keeps, not a copy of it.
        EXPECT_EQ(popup->GameData(), record);
        EXPECT_TRUE(popup->_stampImage->IsEnabled());
        EXPECT_EQ(SpriteOf(popup->_stampImage), Tarnwick::DailyDealPictures::Stamp(c.jeweled).get());
        EXPECT_EQ(PopupWorld::TextOf(popup->_scoreText), std::to_string(c.tricks) + " / 7");

        world.TapButton("ContinueButton");
        EXPECT_EQ(world.Live<DailyDealVictoryPopup>(), nullptr);
        ASSERT_EQ(world.windowContexts.size(), 1u);
        // Continue asks for the calendar window and passes the stamp on as a number: 1 for the
        // jeweled one, 0 for the regular one.
        EXPECT_EQ(world.windowContexts[0]->Get("stampType").ConvertTo<int>("stampType"), c.jeweled ? 1 : 0);
    }
}

TEST(DailyDealVictoryPopupTest, WithoutTheDealsRecordItLogsAndFillsNothing) {
    // The record can be missing or be of the wrong type, here a text under the record's key; the
    // popup must treat the two alike.
    for (const auto& context :
         {Tarnwick::MakeContext(), Tarnwick::MakeContext({{"dailyDealGameData", "2026-03-14"}})}) {
        PopupWorld world;
        world.Start();
        // Tricks are available, so the empty score below shows that the popup stopped for want of
        // the record and not for want of a figure.
        world.SetTeamTricks(7);
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::VictoryPopupId, context);
        auto* popup = world.Live<DailyDealVictoryPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(world.LoggedError("No Daily Deal game data found in the context!"));
        EXPECT_EQ(PopupWorld::TextOf(popup->_scoreText), "");
        EXPECT_FALSE(popup->_stampImage->IsEnabled());
        // Even unfilled, the popup must still close, or the player would be stuck behind it.
        world.TapButton("ContinueButton");
        EXPECT_EQ(world.Live<DailyDealVictoryPopup>(), nullptr);
    }
}

// ---- the stamp explanation ----

TEST(DailyDealScoreContextualPopupTest, ShowsTheStampTheDealBeingPlayedIsWorth) {
    struct Case {
        Runtime::DateTime day;
        bool jeweled;
        const char* nameKey;
    };
    for (const Case& c :
         {Case{Today, true, "dailyDealScore_jeweledStamp"}, Case{PastDay, false, "dailyDealScore_regularStamp"}}) {
        SCOPED_TRACE(c.nameKey);
        PopupWorld world;
        world.Start();
        world.StartDeal(c.day, 8);
        // No context is passed: the popup learns which deal is being played from the service.
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::ScoreContextualPopupId);
        auto* popup = world.Live<DailyDealScoreContextualPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(SpriteOf(popup->stampImage), Tarnwick::DailyDealPictures::Stamp(c.jeweled).get());
        EXPECT_EQ(PopupWorld::TextOf(popup->stampNameText), world.Localized(c.nameKey));
        world.TapButton("CloseButton");
        EXPECT_EQ(world.Live<DailyDealScoreContextualPopup>(), nullptr);
    }
}

TEST(DailyDealScoreContextualPopupTest, WithoutADealItLogsAndKeepsTheStampAsMade) {
    PopupWorld world;
    world.Start();
    world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::ScoreContextualPopupId);
    auto* popup = world.Live<DailyDealScoreContextualPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(world.LoggedError("No Daily Deal game data found!"));
    // Made with the regular stamp and an empty name, the popup must change neither when there is
    // no deal to ask about.
    EXPECT_EQ(SpriteOf(popup->stampImage), popup->stampRegularSprite.get());
    EXPECT_EQ(PopupWorld::TextOf(popup->stampNameText), "");
}

}  // namespace
}  // namespace DailyDealPopupTests
