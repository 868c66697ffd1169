/*
 * Drives the cosmetics picker popup as a player would, by tapping cells and buttons and letting
 * time pass, over fake managers, a fake video ad and recorded posts. Tapping a cell changes only
 * the marker and the preview; saving, or a video that fails, commits the selection through the
 * data source. Unlocking runs from the button through the video to a prize popup, and the won cell
 * opens once that popup is closed. Time moves only when a test runs frames or seconds, so each
 * wait has to be long enough for the step it covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hud/effects/ButtonAttentionVfx.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/meta/cosmetics/picker/PickerTestSupport.h"
#include "ui/localization/LocalizationManager.h"

namespace PickerTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

// Expected texts go through the same lookup as the popup's, so the tests name keys and do not
// depend on the wording.
std::string L(std::string_view key) { return LocalizationManager::Localize(key); }

class GameCosmeticsPickerPopupTest : public PickerWorld {
protected:
    // Invokes the click handlers directly, without pointer input. It returns void because the
    // fatal assertion needs that; on an empty button it leaves this helper only, and the test
    // carries on.
    static void Tap(const Runtime::Ref<Runtime::Button>& button) {
        ASSERT_TRUE(button);
        button->OnClick().Invoke();
    }
    // The name has to be one the fake avatars know, as the found item is used unchecked.
    std::shared_ptr<const Runtime::Sprite> IconOf(const std::string& name) const { return avatars->kind.Find(name)->icon; }
    // The lock's turn as a signed angle.
    static float Turn(const CosmeticItemSelectorButton& cell) {
        const float z = cell.lockImage->GetGameObject().GetTransform().LocalEulerAngles().z;
        // Angles above 180 are turns the other way: 352 becomes -8.
        return z > 180 ? z - 360 : z;
    }
    // The scale along x stands for the whole lock: 1 at rest, 1.25 during a shake.
    static float Grown(const CosmeticItemSelectorButton& cell) {
        return cell.lockImage->GetGameObject().GetTransform().LocalScale().x;
    }
};

TEST_F(GameCosmeticsPickerPopupTest, ThePartnersPickerTitlesPreviewsAndStoresThePartnersChoiceOnly) {
    // Set before opening, because the picker takes its first preview and marker from the current
    // item.
    avatars->current[AvatarType::Partner] = "avatarOwl";
    auto& picker = Open(GameCosmeticsType::Avatar, 2);

    EXPECT_EQ(picker.headerText->GetText(), L("avatarSelector_myPartner"));
    EXPECT_EQ(picker.bodyText->GetText(), L("avatarSelector_changePartnerAvatar"));
    EXPECT_EQ(Preview(picker), IconOf("avatarOwl"));
    for (const char* name : {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"}) {
        // Fatal on a missing cell, since the next line dereferences it.
        ASSERT_NE(picker.CellOf(name), nullptr) << name;
        EXPECT_EQ(Locked(*picker.CellOf(name)), !avatars->kind.IsUnlocked(name)) << name;
    }
    EXPECT_TRUE(picker.CellOf("avatarOwl")->IsMarked());
    EXPECT_FALSE(picker.CellOf("avatarFox")->IsMarked());
    EXPECT_TRUE(Shown(picker.randomItemButton));

    Tap(picker.CellOf("avatarFox")->button);
    EXPECT_TRUE(picker.CellOf("avatarFox")->IsMarked());
    EXPECT_FALSE(picker.CellOf("avatarOwl")->IsMarked());
    EXPECT_EQ(Preview(picker), IconOf("avatarFox"));
    EXPECT_EQ(avatars->current[AvatarType::Partner], "avatarOwl") << "nothing is stored before the commit";

    Tap(picker.saveButton);
    // Half a second lets the closing finish before the picker is looked for.
    Seconds(0.5);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(avatars->current[AvatarType::Partner], "avatarFox");
    EXPECT_EQ(avatars->current[AvatarType::Player], "avatarFox");
    // No "PlayerProfileChange" here, as that goes with the player's own seat and this is the
    // partner's.
    ASSERT_EQ(posts, std::vector<std::string>{"CosmeticChoiceUpdated"});
    std::shared_ptr<IGameCosmeticsPickerDataSource> source;
    ASSERT_TRUE(postData[0]->TryGetAs("DataSource", source));
    EXPECT_NE(source, nullptr);
    GameCosmeticItem committed;
    ASSERT_TRUE(postData[0]->TryGetAs("CosmeticItem", committed));
    EXPECT_EQ(committed.AssetName(), "avatarFox");
}

TEST_F(GameCosmeticsPickerPopupTest, ClosingWithoutSavingKeepsTheStoredChoice) {
    auto& picker = Open(GameCosmeticsType::CardBack);
    EXPECT_EQ(picker.headerText->GetText(), L("CardBackSelector_title"));
    // Owning the item now does not alter a cell that was built locked, so the cell is set up again
    // with an unlocked item to make it selectable.
    cards->kind.owned.insert("cardBackRed");
    picker.CellOf("cardBackRed")->SetupButton(GameCosmeticItem::WrapToUnlocked(cards->kind.Find("cardBackRed")), picker);
    Tap(picker.CellOf("cardBackRed")->button);
    EXPECT_EQ(Preview(picker), cards->kind.Find("cardBackRed")->icon);

    Tap(picker.closeButton);
    Seconds(0.5);
    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(cards->current, "cardBackBlue");
    // Not even the old value was written back: closing makes no call to set the current item.
    EXPECT_TRUE(cards->kind.sets.empty());
    EXPECT_TRUE(posts.empty());
}

TEST_F(GameCosmeticsPickerPopupTest, ALockedCellPulsesTheUnlockButtonAndShakesItsLockForAPresetTime) {
    auto& picker = Open(GameCosmeticsType::Avatar);
    CosmeticItemSelectorButton& bear = *picker.CellOf("avatarBear");
    ASSERT_TRUE(Locked(bear));

    // A tap on a locked cell draws attention to the way to unlock it and leaves the marker and
    // preview where they were.
    Tap(bear.button);
    EXPECT_TRUE(picker.randomButtonAttentionVfx->IsPulsing());
    EXPECT_FALSE(bear.IsMarked());
    EXPECT_TRUE(picker.CellOf("avatarFox")->IsMarked());
    EXPECT_EQ(Preview(picker), IconOf("avatarFox"));

    // Mid-shake it is grown and turned either way, never round the long way.
    float widest = 0;
    // 90 frames make 1.5 s, or 60 frames a second.
    for (int frame = 0; frame < 90; ++frame) {
        loop.RunFrames(1);
        widest = std::max(widest, std::abs(Turn(bear)));
        // The swing reaches 8 degrees, and the rest is rounding room. A turn the long way round
        // would pass through far larger angles and fail here.
        ASSERT_LE(std::abs(Turn(bear)), 8.01f);
    }
    // Guards against a lock that hardly moves, which would satisfy the upper limit as well.
    EXPECT_GT(widest, 7.0f);
    EXPECT_NEAR(Grown(bear), 1.25f, 0.01f);
    // 1.5 s gone: the shake ends at 1.6 s, the settle at 1.8 s.
    Seconds(0.35);
    // 1.5 s and 0.35 s make 1.85 s, just past the end of the settle.
    EXPECT_NEAR(Grown(bear), 1.0f, 0.001f);
    EXPECT_NEAR(Turn(bear), 0.0f, 0.001f);
    EXPECT_EQ(avatars->current[AvatarType::Player], "avatarFox");
}

TEST_F(GameCosmeticsPickerPopupTest, UnlockingTheLastLockedItemHidesTheButtonAndShowsTheWonItem) {
    // Leaves tableSand as the only locked table, so the random unlock has a single possible
    // result.
    tables->kind.owned.insert("tableBlue");
    auto& picker = Open(GameCosmeticsType::Table);
    ASSERT_TRUE(Shown(picker.randomItemButton));

    Tap(picker.randomItemButton);
    Seconds(0.1);
    // Reports the video as watched to the end, which is what triggers the grant.
    ads->Answer(true);
    Seconds(0.5);

    EXPECT_TRUE(tables->kind.IsUnlocked("tableSand"));
    // Nothing is left to unlock, so the button goes away while the prize is still on show.
    EXPECT_FALSE(Shown(picker.randomItemButton));
    CosmeticItemUnlockPopup* won = UnlockPopup();
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->titleText->GetText(), L("TableTopSelector_unlocked_title"));
    EXPECT_EQ(won->subtitleText->GetText(), L("TableTopSelector_unlocked_subtitle"));
    EXPECT_EQ(won->unlockedImage->GetSprite(), tables->kind.Find("tableSand")->icon);
    EXPECT_TRUE(Locked(*picker.CellOf("tableSand"))) << "the cell changes once the player has seen the prize";

    won->closeButton->OnClick().Invoke();
    Seconds(0.5);
    EXPECT_EQ(UnlockPopup(), nullptr);
    EXPECT_FALSE(Locked(*picker.CellOf("tableSand")));
    // Winning an item does not select it; the marker and the stored choice stay with tableGreen.
    EXPECT_FALSE(picker.CellOf("tableSand")->IsMarked());
    EXPECT_TRUE(picker.CellOf("tableGreen")->IsMarked());
    EXPECT_EQ(tables->current, "tableGreen");
    EXPECT_TRUE(PickerOpen());
    EXPECT_FALSE(picker.IsUnlockUnderWay());
}

TEST_F(GameCosmeticsPickerPopupTest, ASecondTapDuringAnUnlockStartsNoSecondOne) {
    auto& picker = Open(GameCosmeticsType::Avatar);
    Tap(picker.randomItemButton);
    Seconds(0.1);
    Tap(picker.randomItemButton);
    Seconds(0.1);
    // The tap made while the video was running asked for no further one.
    EXPECT_EQ(ads->shows, 1);
    ads->Answer(true);
    Seconds(0.5);
    ASSERT_NE(UnlockPopup(), nullptr);
    Tap(picker.randomItemButton);  // while the prize is shown
    Seconds(0.1);
    // The guard also covers the time the prize is shown, after the video itself has ended.
    EXPECT_EQ(ads->shows, 1);
    EXPECT_EQ(avatars->kind.unlocks, 1);

    UnlockPopup()->closeButton->OnClick().Invoke();
    Seconds(0.5);
    Tap(picker.randomItemButton);  // once it is over, the next one may start
    Seconds(0.1);
    EXPECT_EQ(ads->shows, 2);
}

TEST_F(GameCosmeticsPickerPopupTest, AFailedVideoCommitsTheSelectionAndCloses) {
    auto& picker = Open(GameCosmeticsType::Avatar);
    // Selected but not saved, so the commit below can only come from the failed video.
    Tap(picker.CellOf("avatarOwl")->button);
    Tap(picker.randomItemButton);
    Seconds(0.1);
    ads->Answer(false);
    Seconds(0.5);

    EXPECT_FALSE(PickerOpen());
    EXPECT_EQ(avatars->current[AvatarType::Player], "avatarOwl");
    EXPECT_EQ(avatars->kind.unlocks, 0);
    EXPECT_TRUE(debug->Has(Level::Warning, "Random cosmetic item RV completion failed", "GameCosmeticsPickerPopup"));
    // The player's own seat yields two posts in this order: the data source's profile change while
    // storing, then the picker's own.
    EXPECT_EQ(posts, (std::vector<std::string>{"PlayerProfileChange", "CosmeticChoiceUpdated"}));
}

TEST_F(GameCosmeticsPickerPopupTest, WithLockingOffEveryCellIsOpenAndThereIsNoUnlockButton) {
    // Switched off before opening. avatarBear and avatarWolf are still not owned, so their open
    // cells come from the switch.
    avatars->kind.unlockSwitch = false;
    auto& picker = Open(GameCosmeticsType::Avatar);
    for (const char* name : {"avatarFox", "avatarOwl", "avatarBear", "avatarWolf"}) EXPECT_FALSE(Locked(*picker.CellOf(name)));
    EXPECT_FALSE(Shown(picker.randomItemButton));
}

// The preview follows the current item even if it is locked, while the marker needs an unlocked
// one. Opening on such an item starts the same shake as a tap on it.
TEST_F(GameCosmeticsPickerPopupTest, ALockedCurrentItemIsPreviewedButShakesInsteadOfTakingTheMarker) {
    avatars->current[AvatarType::Player] = "avatarWolf";
    auto& picker = Open(GameCosmeticsType::Avatar);
    CosmeticItemSelectorButton& wolf = *picker.CellOf("avatarWolf");
    EXPECT_EQ(Preview(picker), IconOf("avatarWolf"));
    EXPECT_TRUE(Locked(wolf));
    EXPECT_FALSE(wolf.IsMarked());
    // It opened 0.5 s ago: the lock is still shaking.
    EXPECT_GT(Grown(wolf), 1.1f);
}

TEST_F(GameCosmeticsPickerPopupTest, AContextWithoutAKindShowsTheErrorPicker) {
    // Gives a seat but no "cosmeticsType", so the picker gets the placeholder source with its
    // "Error" texts and no items.
    auto& picker = OpenWith(Tarnwick::MakeContext({{"playerSeat", 0}}));
    EXPECT_EQ(picker.headerText->GetText(), "Error");
    EXPECT_EQ(picker.bodyText->GetText(), "Error");
    EXPECT_EQ(Preview(picker), nullptr);
    EXPECT_EQ(picker.itemListContainer->ChildCount(), 0u);
    EXPECT_FALSE(Shown(picker.randomItemButton));
    Tap(picker.saveButton);
    Seconds(0.5);
    EXPECT_FALSE(PickerOpen());
    // Saving still closes the popup, but with no display data behind the selection nothing reaches
    // a manager.
    EXPECT_TRUE(avatars->kind.sets.empty());
}

}  // namespace
}  // namespace PickerTests
