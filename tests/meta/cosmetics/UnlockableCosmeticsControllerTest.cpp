/*
 * Checks how a controller settles on a row's current cosmetic, and how it stores, announces and
 * unlocks items. A stored choice is taken if it is unlocked; otherwise the remote default or the
 * row's fallback applies and is granted if it is not owned. Controllers are built over the
 * fixture's doubles, and results are read back from the inventory, the debug lines and the store.
 * A selection reaches the store only after a flush, so tests that look at the key afterwards flush
 * first.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "CosmeticsTestSupport.h"
#include "runtime/util/Random.h"

namespace CosmeticsTests {
namespace {

using ::testing::ElementsAre;
using Level = TestSupport::RecordingDebug::Level;

class UnlockableCosmeticsControllerTest : public CosmeticsWorld {};

// No choice is stored and no remote text is set, so the name resolves to index 0 of
// "avatarFallbacks". The inventory holds none of it, and resolving the name adds one.
TEST_F(UnlockableCosmeticsControllerTest, FirstStartsTakeTheFallbackAndGrantItOnlyOnce) {
    auto player = Make("avatarsPlayer");
    EXPECT_EQ(player->CurrentItemName(), "avatarFox");
    EXPECT_EQ(inventory->amounts["avatarFox"], 1);
    EXPECT_EQ(debug->Find(Level::Log, Controller::FallbackConfigLine).size(), 1u);
    EXPECT_EQ(debug->Find(Level::Log, Controller::FallbackConfigLine)[0].category, Controller::DebugCategory);
    // The default is not stored: it is what the next start resolves again.
    EXPECT_FALSE(store->HasKey(player->StorageKey()));
    // Without a remote list the fallback group is the default-unlocked list.
    EXPECT_EQ(player->GetUnlockMethod("avatarFox"), "default");
    // In the unlock pool but not in the fallback group, so it has to be earned.
    EXPECT_EQ(player->GetUnlockMethod("avatarBear"), "rewardedVideo");

    // Each new controller resolves the same default again, finds one already held and adds
    // nothing.
    for (int restart = 0; restart < 3; ++restart) {
        auto again = Make("avatarsPlayer");
        EXPECT_EQ(again->CurrentItemName(), "avatarFox");
    }
    EXPECT_EQ(inventory->amounts["avatarFox"], 1);
    EXPECT_EQ(inventory->GrantsOf("avatarFox"), 1);
}

TEST_F(UnlockableCosmeticsControllerTest, AnOwnedDefaultIsNotGrantedAgain) {
    // Set directly, so the grant log starts empty and any entry in it would come from the
    // controller.
    inventory->amounts["avatarFox"] = 2;
    EXPECT_EQ(Make("avatarsPlayer")->CurrentItemName(), "avatarFox");
    EXPECT_EQ(inventory->grants.size(), 0u);
}

TEST_F(UnlockableCosmeticsControllerTest, TheRemoteObjectNamesEachRowsDefaultAndTheDefaultUnlockedList) {
    remote->strings[std::string(DefaultsVariable)] = R"({"avatarsPlayer":"avatarOwl","cardBacks":"cardBackBlue"})";
    auto player = Make("avatarsPlayer");
    EXPECT_EQ(player->CurrentItemName(), "avatarOwl");
    EXPECT_EQ(inventory->amounts["avatarOwl"], 1);
    // The list collects the values of the whole object and not just this row's, so a card back
    // turns up in an avatar controller's list.
    EXPECT_THAT(player->DefaultUnlockedValues(), ElementsAre("avatarOwl", "cardBackBlue"));
    EXPECT_TRUE(debug->Find(Level::Log, Controller::FallbackConfigLine).empty());
    // A row the object does not name falls back.
    EXPECT_EQ(Make("avatarsPartner")->CurrentItemName(), "avatarOwl");
    // The partner's fallback, index 1, is also avatarOwl, the player's remote default. The name
    // alone could not tell the two routes apart; this log line does.
    EXPECT_EQ(debug->Find(Level::Log, Controller::FallbackConfigLine).size(), 1u);
}

// With no remote service at all nothing is logged, unlike a service that merely has no text for
// the variable, which logs one line.
TEST_F(UnlockableCosmeticsControllerTest, WithoutRemoteValuesTheFallbackIsTakenSilently) {
    // Only this set of services loses the remote values; the container keeps its own for other
    // controllers.
    Controller::Services bare = Controller::Services::FromGameSystems();
    bare.remoteValues = nullptr;
    Controller partner(*gameData->GetData<Controller::Parameters>("avatarsPartner"), "avatar", bare);
    EXPECT_EQ(partner.CurrentItemName(), "avatarOwl");
    EXPECT_TRUE(debug->Find(Level::Log, Controller::FallbackConfigLine).empty());
}

TEST_F(UnlockableCosmeticsControllerTest, AStoredChoiceCountsOnlyWhileItIsUnlocked) {
    struct Case {
        const char* what;
        std::string stored;
        bool owned;
        bool locking;
        std::string expected;
    };
    // For example, a stored avatarWolf that is not owned gives avatarFox, one grant of it and one
    // warning holding "[avatarWolf]" while locking is on. With locking off the same text is
    // accepted, with no grant and no warning.
    const std::vector<Case> cases = {
        {"owned", "avatarBear", true, true, "avatarBear"},
        {"not owned (an edited store)", "avatarWolf", false, true, "avatarFox"},
        {"not owned, locking off", "avatarWolf", false, false, "avatarWolf"},
        {"empty text", "", false, true, "avatarFox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture. Without clearing, the avatarFox granted in the second row
        // would still be held in the last one, which expects a fresh grant.
        inventory->amounts.clear();
        inventory->grants.clear();
        debug->lines.clear();
        if (c.owned) inventory->amounts[c.stored] = 1;
        conditions->results[std::string(LockSwitch)] = c.locking;
        // Written straight to the store under the controller's key format, as if an earlier run
        // had saved it.
        store->SetString("UnlockableCosmeticsController.avatarsPlayer.current", c.stored);

        auto player = Make("avatarsPlayer");
        EXPECT_EQ(player->CurrentItemName(), c.expected);
        const auto current = player->GetCurrentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->name, c.expected);
        const bool fellBack = c.expected != c.stored;
        EXPECT_EQ(inventory->GrantsOf("avatarFox"), fellBack ? 1 : 0);
        EXPECT_EQ(debug->Find(Level::Warning, "[" + c.stored + "]").size(), fellBack ? 1u : 0u);
    }
}

TEST_F(UnlockableCosmeticsControllerTest, ASelectionIsAnnouncedStoredAndReadBackAfterARestart) {
    // The item has to be owned for the restart at the end, since a stored choice that is locked
    // would be replaced by the fallback.
    inventory->amounts["avatarBear"] = 1;
    auto partner = Make("avatarsPartner");
    // Declared before the subscription because its callback keeps a reference to this vector.
    std::vector<std::string> announced;
    auto subscription = partner->SubscribeCurrentValueChanged(
        [&announced](const Controller::DisplayDataPtr& item) { announced.push_back(item ? item->name : "<none>"); });

    partner->SetCurrentItemName("avatarBear");
    // The event has already arrived although no frame has run, so listeners are called within the
    // setter.
    EXPECT_THAT(announced, ElementsAre("avatarBear"));
    EXPECT_EQ(partner->CurrentItemName(), "avatarBear");
    // Queued, not written, until the frame's writes are applied.
    EXPECT_FALSE(store->HasKey("UnlockableCosmeticsController.avatarsPartner.current"));
    Flush();
    EXPECT_EQ(store->GetString("UnlockableCosmeticsController.avatarsPartner.current"), "avatarBear");

    // The same name again: no event and nothing queued.
    partner->SetCurrentItemName("avatarBear");
    EXPECT_EQ(announced.size(), 1u);
    // The flush above emptied the queue, so a pending save here could only come from the repeated
    // selection.
    EXPECT_FALSE(PrefsManager::NeedSave());

    // Destroying the controller drops its cached choice, so the next one can know the name only
    // from the store.
    partner.reset();
    auto restarted = Make("avatarsPartner");
    EXPECT_EQ(restarted->CurrentItemName(), "avatarBear");
    // The player's row has its own key and is not touched by the partner's choice.
    EXPECT_EQ(Make("avatarsPlayer")->CurrentItemName(), "avatarFox");
}

TEST_F(UnlockableCosmeticsControllerTest, WithLockingOffEverythingIsUnlocked) {
    // Nothing is granted in this test, so avatarWolf is open purely because of the switch.
    conditions->results[std::string(LockSwitch)] = false;
    auto player = Make("avatarsPlayer");
    EXPECT_FALSE(player->IsUnlockButtonEnabled());
    EXPECT_TRUE(player->IsUnlocked("avatarWolf"));
    EXPECT_EQ(player->GetNumLocked(), 0);
    EXPECT_EQ(player->RandomlyUnlockNewItem(), nullptr);
    EXPECT_EQ(debug->Find(Level::Error, Controller::NothingLockedError).size(), 1u);
    // The switch outranks the default-unlocked list: with locking on, avatarFox would answer
    // "default".
    EXPECT_EQ(player->GetUnlockMethod("avatarFox"), "rvDisabledAllUnlocked");
    EXPECT_EQ(player->GetUnlockMethod("avatarWolf"), "rvDisabledAllUnlocked");
}

TEST_F(UnlockableCosmeticsControllerTest, RandomUnlocksGrantOneLockedPoolItemUntilNoneIsLeft) {
    inventory->amounts["avatarOwl"] = 1;
    auto player = Make("avatarsPlayer");
    // avatarFox is still locked here, because the default is granted when the current name is
    // resolved and not when the controller is built. The names come in pool order.
    EXPECT_THAT(player->GetLockedItemNames(), ElementsAre("avatarFox", "avatarBear", "avatarWolf"));

    std::vector<std::string> unlocked;
    for (int i = 0; i < 3; ++i) {
        const std::size_t grantsBefore = inventory->grants.size();
        auto item = player->RandomlyUnlockNewItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(inventory->grants.size(), grantsBefore + 1);
        EXPECT_EQ(inventory->amounts[item->name], 1);
        unlocked.push_back(item->name);
        // Starting from three locked items, the draws leave 2, 1 and 0.
        EXPECT_EQ(player->GetNumLocked(), 2 - i);
    }
    // The draw order is random, so only the set of names is fixed.
    EXPECT_THAT(unlocked, ::testing::UnorderedElementsAre("avatarFox", "avatarBear", "avatarWolf"));
    EXPECT_EQ(player->RandomlyUnlockNewItem(), nullptr);
    EXPECT_EQ(debug->Find(Level::Error, Controller::NothingLockedError).size(), 1u);
    // The unlocks leave the choice alone.
    EXPECT_FALSE(store->HasKey(player->StorageKey()));
}

TEST_F(UnlockableCosmeticsControllerTest, ARandomUnlockChoosesAmongTheLockedWithEqualChance) {
    // A fixed seed makes the draws repeatable, so the result does not vary from run to run.
    Runtime::Random::Shared().Seed(20261227);
    inventory->amounts["avatarOwl"] = 1;
    auto player = Make("avatarsPlayer");
    std::map<std::string, int> chosen;
    // Each item is expected 1000 times with a standard deviation of sqrt(3000 * 1/3 * 2/3), about
    // 25.8. The margin of 160 used below therefore accepts counts from 840 to 1160.
    constexpr int Trials = 3000;
    for (int i = 0; i < Trials; ++i) {
        auto item = player->RandomlyUnlockNewItem();
        ASSERT_NE(item, nullptr);
        ++chosen[item->name];
        // Takes the item away again so that the next trial draws from the same three. Without this
        // the fourth draw would find nothing locked.
        inventory->amounts[item->name] = 0;
    }
    ASSERT_EQ(chosen.size(), 3u);
    // Each of the three within about six standard deviations of a third.
    for (const auto& entry : chosen) EXPECT_NEAR(entry.second, Trials / 3, 160) << entry.first;
}

TEST_F(UnlockableCosmeticsControllerTest, ThePictureListHoldsTheKindsAssetsWithTheDefaultsFirst) {
    // The keys match no row, yet their values count as default-unlocked. The object names
    // avatarWolf first, but avatarOwl leads the list below because its asset was added earlier.
    remote->strings[std::string(DefaultsVariable)] = R"({"a":"avatarWolf","b":"avatarOwl"})";
    auto player = Make("avatarsPlayer");
    // Case-sensitive: "leagueBotAvatar01" is not an avatar of this kind; "avatarExtra" is, though no
    // random unlock can reach it.
    EXPECT_THAT(NamesOf(player->GetAllItems()),
                ElementsAre("avatarOwl", "avatarWolf", "avatarFox", "avatarBear", "avatarExtra"));
    // The word may stand anywhere in the name, which is why bigtableFelt is included.
    EXPECT_THAT(NamesOf(Make("tableBacks", "table")->GetAllItems()), ElementsAre("bigtableFelt", "tableGreen"));

    // Takes effect at once for the unlock method, but not for the order of a list that has already
    // been built.
    player->AddUnlockedItems({"avatarBear"});
    EXPECT_EQ(player->GetUnlockMethod("avatarBear"), "default");
    // Built once: the list stays as the first call made it.
    EXPECT_THAT(NamesOf(player->GetAllItems()),
                ElementsAre("avatarOwl", "avatarWolf", "avatarFox", "avatarBear", "avatarExtra"));
}

TEST_F(UnlockableCosmeticsControllerTest, DefaultListFallsBackToTheBuiltInAvatarsWhenNothingNamesOne) {
    gameData->Add(Group("emptyGroup", {}));
    // Passed directly to the controller and not filed in game data, where the fixture's own
    // "cardBacks" row remains.
    auto row = Row("cardBacks", "emptyGroup", 0, "emptyGroup");
    Controller cards(row, "cardBack", Controller::Services::FromGameSystems());
    EXPECT_THAT(cards.DefaultUnlockedValues(),
                ElementsAre("avatarPitbullGrey", "avatarCatCream", "avatarBulldogBlack", "avatarTabbyBrown"));
    // And a fallback index outside its group is an error of the data, named.
    EXPECT_THROW(
        {
            try {
                // Index 0 is already out of range in an empty group, and it is looked up only when
                // the current name is needed, so building the controller succeeded.
                cards.CurrentItemName();
            } catch (const std::out_of_range& e) {
                // Checks the text and then rethrows, so that the outer expectation still sees the
                // exception and its type.
                EXPECT_THAT(e.what(), ::testing::HasSubstr("emptyGroup"));
                throw;
            }
        },
        std::out_of_range);
}

TEST_F(UnlockableCosmeticsControllerTest, DebugResetDeletesTheStoredChoiceAtOnceButKeepsTheCachedOne) {
    inventory->amounts["avatarBear"] = 1;
    auto player = Make("avatarsPlayer");
    player->SetCurrentItemName("avatarBear");
    // Puts the key into the store, so there is something for the reset to delete, and leaves no
    // write queued.
    Flush();
    NotificationManager::Post("DebugReset");
    // No flush follows the reset: the deletion goes straight to the store.
    EXPECT_FALSE(store->HasKey(player->StorageKey()));
    EXPECT_EQ(player->CurrentItemName(), "avatarBear");
    EXPECT_EQ(Make("avatarsPlayer")->CurrentItemName(), "avatarFox");
}

TEST_F(UnlockableCosmeticsControllerTest, ADestroyedControllerNoLongerHearsTheBus) {
    auto player = Make("avatarsPlayer");
    player.reset();
    // Written after the controller is gone, so the key would disappear only if something were
    // still listening for the reset.
    store->SetString("UnlockableCosmeticsController.avatarsPlayer.current", "avatarFox");
    NotificationManager::Post("DebugReset");
    EXPECT_TRUE(store->HasKey("UnlockableCosmeticsController.avatarsPlayer.current"));
}

}  // namespace
}  // namespace CosmeticsTests
