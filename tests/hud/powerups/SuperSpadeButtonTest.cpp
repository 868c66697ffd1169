/*
 * Drives the Super Spade and Auto Play buttons through the same notifications the game uses and
 * checks what the player would see. The fixture adds a canvas and a fixed clock step to the
 * power-up world, so slides, fades and pulses are played by running a known number of frames. A
 * tap goes from the button over the bus to the library, whose answer comes back as an execution or
 * a video request. Tests set amounts and statistics first, then make the button, show it and act.
 * Amounts written straight into the map announce nothing, so a test posts the update itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "hud/effects/ButtonAttentionVfx.h"
#include "hud/powerups/AutoPlayButtonController.h"
#include "hud/powerups/AutoPlayButtonView.h"
#include "ui/widgets/UnlockBreadcrumbController.h"
#include "rules/conditions/IConditionSystem.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/hud/powerups/PowerUpActionLibraryTestSupport.h"

namespace PowerUpTests {
namespace {

using Tarnwick::Spades::AutoPlayButtonController;
using Tarnwick::Spades::HumanPlayer;
using Tarnwick::Spades::PowerUpTemplates;
using Tarnwick::Spades::SuperSpadeButton;

// The button's x from the canvas centre. Off screen its visuals sit at 420 - ButtonWidth, so the
// left edge is at 840 - 1.5 * ButtonWidth, which passes the screen edge at 540 only while the
// width is under 200.
constexpr float StandsAt = 420;

// The power-up library and a Super Spade button where the table has it, on a phone-sized canvas.
class SuperSpadeButtonTest : public ::testing::Test, public PowerUpWorld {
protected:
    // The world is a base class, so the bus and services already stand when this body runs.
    SuperSpadeButtonTest() {
        // Equal to the scaler's reference resolution, so one canvas unit is one pixel until a test
        // changes the screen size.
        Runtime::Screen::SetSize(1080, 1920);
        MakeLibrary();
        loop.Scenes().CreateScene("Test");
        canvas = &Runtime::GameObject::Create("HudCanvas");
        canvas->AddComponent<Runtime::Canvas>();
        auto& scaler = canvas->AddComponent<Runtime::CanvasScaler>();
        scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        // A sixtieth of a second per frame, which Seconds relies on when it turns time into
        // frames.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
    }
    ~SuperSpadeButtonTest() override {
        // The button goes with its canvas, and a frame is run, while the loop, bus and services
        // still exist. The world's own destructor runs after this body.
        Runtime::Destroy(*canvas);
        loop.RunFrames(1);
        Runtime::Screen::ResetForTests();
    }

    SuperSpadeButton& MakeButton() {
        {
            // Holds back the components' Awake until the block ends, so that it runs with the
            // button's parts already built and connected.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& root = Runtime::GameObject::Create(PowerUpTemplates::SuperSpadeButtonId, canvas);
            root.GetTransform().SetAnchoredPosition({StandsAt, -240});
            button = &PowerUpTemplates::BuildSuperSpadeButton(root);
        }
        loop.RunFrames(1);
        return *button;
    }

    // Adding 0.5 rounds to the nearest frame: 0.6 s is 36 frames even if the product comes out
    // slightly below 36, where plain truncation would give 35.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    // The visuals' offset inside the button root, not a screen position: 0 means the button stands
    // at its place.
    float VisualsX() const { return button->_buttonVisualsRectTransform->GetTransform().AnchoredPosition().x; }
    bool Tappable() const { return button->_button->IsInteractable(); }
    bool RvShown() const { return button->_rvIcon->GetGameObject().ActiveSelf(); }
    // The badge and the text inside it are switched separately, so the count is visible only when
    // both are on.
    bool CountShown() const {
        const auto& badge = *button->_breadCrumbController;
        return badge.GetGameObject().ActiveSelf() && badge.breadcrumbText->GetGameObject().ActiveSelf();
    }
    std::string CountText() const { return button->_breadCrumbController->breadcrumbText->GetText(); }
    // 66 frames, enough for the slide in to finish before a test taps.
    void Show() {
        NotificationManager::Post(nullptr, "SuperSpadeButtonShow");
        Seconds(1.1);
    }
    void Tap() { button->_button->Click(); }
    // Carries only the item's name, so the button has to read the amount from the inventory.
    void Updated(const std::string& item) {
        NotificationManager::Post(nullptr, "InventoryUpdated", MakeContext({{"itemType", item}}));
    }

    Runtime::GameObject* canvas = nullptr;
    SuperSpadeButton* button = nullptr;
};

TEST_F(SuperSpadeButtonTest, ItWaitsOffTheRightEdgeAndSlidesInAndOutOnItsNotifications) {
    MakeButton();
    EXPECT_FLOAT_EQ(VisualsX(), StandsAt - PowerUpTemplates::ButtonWidth);
    Show();
    EXPECT_NEAR(VisualsX(), 0, 0.5);
    EXPECT_TRUE(Tappable());
    EXPECT_TRUE(button->IsOnScreen());

    NotificationManager::Post(nullptr, "SuperSpadeButtonHide");
    // No frame has run since the post, so the button must stop taking taps in the notification's
    // handler and not at the end of the slide.
    EXPECT_FALSE(Tappable()) << "from the start of the slide out";
    Seconds(0.6);
    EXPECT_NEAR(VisualsX(), StandsAt - PowerUpTemplates::ButtonWidth, 0.5);
    // Its left edge is past the screen's right edge (the canvas is 1080 wide, centred).
    EXPECT_GT(StandsAt + VisualsX() - PowerUpTemplates::ButtonWidth / 2, 540);
}

// A tap with none held asks for a video: the mark says so from the very first tap on.
TEST_F(SuperSpadeButtonTest, ANewPlayerWithNoneHeldSeesTheVideoMarkBeforeTheFirstTap) {
    MakeButton();
    EXPECT_TRUE(RvShown());
    EXPECT_FALSE(CountShown());
    // Writing the map directly tells nobody; the mark changes only with the update posted next.
    inventory->amounts["superSpade"] = 1;
    Updated("superSpade");
    EXPECT_FALSE(RvShown()) << "one held: a tap asks for no video";
}

// Answers "superSpadeButtonDue" as told, for a context that names a player.
class DueConditions final : public Tarnwick::IConditionSystem {
public:
    // The player check makes the test fail if the button does not pass on the context of the
    // resume notification.
    bool Evaluate(std::string_view name, const Tarnwick::Context& context) override {
        return due && name == SuperSpadeButton::DueCondition && context.Contains("player");
    }
    // The other overloads refuse, so the button comes back only if it asks by the single condition
    // name.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }
    bool due = true;
};

// A game resumed after a restart in the middle of its round plays no bid again: the button comes back
// for the round it was on screen for, and stays away where the local bid would not have brought it.
TEST_F(SuperSpadeButtonTest, AResumedRoundBringsTheButtonBackWhenItIsDue) {
    for (const bool due : {true, false}) {
        SCOPED_TRACE(due ? "due" : "not due");
        auto conditions = std::make_shared<DueConditions>();
        conditions->due = due;
        // Registered before the button is made, so each pass meets its own answer.
        services->AddService<Tarnwick::IConditionSystem>(conditions);
        inventory->amounts["superSpade"] = 2;
        MakeButton();
        // A plain string is enough for the player here, since the conditions check only that the
        // key is present.
        NotificationManager::Post(nullptr, SuperSpadeButton::ResumedNotification,
                                  MakeContext({{"player", std::string("you")}}));
        Seconds(1.1);
        EXPECT_EQ(button->IsOnScreen(), due);
        EXPECT_NEAR(VisualsX(), due ? 0 : StandsAt - PowerUpTemplates::ButtonWidth, 0.5);
        if (due) {
            EXPECT_TRUE(Tappable());
        }
        // Without this the first pass's button would still be listening when the second pass posts
        // its resume.
        Runtime::Destroy(button->GetGameObject());
        loop.RunFrames(1);
    }
}

// Two things decide the badges: whether a Super Spade was ever used, and how many are held. With 3
// held and no use, neither the count nor the video mark shows.
TEST_F(SuperSpadeButtonTest, ANewPlayerSeesNoBadgeAndAfterTheFirstUseTheBadgesFollowTheAmount) {
    inventory->amounts["superSpade"] = 3;
    MakeButton();
    EXPECT_FALSE(RvShown());
    EXPECT_FALSE(CountShown());

    statistics->values["SuperSpadeUsed"] = 1;
    // The statistic already allows the count at this point, so a button that refreshed on every
    // item would show it here.
    Updated("hotHand");
    EXPECT_FALSE(CountShown()) << "another item's change leaves the badges alone";
    Updated("superSpade");
    EXPECT_TRUE(CountShown());
    EXPECT_EQ(CountText(), "x3");
    EXPECT_FALSE(RvShown());

    // With none left the count gives way to the video mark, for a player who has used it before
    // too.
    inventory->amounts["superSpade"] = 0;
    Updated("superSpade");
    EXPECT_FALSE(CountShown());
    EXPECT_TRUE(RvShown());
}

TEST_F(SuperSpadeButtonTest, ATapWithAnItemQueuesTheSuperSpadeAndWaitsUntilItIsPlayed) {
    inventory->amounts["superSpade"] = 2;
    MakeButton();
    Show();
    // No frame runs before the checks below, so the press, the library's decision and the
    // execution all happen inside this click.
    Tap();
    ASSERT_EQ(Count("PowerUpButtonPressed"), 1u);
    const ContextPtr request = Named("PowerUpButtonPressed")[0].data;
    std::int64_t amount = 0;
    ASSERT_TRUE(request->TryGetAs("itemAmount", amount));
    EXPECT_EQ(amount, 2);
    EXPECT_EQ(Named("PowerUpButtonPressed")[0].sender, static_cast<const void*>(button));
    EXPECT_TRUE(HumanPlayer::isSuperSpadeQueued);
    EXPECT_TRUE(button->IsWaiting());
    EXPECT_FALSE(Tappable());
    // Gives the spinner time to fade in fully; the wait itself began at once.
    Seconds(1);
    EXPECT_TRUE(button->_spinnerObject->ActiveSelf());
    EXPECT_NEAR(button->_spinnerCanvasGroup->Alpha(), 1, 0.01);

    // The human plays it: the board takes the item and the controller reports the use.
    HumanPlayer::isSuperSpadeQueued = false;
    // Takes the amount from 2 to 1 and posts the update, which is where the "x1" below comes from.
    inventory->Remove("superSpade", 1);
    NotificationManager::Post(nullptr, "SuperSpadeUsed", MakeContext());
    EXPECT_FALSE(button->IsWaiting());
    EXPECT_TRUE(Tappable());
    // The wait ends at the notification, but the spinner object is switched off only after its
    // fade, so time has to pass first.
    Seconds(1.5);
    EXPECT_FALSE(button->_spinnerObject->ActiveSelf());
    EXPECT_TRUE(CountShown()) << "used once now, so the count shows";
    EXPECT_EQ(CountText(), "x1");
}

TEST_F(SuperSpadeButtonTest, ATapWithoutAnItemAsksForOneVideoWhateverTheTapsAndExecutesWhenItPays) {
    MakeButton();
    Show();
    Tap();
    // The first request is still unanswered, so this tap must not ask for a second video.
    Tap();
    ASSERT_EQ(Count("RvRewardRequest"), 1u);
    EXPECT_FALSE(button->IsWaiting());
    EXPECT_TRUE(Tappable()) << "nothing executes before the video pays";

    // Hands back the context the library sent out with its request. The reward raises the amount
    // from 0 to 1, and it stays at 1 because executing only queues the Super Spade; the board
    // takes the item when it is played.
    PayOut(Named("RvRewardRequest")[0].data);
    EXPECT_TRUE(button->IsWaiting());
    EXPECT_TRUE(HumanPlayer::isSuperSpadeQueued);
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 1);
}

TEST_F(SuperSpadeButtonTest, AnUnpaidVideoLeavesTheButtonAsItWas) {
    MakeButton();
    Show();
    Tap();
    NotPaid(Named("RvRewardRequest")[0].data);
    EXPECT_FALSE(button->IsWaiting());
    EXPECT_TRUE(Tappable());
    EXPECT_FALSE(HumanPlayer::isSuperSpadeQueued);
    // The failed video must also clear the pending request, or this tap would be swallowed and the
    // count would stay at 1.
    Tap();
    EXPECT_EQ(Count("RvRewardRequest"), 2u);
}

TEST_F(SuperSpadeButtonTest, TheEndOfATrickEndsTheWaitOnlyWhileASuperSpadeIsQueued) {
    inventory->amounts["superSpade"] = 1;
    MakeButton();
    Show();
    Tap();
    NotificationManager::Post(nullptr, "TrickWinAnimationsCompleted");
    EXPECT_FALSE(button->IsWaiting());
    EXPECT_TRUE(Tappable()) << "on screen and used before (the library counted this use)";

    // With nothing queued, the end of a trick has to leave the button as it is. Switching it off
    // by hand first shows this, as a handler that ran regardless would switch it on again.
    HumanPlayer::isSuperSpadeQueued = false;
    button->SetInteractable(false);
    NotificationManager::Post(nullptr, "TrickWinAnimationsCompleted");
    EXPECT_FALSE(Tappable());
}

TEST_F(SuperSpadeButtonTest, ThePulseRunsFromTheSuggestionUntilThePlayerPlaysOrTheTutorialComes) {
    MakeButton();
    Show();
    auto& vfx = *button->ButtonVfx();
    // Two players in different seats: a card from seat 1 must leave the pulse running, and one
    // from seat 0 must stop it. The casts below store the pointer under the interface type and not
    // as a ScriptedPlayer.
    const auto seat1 = std::make_shared<BoardTest::ScriptedPlayer>(1, 1);
    const auto seat0 = std::make_shared<BoardTest::ScriptedPlayer>(0, 0);
    NotificationManager::Post(nullptr, "SuperSpadeSuggestion");
    Seconds(0.1);
    EXPECT_TRUE(vfx.IsPulsing());
    // A stopped pulse settles back to the rest size within 0.3 s; a running one loops on.
    NotificationManager::Post(nullptr, "CardPlayed",
                              MakeContext({{"player", std::static_pointer_cast<Tarnwick::Spades::ISpadesPlayer>(seat1)}}));
    // Longer than the 0.3 s settling time, so a pulse that had been stopped would no longer be
    // running here.
    Seconds(0.4);
    EXPECT_TRUE(vfx.IsPulsing());
    NotificationManager::Post(nullptr, "CardPlayed",
                              MakeContext({{"player", std::static_pointer_cast<Tarnwick::Spades::ISpadesPlayer>(seat0)}}));
    Seconds(0.4);
    EXPECT_FALSE(vfx.IsPulsing());
    // The pulse must end at the normal size, not at whatever scale it had when it was stopped.
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1, 0.01);

    // Starts the pulse anew, which also shows that a stopped pulse can be started again.
    NotificationManager::Post(nullptr, "SuperSpadeSuggestion");
    Seconds(0.1);
    EXPECT_TRUE(vfx.IsPulsing());
    NotificationManager::Post(nullptr, "ChangeBidTutorialTime");
    Seconds(0.4);
    EXPECT_FALSE(vfx.IsPulsing());
}

TEST_F(SuperSpadeButtonTest, AnExecutionForAnotherItemIsLoggedAndIgnored) {
    MakeButton();
    Show();
    // The notification is the button's own but the item inside is another, so the button has to
    // compare the item and not trust the name alone.
    NotificationManager::Post(nullptr, "ExecuteImmediateSuperSpadePowerUp",
                              Request("hotHand", "ExecuteImmediateSuperSpadePowerUp", 1));
    EXPECT_FALSE(button->IsWaiting());
    EXPECT_TRUE(Tappable());
    const auto errors = debug->Find(RecordingDebug::Level::Error, "does not match this id: superSpade. See data: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].category, "PowerUpActionLibrary");
}

TEST_F(SuperSpadeButtonTest, DestroyedWhileItSlidesItLeavesNothingBehind) {
    MakeButton();
    NotificationManager::Post(nullptr, "SuperSpadeButtonShow");
    // 18 frames, which leaves the slide unfinished when the button is destroyed.
    Seconds(0.3);
    Runtime::Destroy(button->GetGameObject());
    loop.RunFrames(1);
    // Posts what the button listens to, with its own item named so that no item filter hides an
    // observer left behind.
    for (const char* name : {"SuperSpadeButtonShow", "SuperSpadeButtonHide", "SuperSpadeSuggestion", "SuperSpadeUsed",
                             "TrickWinAnimationsCompleted", "ChangeBidTutorialTime", "InventoryUpdated"})
        NotificationManager::Post(nullptr, name, Request("superSpade", "ExecuteImmediateSuperSpadePowerUp", 1));
    // Runs past the time the slide would have taken, so an animation still holding the destroyed
    // button would show itself.
    Seconds(1.5);
    // Drops the posts made so far, so the count below covers only the press that follows.
    posts.clear();
    inventory->amounts["superSpade"] = 1;
    Press("superSpade", "ExecuteImmediateSuperSpadePowerUp", 1);
    EXPECT_EQ(Count("ExecuteImmediateSuperSpadePowerUp"), 1u) << "the library goes on alone";
}

TEST_F(SuperSpadeButtonTest, OnScreenItReadsAtPhoneSize) {
    // A past use and an amount of 2 bring out the count badge, whose bounds are checked at the
    // end.
    statistics->values["SuperSpadeUsed"] = 1;
    inventory->amounts["superSpade"] = 2;
    MakeButton();
    Show();
    // The English name, as the string table gives it.
    Runtime::GameObject::Find("Caption")->GetComponent<Runtime::Text>()->SetText("Super Spade");
    // Half the reference size, so every canvas length is halved in pixels.
    Runtime::Screen::SetSize(540, 960);
    loop.RunFrames(2);
    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // The picture is written only when the environment variable is set; the checks below do not
    // need the file.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/superSpadeButton.png");
    // The sampled pixel is (512, 370), with y counted up from the bottom: the button's centre is
    // at 270 + 420 / 2 = 480 and 480 - 240 / 2 = 360, and the sample lies 32 right of it and 10
    // above.
    auto image = Runtime::Screenshot::Render(list);
    // The gold face on the right of the screen, clear of its edge: (420, -240) from the centre, halved,
    // beside the glyph.
    const Runtime::Color face = Runtime::Screenshot::PixelAt(*image, 270 + 210 + 32, 480 - 120 + 10);
    EXPECT_GT(face.r, 0.9f);
    EXPECT_GT(face.g, 0.6f);
    EXPECT_LT(face.b, 0.2f);
    // The caption is at least 13 px a line on the phone, and stays on the face.
    const auto captions = list.CommandsOf("Caption");
    // Stops the test here if nothing was drawn, since the next line takes the first command.
    ASSERT_FALSE(captions.empty());
    const auto bounds = list.Bounds(*captions[0]);
    // 26 is two lines of 13 px. The x limits are 435 and 525, which is 45 px to either side of the
    // button's centre at 480.
    EXPECT_GE(bounds.height, 26);
    EXPECT_GE(bounds.x, 270 + 210 - 45);
    EXPECT_LE(bounds.x + bounds.width, 270 + 210 + 45);
    // The badge is inside the screen.
    const auto badges = list.CommandsOf("Count");
    ASSERT_FALSE(badges.empty());
    EXPECT_LE(list.Bounds(*badges[0]).x + list.Bounds(*badges[0]).width, 540);
}

// Auto Play ----------------------------------------------------------------------------------------------

class AutoPlayButtonTest : public SuperSpadeButtonTest {
protected:
    // Only the Auto Play button is made here, so the inherited button pointer stays null and
    // helpers that read it, such as Tap or VisualsX, must not be used in these tests.
    AutoPlayButtonController& MakeAutoPlay() {
        AutoPlayButtonController* made = nullptr;
        {
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& root = Runtime::GameObject::Create(PowerUpTemplates::AutoPlayButtonId, canvas);
            made = &PowerUpTemplates::BuildAutoPlayButton(root);
        }
        loop.RunFrames(1);
        return *made;
    }
};

TEST_F(AutoPlayButtonTest, TheBadgeFollowsTheAutoPlayAmountOnEveryInventoryChange) {
    auto& autoPlay = MakeAutoPlay();
    auto& badge = *autoPlay._breadCrumbController;
    inventory->amounts["autoPlay"] = 2;
    // Another item's update is enough to refresh this badge, unlike the Super Spade's, which
    // answers only to its own item.
    Updated("coins");
    EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
    EXPECT_EQ(badge.breadcrumbText->GetText(), "x2");
    inventory->amounts["autoPlay"] = 0;
    Updated("superSpade");
    EXPECT_FALSE(badge.GetGameObject().ActiveSelf());
}

TEST_F(AutoPlayButtonTest, ItHasNoTapNoMovesAndItsExecutionDoesNothing) {
    auto& autoPlay = MakeAutoPlay();
    EXPECT_EQ(autoPlay.PowerUpId, "autoPlay");
    // Taken before the show and hide posts, so a slide started by either would show as a
    // difference a second later.
    const Runtime::Vector2 before = autoPlay.GetTransform().AnchoredPosition();
    autoPlay._button->Click();
    NotificationManager::Post(nullptr, "AutoPlayButtonShow");
    NotificationManager::Post(nullptr, "AutoPlayButtonHide");
    // Posted directly, so the execute name inside the request plays no part and can be anything.
    NotificationManager::Post(nullptr, "ExecuteImmediateAutoPlayPowerUp", Request("autoPlay", "x", 1));
    Seconds(1);
    EXPECT_EQ(Count("PowerUpButtonPressed"), 0u);
    EXPECT_EQ(autoPlay.GetTransform().AnchoredPosition().x, before.x);
    autoPlay.View()->UpdateText("Auto");
    EXPECT_EQ(autoPlay.View()->Text()->GetText(), "Auto");
}

}  // namespace
}  // namespace PowerUpTests
