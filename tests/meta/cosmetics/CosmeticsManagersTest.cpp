/*
 * Runs the avatar, card back and table back managers against the fakes of CosmeticsWorld and
 * checks the current item, the reported unlock method, what is saved and what is granted. Apart
 * from the cases about missing set-up, a manager is built on gameData and initialized before use.
 * Bus observers and directly subscribed handlers write to one shared event list, which lets the
 * tests pin their order: avatar handlers run before the bus announcement, while card and table
 * views run after it.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CosmeticsTestSupport.h"
#include "meta/cosmetics/AvatarManager.h"
#include "meta/cosmetics/CardAestheticsManager.h"
#include "meta/cosmetics/TableAestheticsManager.h"

namespace CosmeticsTests {
namespace {

using ::testing::ElementsAre;
using AvatarType = IAvatarManager::AvatarType;

// What arrived on the bus under one name, with a copy of each context and the order of arrival among
// everything the test writes down.
class CosmeticsManagersTest : public CosmeticsWorld {
protected:
    // Copies the context on delivery, so later checks do not depend on the notification still
    // existing. A post without data is recorded as an empty context, which keeps one context for
    // each observed post.
    void Observe(const std::string& name) {
        NotificationManager::AddObserver(name, NotificationOwner(anchor), [this, name](const NotificationPtr& posted) {
            events.push_back(name);
            contexts.push_back(posted->data ? *posted->data : Context{});
        });
    }
    static std::string Text(const Context& context, std::string_view key) { return context.Get(key).ToString(); }

    // Serves as the owner the observers are registered under; the number it holds is never read.
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
    // Holds handler entries as well as bus names, so its positions do not match those in contexts,
    // which only Observe fills.
    std::vector<std::string> events;
    std::vector<Context> contexts;
};

TEST_F(CosmeticsManagersTest, APartnersAvatarChangeIsItsOwnAndIsAnnouncedAfterTheHandlers) {
    AvatarManager avatars(gameData);
    avatars.Initialize();
    inventory->amounts["avatarBear"] = 1;
    remote->strings[std::string(DefaultsVariable)] = R"({"avatarsPartner":"avatarBear"})";
    Observe("AvatarSelection");
    std::vector<AvatarType> changed;
    auto subscription =
        avatars.SubscribeAvatarChanged([this, &changed](AvatarType type, const Controller::DisplayDataPtr&) {
            changed.push_back(type);
            events.push_back("handler");
        });

    avatars.SetAvatar(AvatarType::Partner, "avatarWolf");

    EXPECT_THAT(changed, ElementsAre(AvatarType::Partner));
    EXPECT_THAT(events, ElementsAre("handler", "AvatarSelection"));
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(Text(contexts[0], "avatarId"), "avatarWolf");
    EXPECT_EQ(contexts[0].Get("avatarSeat").ToString(), "2");
    // The text comparison alone would also accept a string or a wider integer, so the stored type
    // is checked separately.
    EXPECT_TRUE(contexts[0].Get("avatarSeat").Is<std::int32_t>());
    EXPECT_EQ(Text(contexts[0], "avatarUnlockMethod"), "rewardedVideo");
    EXPECT_EQ(avatars.GetAvatar(AvatarType::Partner)->name, "avatarWolf");
    EXPECT_EQ(avatars.GetAvatar(AvatarType::Player)->name, "avatarFox");
    // Pending saves are flushed before the store is read. The partner's key is written and the
    // player's is absent, which shows that the seats are saved apart.
    Flush();
    EXPECT_EQ(store->GetString("UnlockableCosmeticsController.avatarsPartner.current"), "avatarWolf");
    EXPECT_FALSE(store->HasKey("UnlockableCosmeticsController.avatarsPlayer.current"));

    // The method is judged by the partner's own default list, which the remote object now fills.
    avatars.SetAvatar(AvatarType::Partner, "avatarBear");
    EXPECT_EQ(Text(contexts.back(), "avatarUnlockMethod"), "default");

    avatars.UnsubscribeAvatarChanged(subscription);
    // The handler list stays at the two changes made before unsubscribing, yet the last context
    // carries seat 1, so the bus still announces when no handler is left.
    avatars.SetAvatar(AvatarType::Partner, "avatarBear");
    avatars.SetAvatar(AvatarType::LeftOpponent, "avatarFox");
    EXPECT_THAT(changed, ElementsAre(AvatarType::Partner, AvatarType::Partner));
    EXPECT_EQ(contexts.back().Get("avatarSeat").ToString(), "1");
}

TEST_F(CosmeticsManagersTest, EverySeatSharesThePlayersListLocksAndSwitch) {
    AvatarManager avatars(gameData);
    avatars.Initialize();
    inventory->amounts["avatarFox"] = 1;
    // Three of the five avatars are locked at first. The random unlock opens one of them, which
    // leaves two.
    EXPECT_EQ(avatars.GetNumLocked(), 3);
    EXPECT_TRUE(avatars.IsUnlockButtonEnabled());
    EXPECT_TRUE(avatars.IsUnlocked("avatarFox"));
    EXPECT_FALSE(avatars.IsUnlocked("avatarWolf"));
    EXPECT_EQ(avatars.GetAllAvatars().size(), 5u);
    ASSERT_NE(avatars.RandomlyUnlockNewAvatar(), nullptr);
    EXPECT_EQ(avatars.GetNumLocked(), 2);
    // 4 lies past the four seats, so it must be refused rather than fall back to one of them.
    EXPECT_THROW(avatars.GetAvatar(static_cast<AvatarType>(4)), std::invalid_argument);
}

TEST_F(CosmeticsManagersTest, TheShippedUnlockedListGrantsTheBuiltInAvatarsOnce) {
    inventory->amounts["avatarCatCream"] = 0;  // held before, at nothing: not granted again
    AvatarManager avatars(gameData);
    avatars.Initialize();
    // The cream cat is missing because an inventory entry counts as held even when its amount is
    // 0.
    EXPECT_THAT(inventory->grants, ElementsAre("avatarPitbullGrey", "avatarBulldogBlack", "avatarTabbyBrown"));
    EXPECT_EQ(avatars.Controller(AvatarType::Player).GetUnlockMethod("avatarPitbullGrey"), "default");
    // The unlocked list feeds only the player's defaults, so the same avatar is reported
    // differently for the partner.
    EXPECT_EQ(avatars.Controller(AvatarType::Partner).GetUnlockMethod("avatarPitbullGrey"), "rewardedVideo");
    EXPECT_TRUE(debug->Errors().empty());

    // A second manager on the same inventory stands in for a restart. The first run's grants are
    // already entries there, so the count stays at three.
    AvatarManager restarted(gameData);
    restarted.Initialize();
    EXPECT_EQ(inventory->grants.size(), 3u);
}

TEST_F(CosmeticsManagersTest, TheRemoteUnlockedListReplacesTheShippedOne) {
    remote->strings["avatars.default.unlockedList"] = R"(["avatarBear"])";
    AvatarManager avatars(gameData);
    avatars.Initialize();
    // The shipped avatars are not granted as well: the remote list takes their place and is not
    // merged with them.
    EXPECT_THAT(inventory->grants, ElementsAre("avatarBear"));
    EXPECT_EQ(avatars.Controller(AvatarType::Player).GetUnlockMethod("avatarBear"), "default");
}

TEST_F(CosmeticsManagersTest, ABrokenRemoteUnlockedListFailsAfterTheSeatsAreInPlace) {
    // Empty text, an object instead of an array, and an array with a number in it. The last one
    // begins with a valid name and still grants nothing, so the whole list is checked before the
    // first grant.
    for (const char* text : {"", "{\"a\":1}", "[\"avatarBear\", 3]"}) {
        SCOPED_TRACE(text);
        inventory->grants.clear();
        remote->strings["avatars.default.unlockedList"] = text;
        AvatarManager avatars(gameData);
        EXPECT_THROW(avatars.Initialize(), std::runtime_error);
        EXPECT_TRUE(inventory->grants.empty());
        // The owl is put in the inventory and then chosen on the manager whose Initialize has just
        // thrown, which shows that its seats still work.
        inventory->amounts["avatarOwl"] = 1;
        avatars.SetAvatar(AvatarType::RightOpponent, "avatarOwl");
        EXPECT_EQ(avatars.GetAvatar(AvatarType::RightOpponent)->name, "avatarOwl");
    }
}

TEST_F(CosmeticsManagersTest, CardBacksAreAnnouncedBeforeTheViewsHearOfThem) {
    CardAestheticsManager cards(gameData);
    cards.Initialize();
    Observe("CardSelection");
    auto view = cards.SubscribeCardAestheticsChanged(
        [this](const Controller::DisplayDataPtr& item) { events.push_back("view:" + item->name); });

    AddDisplayAsset("cardBackRed");
    cards.SetCard("cardBackRed");
    EXPECT_THAT(events, ElementsAre("CardSelection", "view:cardBackRed"));
    EXPECT_EQ(Text(contexts[0], "cardId"), "cardBackRed");
    EXPECT_EQ(Text(contexts[0], "cardUnlockMethod"), "rewardedVideo");
    EXPECT_EQ(cards.GetCard()->name, "cardBackRed");

    // Choosing the card already in use is silent: neither the bus nor the view gets a second
    // event.
    cards.SetCard("cardBackRed");
    EXPECT_EQ(events.size(), 2u);
    cards.UnsubscribeCardAestheticsChanged(view);
    cards.SetCard("cardBackBlue");
    EXPECT_THAT(events, ElementsAre("CardSelection", "view:cardBackRed", "CardSelection"));
    EXPECT_EQ(Text(contexts.back(), "cardUnlockMethod"), "default");
}

TEST_F(CosmeticsManagersTest, TableBacksAreAnnouncedBeforeTheViewsHearOfThem) {
    // With the lock switch off nothing counts as locked, so the felt table can be chosen without
    // being held, and its unlock method says that everything is open.
    conditions->results[std::string(LockSwitch)] = false;
    TableAestheticsManager tables(gameData);
    tables.Initialize();
    Observe("TableSelection");
    auto view = tables.SubscribeTableAestheticsChanged(
        [this](const Controller::DisplayDataPtr& item) { events.push_back("view:" + item->name); });

    tables.SetTable("bigtableFelt");
    EXPECT_THAT(events, ElementsAre("TableSelection", "view:bigtableFelt"));
    EXPECT_EQ(Text(contexts[0], "tableId"), "bigtableFelt");
    EXPECT_EQ(Text(contexts[0], "tableUnlockMethod"), "rvDisabledAllUnlocked");
    EXPECT_THAT(NamesOf(tables.GetAllTables()), ElementsAre("tableGreen", "bigtableFelt"));
    EXPECT_EQ(tables.GetNumLocked(), 0);
}

TEST_F(CosmeticsManagersTest, AManagerWithoutItsControllerSaysWhy) {
    CardAestheticsManager cards(gameData);
    // EXPECT_THROW checks only the type, so the inner catch checks the message and rethrows for
    // the outer check to see.
    EXPECT_THROW(
        {
            try {
                cards.GetCard();
            } catch (const std::logic_error& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("Initialize has not run"));
                throw;
            }
        },
        std::logic_error);

    auto emptyData = std::make_shared<LeagueTests::FakeGameData>();
    TableAestheticsManager tables(emptyData);
    // With no table data the first Initialize returns quietly and leaves the manager
    // uninitialized; the reason comes out only when GetTable is called. A second Initialize throws
    // all the same.
    tables.Initialize();
    EXPECT_FALSE(tables.IsInitialized());
    EXPECT_THROW(
        {
            try {
                tables.GetTable();
            } catch (const std::logic_error& e) {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("[tableBacks] is missing"));
                throw;
            }
        },
        std::logic_error);
    EXPECT_THROW(tables.Initialize(), std::logic_error);

    AvatarManager avatars(emptyData);
    // The avatar manager follows the same pattern on empty data: Initialize is quiet and the first
    // read of a seat throws.
    avatars.Initialize();
    EXPECT_THROW(avatars.GetAvatar(AvatarType::Partner), std::logic_error);
}

}  // namespace
}  // namespace CosmeticsTests
