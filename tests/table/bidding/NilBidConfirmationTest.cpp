/*
 * Opens the two nil-bid popups through the popup system and checks their wording and their
 * answers. Each case builds its own world, sets the rules or the context first, shows the popup
 * without awaiting it, and runs 30 frames before looking it up. The confirmation popup answers
 * twice, by writing "value" into the context it was given and by posting NilBidConfirmationResult.
 * The partner popup just explains and closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "table/bidding/PartnerNilBidConfirmationPopup.h"
#include "tests/table/bidding/BiddingTestSupport.h"

namespace BiddingTests {
namespace {

// The rules hold the penalty as a negative number while the sentence is expected to quote it
// without the sign: -50 reads "lose 50 points".
struct RulesCase {
    const char* name;
    int bonus;
    int penalty;
    const char* loss;
    const char* gain;
};

TEST(NilBidConfirmationTest, TheSentenceQuotesTheLossAndTheGainOfTheRulesInPlay) {
    // The third row has a different bonus and penalty, so a sentence that took both numbers from
    // one rule would fail there.
    const std::vector<RulesCase> cases{{"standard rules", 100, -100, "lose 100 points", "gain 100 points"},
                                       {"first-game rules", 50, -50, "lose 50 points", "gain 50 points"},
                                       {"a milder penalty", 100, -50, "lose 50 points", "gain 100 points"}};
    for (const RulesCase& c : cases) {
        BiddingWorld world;
        world.model->rules.nilBidBonus = c.bonus;
        world.model->rules.nilBidPenalty = c.penalty;
        world.Show(PopupType::PriorityPopup, std::string(NilBidConfirmationPopup::PopupId), MakeContext({{"value", -1}}))
            .Forget();
        world.Frames(30);
        auto* popup = world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId));
        ASSERT_NE(popup, nullptr) << c.name;
        const std::string& text = popup->popupText->GetText();
        EXPECT_NE(text.find(c.loss), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.gain), std::string::npos) << c.name << ": " << text;
    }
}

// One row per button: the number expected in the context afterwards and the notification, written
// as name and argument joined by a colon.
struct AnswerCase {
    const char* name;
    bool useContinue;
    int value;
    const char* heard;
};

// The test keeps its own pointer to the context, because the answer is written into that shared
// object and is read after the popup is gone.
TEST(NilBidConfirmationTest, ContinueAnswersZeroAndYesWhileBackAnswersMinusOneAndNo) {
    for (const AnswerCase& c : {AnswerCase{"continue", true, 0, "NilBidConfirmationResult:yes"},
                                AnswerCase{"back", false, -1, "NilBidConfirmationResult:no"}}) {
        BiddingWorld world;
        world.Listen("NilBidConfirmationResult");
        // The value starts at -1, which is also the answer of the back button. In that row it is
        // the notification and the close count that show the click took effect.
        auto context = MakeContext({{"value", -1}});
        int closes = 0;
        world.Show(PopupType::PriorityPopup, std::string(NilBidConfirmationPopup::PopupId), context,
                   [&closes](const ContextPtr&) { ++closes; })
            .Forget();
        world.Frames(30);
        auto* popup = world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId));
        ASSERT_NE(popup, nullptr);
        (c.useContinue ? popup->_continueButton : popup->_closeButton)->Click();
        world.Frames(30);
        // 99 is neither answer, so it cannot pass for one.
        std::int32_t value = 99;
        ASSERT_TRUE(context->TryGetAs("value", value));
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(world.heard, std::vector<std::string>{c.heard}) << c.name;
        // One click must run the close callback exactly once, and the lookup below must no longer
        // find the popup.
        EXPECT_EQ(closes, 1) << c.name;
        EXPECT_EQ(world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId)), nullptr);
    }
}

// With no context there is nowhere to write the answer, so the click must neither post a result
// nor close the popup.
TEST(NilBidConfirmationTest, WithoutAValueToAnswerInTheButtonsDoNothing) {
    BiddingWorld world;
    world.Listen("NilBidConfirmationResult");
    world.Show(PopupType::PriorityPopup, std::string(NilBidConfirmationPopup::PopupId)).Forget();
    world.Frames(30);
    auto* popup = world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId));
    ASSERT_NE(popup, nullptr);
    popup->_continueButton->Click();
    world.Frames(30);
    EXPECT_TRUE(world.heard.empty());
    EXPECT_NE(world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId)), nullptr);
}

// This popup takes a null context, since it asks nothing. The bonus is set to 50 so that the
// sentence shows it comes from the rules in play.
TEST(NilBidConfirmationTest, ThePartnersNilIsExplainedWithTheBonusAndClosesOnContinue) {
    BiddingWorld world;
    world.model->rules.nilBidBonus = 50;
    bool closed = false;
    world.Show(PopupType::PriorityPopup, std::string(PartnerNilBidConfirmationPopup::PopupId), nullptr,
               [&closed](const ContextPtr&) { closed = true; })
        .Forget();
    world.Frames(30);
    auto* popup = world.Find<PartnerNilBidConfirmationPopup>(std::string(PartnerNilBidConfirmationPopup::PopupId));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupText->GetText(),
              "Your partner went Nil. When someone goes Nil, they are trying to avoid tricks to gain 50 points.");
    // Unlike the confirmation popup without a context, continue closes this one, seen through the
    // callback given to Show.
    popup->_continueButton->Click();
    world.Frames(30);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace BiddingTests
