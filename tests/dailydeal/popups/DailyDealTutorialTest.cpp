/*
 * Checks the tutorial popup's first and third pages against the remote variables that steer them,
 * and the composed three-trophies picture against the cups it is made from. The page test builds a
 * world for each case, because the variables are handed over in Start(), before the popup is
 * shown. The picture test needs no world and compares single pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dailydeal/TrophyPictures.h"
#include "tests/dailydeal/popups/DailyDealPopupTestSupport.h"

namespace DailyDealPopupTests {
namespace {

// The two forms of the third page, each with its own picture and description.
enum class Trophies { Three, One };

// The first page follows the event the service judges deals by (a name it does not know is logged and
// judged as bid met), the third the month's trophy count (a count other than 1 or 3 keeps the page as
// it was made: the three trophies).
TEST(DailyDealTutorialTest, ItsPagesFollowTheRemoteVictoryConditionAndTrophyCount) {
    struct Case {
        const char* variant;    // null: not set
        std::int64_t trophies;  // 0: not set
        const char* pageOneKey;
        Trophies shown;
        bool variantLogged;
    };
    // The variant is matched whatever its letter case, so "roundover" works like "RoundOver".
    // "Sideways" with 2 trophies takes both fallbacks at once: bid met on page one, three trophies
    // on page three.
    for (const Case& c : {Case{nullptr, 0, "dailyDealTutorial_bidMet", Trophies::Three, false},
                          Case{"RoundOver", 1, "dailyDealTutorial_roundOver", Trophies::One, false},
                          Case{"roundover", 3, "dailyDealTutorial_roundOver", Trophies::Three, false},
                          Case{"BidMet", 1, "dailyDealTutorial_bidMet", Trophies::One, false},
                          Case{"Sideways", 2, "dailyDealTutorial_bidMet", Trophies::Three, true}}) {
        SCOPED_TRACE(std::string(c.variant ? c.variant : "<unset>") + " " + std::to_string(c.trophies));
        PopupWorld world;
        std::vector<Variable> variables;
        if (c.variant) variables.push_back(Text("dailyCalendar.victoryConditionVariant", c.variant));
        if (c.trophies) variables.push_back(Number("dailyCalendar.trophyCount", c.trophies));
        world.Start(variables);
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::TutorialPopupId);
        ASSERT_NE(world.Live<DailyDealTutorialPopup>(), nullptr);
        auto* page1 = world.root->GetComponentInChildren<DailyDealTutorialPage1>();
        auto* page3 = world.root->GetComponentInChildren<DailyDealTutorialPage3>();
        ASSERT_NE(page1, nullptr);
        ASSERT_NE(page3, nullptr);

        EXPECT_EQ(PopupWorld::TextOf(page1->descText), world.Localized(c.pageOneKey));
        EXPECT_EQ(world.LoggedError("dailyCalendar.victoryConditionVariant"), c.variantLogged);
        if (c.shown == Trophies::One) {
            EXPECT_EQ(page3->tutorialImage->GetSprite(),
                      Tarnwick::TrophyPictures::Collection().oneTrophyMonthImage.ForMonth(3));
            EXPECT_EQ(PopupWorld::TextOf(page3->trophyDescription), world.Localized("dailyDealTutorial_oneTrophy"));
        } else {
            EXPECT_EQ(page3->tutorialImage->GetSprite(), page3->threeTrophiesSprite);
            EXPECT_EQ(PopupWorld::TextOf(page3->trophyDescription),
                      world.texts->GetTextFromLocId("dailyDealTutorial_threeTrophies",
                                                    {Tarnwick::Value(10), Tarnwick::Value(20)}));
        }
        world.TapButton("CloseButton");
        EXPECT_EQ(world.Live<DailyDealTutorialPopup>(), nullptr);
    }
}

// The three cups of the month stand side by side in one picture, each whole and in its own place.
TEST(DailyDealTutorialTest, TheThreeTrophiesPictureHoldsTheMonthsCupsInOrder) {
    const auto picture = DailyDealPopupTemplates::ThreeTrophiesPicture(5);
    ASSERT_NE(picture, nullptr);
    const auto& collection = Tarnwick::TrophyPictures::Collection();
    const std::vector<std::shared_ptr<const Runtime::Sprite>> cups{collection.threeTrophyMonthImage1.ForMonth(5),
                                                                   collection.threeTrophyMonthImage2.ForMonth(5),
                                                                   collection.threeTrophyMonthImage3.ForMonth(5)};
    // The cups are square with this side and stand 24 pixels apart, so the picture is three sides
    // and two gaps wide.
    const int size = Tarnwick::TrophyPictures::PixelSize;
    EXPECT_EQ(picture->Size(), Runtime::Vector2(3 * size + 2 * 24, size));
    const Runtime::Texture& composed = *picture->GetTexture();
    for (int cup = 0; cup < 3; ++cup) {
        SCOPED_TRACE(cup);
        const Runtime::Texture& source = *cups[static_cast<std::size_t>(cup)]->GetTexture();
        // Cup 0 starts at 0, cup 1 at size + 24 and cup 2 at 2 * size + 48, which puts the last
        // cup's right edge exactly at the picture's width.
        const int left = cup * (size + 24);
        // The centre alone would also match a mirrored cup; the two points off the centre catch a
        // flipped or shifted one.
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{size / 2, size / 2}, {size / 3, size / 4}, {2 * size / 3, 3 * size / 4}})
            EXPECT_EQ(composed.PixelAt(left + x, y), source.PixelAt(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace DailyDealPopupTests
