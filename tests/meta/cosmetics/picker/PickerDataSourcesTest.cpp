/*
 * Tests the adapters that give the picker one interface over avatars, card backs and tables, and
 * the factory that chooses among them from a context. The factory reads the kind, and for avatars
 * the seat, and the source then turns to its manager for items, locks and the current choice.
 * Storing a choice goes through the manager, and for the player's own cosmetics it also posts a
 * profile change. The managers are fakes from the shared fixture, which also records the posts
 * with their data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "meta/cosmetics/picker/PickerDataSources.h"
#include "tests/meta/cosmetics/picker/PickerTestSupport.h"
#include "ui/localization/LocalizationManager.h"

namespace PickerTests {
namespace {

using GameCosmetics::DataSources::AvatarsPickerDataSource;
using GameCosmetics::DataSources::GameCosmeticsDataSourceFactory;

// Keeps the order of the items, so a comparison checks the order as well as the names. With the
// flag set, locked items are left out.
std::vector<std::string> Names(const std::vector<GameCosmeticItem>& items, bool unlockedOnly = false) {
    std::vector<std::string> names;
    for (const auto& item : items)
        if (!unlockedOnly || item.IsUnlocked) names.push_back(item.AssetName());
    return names;
}

std::string L(std::string_view key) { return LocalizationManager::Localize(key); }

class PickerDataSourcesTest : public PickerWorld {};

// Each kind's source over its manager: texts, the current item, the list in the manager's order with its
// locks, the unlock switch, the grant, and what a commit stores and reports.
TEST_F(PickerDataSourcesTest, EachKindAdaptsItsManager) {
    // What one source is expected to show and do. The four text fields are localization keys and
    // not the texts themselves.
    struct Case {
        GameCosmeticsType type;
        // Matters for avatars only: 0 is the player, 1 the left opponent, 2 the partner and 3 the
        // right opponent.
        int seat;
        const char* title;
        const char* subtitle;
        const char* unlockTitle;
        const char* unlockSubtitle;
        std::vector<std::string> all;
        // The part of the full list that is open at the start, in the same order.
        std::vector<std::string> unlocked;
        const char* choice;
        const char* profileChangeType;  // null: no "PlayerProfileChange"
    };
    const std::vector<Case> cases{
        {GameCosmeticsType::Avatar, 0, "avatarSelector_myAvatar", "avatarSelector_changeYourAvatar",
         "avatarSelector_avatarUnlocked", "avatarSelector_newAvatar", {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"},
         {"avatarFox", "avatarOwl"}, "avatarOwl", "avatar"},
        {GameCosmeticsType::Avatar, 1, "avatarSelector_opponent1", "avatarSelector_changeLeftAvatar",
         "avatarSelector_avatarUnlocked", "avatarSelector_newAvatar", {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"},
         {"avatarFox", "avatarOwl"}, "avatarOwl", nullptr},
        {GameCosmeticsType::Avatar, 2, "avatarSelector_myPartner", "avatarSelector_changePartnerAvatar",
         "avatarSelector_avatarUnlocked", "avatarSelector_newAvatar", {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"},
         {"avatarFox", "avatarOwl"}, "avatarOwl", nullptr},
        {GameCosmeticsType::Avatar, 3, "avatarSelector_opponent2", "avatarSelector_changeRightAvatar",
         "avatarSelector_avatarUnlocked", "avatarSelector_newAvatar", {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"},
         {"avatarFox", "avatarOwl"}, "avatarOwl", nullptr},
        {GameCosmeticsType::CardBack, 0, "CardBackSelector_title", "CardBackSelector_subtitle",
         "CardBackSelector_unlocked_title", "CardBackSelector_unlocked_subtitle", {"cardBackBlue", "cardBackRed"},
         {"cardBackBlue"}, "cardBackBlue", "card back"},
        {GameCosmeticsType::Table, 0, "TableTopSelector_title", "TableTopSelector_subtitle",
         "TableTopSelector_unlocked_title", "TableTopSelector_unlocked_subtitle", {"tableGreen", "tableBlue", "tableSand"},
         {"tableGreen"}, "tableGreen", "table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        // Rows share one fixture, so without clearing, the post from the player's row would still
        // be there when an opponent's row expects none.
        posts.clear();
        postData.clear();
        // The kind is passed as the enumeration value here; the factory test below passes it as a
        // number.
        auto source = GameCosmeticsDataSourceFactory::CreateDataSource(
            Tarnwick::MakeContext({{"cosmeticsType", c.type}, {"playerSeat", c.seat}}));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->PopupTitle(), L(c.title));
        // The comparison above would also hold if both sides were merely the key, and this rules
        // that out.
        EXPECT_NE(source->PopupTitle(), c.title) << "the shipped texts hold the key";
        EXPECT_EQ(source->PopupSubtitle(), L(c.subtitle));
        EXPECT_EQ(source->UnlockPopupTitle(), L(c.unlockTitle));
        EXPECT_EQ(source->UnlockPopupSubtitle(), L(c.unlockSubtitle));
        EXPECT_TRUE(source->CurrentItem().IsUnlocked);
        EXPECT_EQ(Names(source->AllItems()), c.all);
        // The same list as the line before, so the locked items are present there and marked as
        // locked.
        EXPECT_EQ(Names(source->AllItems(), true), c.unlocked);
        EXPECT_TRUE(source->IsUnlockRandomItemEnabled());

        // Choosing the current one again still reports it.
        source->SetCurrentItem(GameCosmeticItem::WrapToUnlocked(Item(c.choice)));
        // Other players' avatars are stored without a post, since they are not part of the
        // player's profile.
        if (c.profileChangeType) {
            // Fatal, because the next lines read the first post's data.
            ASSERT_EQ(posts, std::vector<std::string>{"PlayerProfileChange"});
            EXPECT_EQ(postData[0]->Get("profileChangeType").ToString(), c.profileChangeType);
            EXPECT_EQ(postData[0]->Get("profileChangeId").ToString(), c.choice);
        } else {
            EXPECT_TRUE(posts.empty());
        }
    }
    // Each seat writes to its own entry: these two come from the rows with seats 1 and 2.
    EXPECT_EQ(avatars->current[AvatarType::LeftOpponent], "avatarOwl");
    EXPECT_EQ(avatars->current[AvatarType::Partner], "avatarOwl");
    // cardBackBlue was already current, and the source passed it on to the manager all the same.
    EXPECT_EQ(cards->kind.sets, std::vector<std::string>{"cardBackBlue"});
}

TEST_F(PickerDataSourcesTest, TheRandomUnlockIsOfferedOnlyWhileSomethingIsLockedAndLockingIsOn) {
    CardBacksPickerDataSource source;
    // Of the two card backs only cardBackRed is locked, so the random choice has one possible
    // result.
    const GameCosmeticItem won = source.UnlockRandomItem();
    EXPECT_EQ(won.AssetName(), "cardBackRed");
    EXPECT_TRUE(won.IsUnlocked);
    EXPECT_FALSE(source.IsUnlockRandomItemEnabled()) << "all unlocked, though the switch is on";

    TableBacksPickerDataSource tablesSource;
    // Here the opposite holds: tableBlue and tableSand are not owned, but the switch is off, so no
    // unlock is offered and the whole list reads as unlocked.
    tables->kind.unlockSwitch = false;
    EXPECT_FALSE(tablesSource.IsUnlockRandomItemEnabled());
    EXPECT_EQ(Names(tablesSource.AllItems(), true), (std::vector<std::string>{"tableGreen", "tableBlue", "tableSand"}));
}

TEST_F(PickerDataSourcesTest, TheFactoryFallsBackOnTheDummyAndRefusesUnknownKinds) {
    // A missing kind is reported and answered with a placeholder, so the caller still gets a
    // source it can show.
    auto dummy = GameCosmeticsDataSourceFactory::CreateDataSource(Tarnwick::MakeContext({{"playerSeat", 2}}));
    ASSERT_EQ(debug->Find(TestSupport::RecordingDebug::Level::Error, "cosmeticsType not found in context: ").size(), 1u);
    EXPECT_EQ(debug->Errors()[0].category, "GameCosmeticsDataSourceFactory");
    // The error text includes the context's contents, which helps to find the caller that left the
    // kind out.
    EXPECT_NE(debug->Errors()[0].text.find("playerSeat"), std::string::npos);
    EXPECT_EQ(dummy->PopupTitle(), "Error");
    EXPECT_EQ(dummy->UnlockPopupSubtitle(), "Error");
    EXPECT_TRUE(dummy->AllItems().empty());
    EXPECT_FALSE(dummy->IsUnlockRandomItemEnabled());
    EXPECT_FALSE(dummy->CurrentItem().IsUnlocked);
    // The placeholder has nothing to give, so its result carries no display data and callers have
    // to allow for that.
    EXPECT_EQ(dummy->UnlockRandomItem().DisplayData, nullptr);

    // The kind as a plain number reads the same as the enumeration.
    auto byNumber = GameCosmeticsDataSourceFactory::CreateDataSource(Tarnwick::MakeContext({{"cosmeticsType", 2}}));
    // The sources share one interface, so the cast is what shows which class was made: number 2 is
    // the card backs.
    EXPECT_NE(dynamic_cast<CardBacksPickerDataSource*>(byNumber.get()), nullptr);
    auto avatar = GameCosmeticsDataSourceFactory::CreateDataSource(Tarnwick::MakeContext({{"cosmeticsType", 0}}));
    ASSERT_NE(dynamic_cast<AvatarsPickerDataSource*>(avatar.get()), nullptr);
    // No seat was given, so the avatar source takes the player's own.
    EXPECT_EQ(dynamic_cast<AvatarsPickerDataSource*>(avatar.get())->Type(), AvatarType::Player);

    // A kind that is present but unknown throws at once, unlike a missing one, which gets the
    // placeholder.
    EXPECT_THROW(GameCosmeticsDataSourceFactory::CreateDataSource(Tarnwick::MakeContext({{"cosmeticsType", 3}})),
                 std::out_of_range);
    // A seat out of range passes creation and fails only when something that depends on the seat
    // is read.
    auto badSeat = GameCosmeticsDataSourceFactory::CreateDataSource(
        Tarnwick::MakeContext({{"cosmeticsType", GameCosmeticsType::Avatar}, {"playerSeat", 4}}));
    EXPECT_THROW(badSeat->PopupTitle(), std::out_of_range);
    // The unlock title is the same for all seats, so it still works with the bad one.
    EXPECT_EQ(badSeat->UnlockPopupTitle(), L("avatarSelector_avatarUnlocked"));
}

TEST_F(PickerDataSourcesTest, AChoiceWithoutDisplayDataIsNeverStored) {
    AvatarsPickerDataSource source(AvatarType::Player);
    // Marked as unlocked but with no asset behind it, so the missing display data alone has to
    // stop the store.
    source.SetCurrentItem(GameCosmeticItem::WrapToUnlocked(nullptr));
    EXPECT_TRUE(avatars->kind.sets.empty());
    EXPECT_EQ(avatars->current[AvatarType::Player], "avatarFox");
    // The post is skipped along with the store, although choosing the current item again does
    // post.
    EXPECT_TRUE(posts.empty());
}

}  // namespace
}  // namespace PickerTests
