/*
 * Checks the cooldown that a successful name change puts on the profile's username button. The
 * tests show the profile, tap the button, close the username popup with a chosen outcome and then
 * move the manual clock, looking at the button, the countdown text and the stored keys. The remote
 * configuration is started in the fixture's constructor, so it is ready before the profile is
 * shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/PrefsManager.h"
#include "meta/profile/UsernameChangeButtonController.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "tests/meta/profile/ProfileTestSupport.h"
#include "ui/widgets/timers/CountdownTimer.h"

namespace {

using ProfileTests::Text;
using Runtime::TimeSpan;
using Tarnwick::Spades::CountdownTimer;
using Tarnwick::Spades::UsernameChangeButtonController;

class UsernameChangeButtonTest : public ::testing::Test, public ProfileTests::ProfileWorld {
protected:
    UsernameChangeButtonTest() { StartRemote({Text("playerProfile.activeWidgets", "8")}); }

    // Looked up afresh at each call, because Restart closes the profile and shows it again; a
    // reference kept from before would point into the closed popup.
    static Runtime::GameObject& Holder() {
        return *Runtime::GameObject::Find("Popup.PlayerProfilePopup")->FindInChildren("UsernameButton", true);
    }
    static UsernameChangeButtonController& Controller() { return *Holder().GetComponent<UsernameChangeButtonController>(); }
    static Runtime::Button& Button() { return *Holder().GetComponentInChildren<Runtime::Button>(true); }
    static std::string Countdown() { return Holder().FindInChildren("Countdown", true)->GetComponent<Runtime::Text>()->GetText(); }

    // Taps the button and closes the username popup with what it would report.
    void ChangeName(std::optional<bool> success) {
        // The frames after the tap let the username popup open, and those after the close let the
        // button take in the outcome. A failed ASSERT leaves this helper but not the test.
        Button().OnClick().Invoke();
        loop.RunFrames(60);
        auto popup = manager->GetLastPopup();
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->GetGameObject().Name(), "Popup.UsernameSelection");
        // Three outcomes are possible: true, false, or no entry at all for std::nullopt. It is set
        // before the close so that it is there when the popup ends.
        if (success) popup->CurrentContext()->Set("changeSuccess", *success);
        popup->CloseAsVoid();
        loop.RunFrames(60);
    }
    // The app closing (the profile with it) and coming back with the profile shown again.
    void Restart() {
        // Services, store and clock stay the same objects; what is renewed is the profile, which
        // has to find the cooldown again from what was saved.
        Runtime::GameObject::Find("Popup.PlayerProfilePopup")->GetComponent<Tarnwick::Spades::PlayerProfilePopup>()->ClosePopup();
        loop.RunFrames(60);
        Tarnwick::PrefsManager::InternalSave();
        ShowProfile();
    }
};

TEST_F(UsernameChangeButtonTest, ASuccessfulChangeDisablesTheButtonAcrossRestartsForSevenDays) {
    ShowProfile();
    EXPECT_TRUE(Button().IsInteractable());
    ChangeName(true);
    EXPECT_FALSE(Button().IsInteractable());
    EXPECT_TRUE(Controller().IsCoolingDown());
    // The full seven days show even after 60 frames, since frames do not move the manual clock.
    EXPECT_EQ(Countdown(), "07D:00H:00M");

    // Three of the seven days pass, which leaves the four checked below.
    clock->Advance(TimeSpan(3, 0, 0, 0));
    Restart();
    EXPECT_FALSE(Button().IsInteractable());
    EXPECT_EQ(Countdown(), "04D:00H:00M");
    EXPECT_TRUE(store->HasKey(std::string(UsernameChangeButtonController::CooldownKey)));
    EXPECT_FALSE(store->HasKey("FinishTime"));

    // Shown again after the seven days: enabled at once, no finished event needed.
    clock->Advance(TimeSpan(4, 0, 0, 1));
    // 3 days plus 4 days and 1 second is one second past the end of the cooldown.
    Restart();
    EXPECT_TRUE(Button().IsInteractable());
    EXPECT_EQ(Countdown(), "");
}

TEST_F(UsernameChangeButtonTest, TheCooldownEndingWhileShownEnablesTheButton) {
    ShowProfile();
    ChangeName(true);
    // The profile stays open here, so the running countdown itself has to notice the end within
    // two frames.
    clock->Advance(TimeSpan(7, 0, 0, 1));
    loop.RunFrames(2);
    EXPECT_TRUE(Button().IsInteractable());
    EXPECT_FALSE(Controller().IsCoolingDown());
}

TEST_F(UsernameChangeButtonTest, ClosingWithoutAChangeLeavesTheButtonEnabled) {
    ShowProfile();
    ChangeName(std::nullopt);
    EXPECT_TRUE(Button().IsInteractable());
    ChangeName(false);
    EXPECT_TRUE(Button().IsInteractable());
    // One line per close: a missing outcome and an explicit false are treated alike.
    EXPECT_EQ(log.Count("no success name change"), 2);
}

TEST_F(UsernameChangeButtonTest, ACooldownKeptUnderTheOldSharedKeyStillHolds) {
    const Runtime::DateTime finish = clock->UtcNow() + TimeSpan(2, 0, 0, 0);
    // Stored before the profile is shown, as the binary form of the time written in decimal. Once
    // shown, the remaining two days are honoured and the old key is gone.
    store->SetString("FinishTime", std::to_string(finish.ToBinary()));
    ShowProfile();
    EXPECT_FALSE(Button().IsInteractable());
    EXPECT_EQ(Countdown(), "02D:00H:00M");
    EXPECT_FALSE(store->HasKey("FinishTime"));
}

}  // namespace
