/*
 * Runs the daily goals window in a real popup manager and checks its cards, flip timing, star
 * burst, tutorial, closing and text layout. A test creates a world, opens the window through it,
 * acts by taps, keys or direct calls, then lets frames pass before it looks, since popups and
 * flips move with game time. The world finds windows and cards by searching under the canvas root
 * and leaves out destroyed ones, so a closed window reads as absent. Destroying the world removes
 * its scene objects, which lets one test build several worlds in turn.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "meta/dailygoals/DailyGoalWidgetView.h"
#include "meta/dailygoals/DailyGoalsTemplates.h"
#include "meta/dailygoals/DailyGoalsTimerView.h"
#include "meta/dailygoals/DailyGoalsTutorialPopup.h"
#include "meta/dailygoals/DailyGoalsWindowPopup.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/ui/ReadableText.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupManager.h"
#include "ui/style/UiPalette.h"
#include "tests/ui/popups/PopupStage.h"

namespace {

using namespace Tarnwick::Spades;
using WidgetViewType = DailyGoalWidgetView::WidgetViewType;

std::string Catalogue() {
    // The third entry has an id of its own but points to a template that exists only in these
    // tests.
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.DailyGoalsWindowPopup": { "key": "00000000-0000-4000-8000-000000000d01",
                                         "template": "Popup.DailyGoalsWindowPopup" },
        "Popup.DailyGoalsTutorial": { "key": "00000000-0000-4000-8000-000000000d02",
                                      "template": "Popup.DailyGoalsTutorial" },
        "Popup.DailyGoalsNoCards": { "key": "00000000-0000-4000-8000-000000000d03",
                                     "template": "Test.DailyGoalsNoCards" } } })";
}

// The window, its tutorial and a window without a card template in the catalogue, the shipped texts in
// the language given, and the popup manager over a game canvas; frames of 1/60 s.
class DailyGoalsWorld : public UiTest::UiServicesWorld {
public:
    explicit DailyGoalsWorld(const std::string& language = "en") {
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        DailyGoalsTemplates::Register(templates);
        templates.Register("Test.DailyGoalsNoCards", [](Runtime::GameObject& window) {
            // Builds the normal window and then empties its card reference, so this window has
            // nothing to make cards from. It keeps the same component type, and Open can find it
            // like the regular one.
            DailyGoalsTemplates::BuildWindow(window).goalWidgetView.clear();
        });
        // The recording objective system is handed in here, and the member keeps it reachable for
        // the tests.
        InstallServices(Catalogue(), "Popups.json", nullptr, objectives);
        WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        // root and canvasHandle name the same object: the plain pointer is for searches, the
        // handle lets the destructor see whether the object still exists.
        canvasHandle = root;
        loop.RunFrames(1);
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // Messages from the set-up are dropped, so a later look at Errors() concerns the test's
        // own steps.
        ClearLog();
    }
    ~DailyGoalsWorld() {
        // backKeyHandle stays empty unless a test creates the key object, and an empty handle is
        // skipped.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle, &backKeyHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // One more frame after the destroy calls, while the world's members are still there.
        loop.RunFrames(1);
    }

    DailyGoalsWindowPopup* Open(const char* name = DailyGoalsTemplates::WindowId) {
        // The show is left running on its own; the 31 frames that follow are what bring the window
        // up.
        manager->ShowPopup(PopupType::Window, name, nullptr, {}, 1.0f).Forget();
        Seconds(0.5);
        return Find<DailyGoalsWindowPopup>();
    }
    // Gives null when no live component of the type is under the root. With several, the last one
    // in search order wins.
    template <class T>
    T* Find() const {
        T* found = nullptr;
        // Destroyed components can still turn up in the search, so they are filtered out here and
        // in Cards.
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (!popup->IsDestroyed()) found = popup;
        return found;
    }
    std::vector<DailyGoalWidgetView*> Cards() const {
        std::vector<DailyGoalWidgetView*> cards;
        for (auto* card : root->GetComponentsInChildren<DailyGoalWidgetView>(true))
            if (!card->IsDestroyed()) cards.push_back(card);
        return cards;
    }
    // A press and release at the centre of an object, one frame each, as a player's tap.
    void Tap(const Runtime::GameObject& object) {
        // Corners 0 and 2 lie opposite each other, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const auto c = object.GetTransform().WorldCorners();
        const Runtime::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        // The press gets its own frame before the release is queued, so the two arrive as separate
        // steps. A tap therefore costs two frames before any waiting starts.
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(at));
        loop.RunFrames(1);
    }
    // The fraction is cut off and one frame added: 0.08 s is 4.8 frames, so 4 + 1 = 5 run.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    static void Picture(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
    Runtime::Ref<Runtime::GameObject> backKeyHandle;
};

// Reads the number from the chosen face of each card, in the order given. A missing label becomes
// "?", which keeps the positions aligned and makes the comparison fail visibly instead of
// crashing.
std::vector<std::string> Numbers(const std::vector<DailyGoalWidgetView*>& cards, bool front) {
    std::vector<std::string> numbers;
    for (auto* card : cards) {
        const Runtime::Text* label = front ? card->GoalNumberLabelFront() : card->GoalNumberLabelBack();
        numbers.push_back(label ? label->GetText() : "?");
    }
    return numbers;
}

const std::vector<std::string> OneToFour{"1", "2", "3", "4"};

TEST(DailyGoalsWindow, EveryOpeningBuildsFourNewNumberedCardsAndTheLayoutEventsRun) {
    DailyGoalsWorld world;
    int closes = 0;
    // The second round shows that nothing is left over from the first: a leftover card would make
    // the count exceed four.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        DailyGoalsWindowPopup* window = world.Open();
        ASSERT_NE(window, nullptr);
        // The label is read without waiting for a timer tick, so the text must already be there
        // from the opening.
        const auto* timer = window->GetGameObject().FindInChildren("Timer")->GetComponent<DailyGoalsTimerView>();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->TimerLabel()->GetText().starts_with("New goals in ")) << "filled as the window shows";
        const auto cards = world.Cards();
        ASSERT_EQ(cards.size(), 4u) << "the cards of a closed window go with it";
        EXPECT_EQ(Numbers(cards, true), OneToFour);
        EXPECT_EQ(Numbers(cards, false), OneToFour);
        for (auto* card : cards) {
            EXPECT_EQ(card->CurrentViewType(), WidgetViewType::Front);
            EXPECT_TRUE(card->FrontView()->GetGameObject().ActiveSelf());
            EXPECT_FALSE(card->BackView()->GetGameObject().ActiveSelf());
            // Card and particle system must both point to the window's own target; a target from
            // the earlier window would fail here.
            EXPECT_EQ(card->starAttractorTransform.Get(), window->starAttractorTransform.Get());
            EXPECT_EQ(card->StarSparkburst()->Attractor(), window->starAttractorTransform.Get());
        }
        // The counter lives outside the loop while each window gets its own subscription, so two
        // openings must add up to 2.
        window->onClose.Subscribe(*window, [&closes] { ++closes; });
        window->CloseAsVoid();
        world.Seconds(0.5);
        EXPECT_EQ(world.Find<DailyGoalsWindowPopup>(), nullptr);
        EXPECT_TRUE(world.Cards().empty());
    }
    EXPECT_EQ(closes, 2) << "onClose runs once per closing";

    ASSERT_NE(world.Open("Popup.DailyGoalsNoCards"), nullptr);
    EXPECT_TRUE(world.Cards().empty()) << "no card template, no cards";
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(DailyGoalsWindow, ATapTurnsACardOverInFourTenthsOfASecondAndASecondTapTurnsItBack) {
    DailyGoalsWorld world;
    ASSERT_NE(world.Open(), nullptr);
    // The third card is tapped and the first one is checked later as the card that must stay as it
    // was.
    DailyGoalWidgetView& card = *world.Cards().at(2);
    world.Tap(card.FrontView()->GetGameObject());
    // Seven frames, about 0.12 s, stay short of the midpoint at 0.2 s.
    world.Seconds(0.1);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Front) << "the face changes only at the midpoint";
    // With the earlier frames this makes at least 29, about 0.48 s, which is past the whole turn
    // of 0.4 s.
    world.Seconds(0.35);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Back);
    EXPECT_FALSE(card.FrontView()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card.BackView()->GetGameObject().ActiveSelf());
    // A y scale of 1 means that the face has unfolded fully, not just been switched on.
    EXPECT_FLOAT_EQ(card.BackView()->LocalScale().y, 1);
    EXPECT_EQ(world.Cards().at(0)->CurrentViewType(), WidgetViewType::Front) << "only the tapped card turns";

    // The back is the active face now, so the second tap has to land there.
    world.Tap(card.BackView()->GetGameObject());
    world.Seconds(0.45);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Front);
    EXPECT_TRUE(card.FrontView()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(card.BackView()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(card.FrontView()->LocalScale().y, 1);
}

TEST(DailyGoalsWindow, ATapWhileTheFrontStillFoldsTurnsItFromTheFrontAgain) {
    DailyGoalsWorld world;
    ASSERT_NE(world.Open(), nullptr);
    DailyGoalWidgetView& card = *world.Cards().front();
    // The flip is called directly, which avoids the two frames of a tap and makes the timing below
    // exact.
    card.AnimateFlipView();
    // Five frames, about 0.083 s, leave the front still folding, well before the midpoint at 0.2
    // s.
    world.Seconds(0.08);
    card.AnimateFlipView();
    // Twelve frames, about 0.2 s, have passed since the first flip but only 7 since the second. A
    // turn that starts over at the second call has not reached its midpoint, so the front still
    // shows.
    world.Seconds(0.1);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Front);
    world.Seconds(0.4);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Back) << "both taps turned it from the front";
    EXPECT_FLOAT_EQ(card.BackView()->LocalScale().y, 1);
    EXPECT_FALSE(card.FrontView()->GetGameObject().ActiveSelf());

    // A tap while the back is still unfolding folds it again and the front comes back whole.
    card.AnimateFlipView();
    // This turn starts from the back. After 19 frames, about 0.32 s, it is past the midpoint, so
    // the front is the face now unfolding when the next flip arrives; the card then ends on its
    // back again.
    world.Seconds(0.3);
    card.AnimateFlipView();
    world.Seconds(0.5);
    EXPECT_EQ(card.CurrentViewType(), WidgetViewType::Back);
    EXPECT_FLOAT_EQ(card.BackView()->LocalScale().y, 1);
    EXPECT_FALSE(card.FrontView()->GetGameObject().ActiveSelf());
}

TEST(DailyGoalsWindow, TheStarBurstPlaysTowardTheWindowsTarget) {
    DailyGoalsWorld world;
    DailyGoalsWindowPopup* window = world.Open();
    ASSERT_NE(window, nullptr);
    DailyGoalWidgetView& card = *world.Cards().front();
    // Checked before the trigger, so the particles counted below must come from this animation.
    EXPECT_FALSE(card.StarSparkburst()->IsAlive());
    card.TriggerWinAnimation();
    // Particles need frames to appear; the count is not read right after the trigger.
    world.Seconds(0.1);
    EXPECT_GT(card.StarSparkburst()->ParticleCount(), 0);
    EXPECT_EQ(card.StarSparkburst()->Attractor(), window->starAttractorTransform.Get());
}

TEST(DailyGoalsWindow, ItsHowItWorksButtonOpensTheTutorialWhichClosesOnItsButton) {
    DailyGoalsWorld world;
    DailyGoalsWindowPopup* window = world.Open();
    ASSERT_NE(window, nullptr);
    world.Tap(*window->GetGameObject().FindInChildren("HowItWorksButton"));
    world.Seconds(0.5);
    auto* tutorial = world.Find<DailyGoalsTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    // Comparing the pointer shows that it is the same window, not one that was closed and opened
    // again.
    EXPECT_EQ(world.Find<DailyGoalsWindowPopup>(), window) << "the window stays under it";
    // The window has a CloseButton too, so the search starts at the tutorial's own object.
    world.Tap(*tutorial->GetGameObject().FindInChildren("CloseButton"));
    world.Seconds(0.5);
    EXPECT_EQ(world.Find<DailyGoalsTutorialPopup>(), nullptr);
    EXPECT_NE(world.Find<DailyGoalsWindowPopup>(), nullptr);
}

TEST(DailyGoalsWindow, ItClosesByItsCloseButtonAndByTheBackKey) {
    DailyGoalsWorld world;
    DailyGoalsWindowPopup* window = world.Open();
    ASSERT_NE(window, nullptr);
    world.Tap(*window->GetGameObject().FindInChildren("CloseButton"));
    world.Seconds(0.5);
    EXPECT_EQ(world.Find<DailyGoalsWindowPopup>(), nullptr);

    auto& keyObject = Runtime::GameObject::Create("BackButton");
    // The key object is created apart from the canvas, so it needs its own handle to be removed at
    // the end.
    world.backKeyHandle = &keyObject;
    // The switch source is fixed to true, so the outcome does not depend on a remote setting.
    keyObject.AddComponent<BackButtonController>().SetRemoteSwitchSource([] { return std::optional<bool>(true); });
    ASSERT_NE(world.Open(), nullptr);
    Runtime::Input::Queue(Runtime::InputEvent::KeyPress(Runtime::KeyCode::Escape));
    // Four frames separate press and release, so the key is seen as held before it goes up.
    world.Seconds(0.05);
    Runtime::Input::Queue(Runtime::InputEvent::KeyRelease(Runtime::KeyCode::Escape));
    world.Seconds(0.5);
    EXPECT_EQ(world.Find<DailyGoalsWindowPopup>(), nullptr);
    // The manager's own list must be empty as well, not just the scene.
    EXPECT_TRUE(world.manager->CurrentOpenPopups().empty());
}

// The open window at phone size and full size, in both languages: the panel inside the window and every
// text label-sized and on the panel. The pictures go to SPADES_SCREENSHOT_DIR when it is set.
TEST(DailyGoalsWindow, EveryTextReadsAtPhoneSizeInBothLanguages) {
    struct Case {
        const char* language;
        int width, height;
    };
    // All three sizes have the same 9:16 shape, so the cases differ in language and scale.
    for (const Case& c : {Case{"en", 540, 960}, Case{"fr", 540, 960}, Case{"fr", 1080, 1920}}) {
        const std::string picture =
            std::string("daily-goals-window-") + c.language + "-" + std::to_string(c.width) + ".png";
        SCOPED_TRACE(picture);
        // A new world per case: the old one is torn down at the end of each pass, before the next
        // language is installed.
        DailyGoalsWorld world(c.language);
        // The size is set before the window opens, so its first layout already uses it.
        Runtime::Screen::SetSize(c.width, c.height);
        DailyGoalsWindowPopup* window = world.Open();
        ASSERT_NE(window, nullptr);
        // One card is turned over so that the text on a back is measured together with the fronts.
        world.Cards().at(1)->AnimateFlipView();
        // 61 frames outlast both the window's opening and the flip, so the texts are measured at
        // rest.
        world.Seconds(1);
        DailyGoalsWorld::Picture(picture);
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        const Runtime::GameObject* panel = window->GetGameObject().FindInChildren("Panel");
        ASSERT_NE(panel, nullptr);
        const auto corners = panel->GetTransform().WorldCorners();
        // Corner 0 is the origin and the opposite corner 2 gives width and height.
        const Runtime::Rect box(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
        EXPECT_TRUE(UiTest::Inside(box, Runtime::Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height))));
        // Sizes are laid out for a width of 1080, so at 540 the scale is 0.5 and the smallest
        // accepted glyph shrinks with it.
        const float scale = static_cast<float>(c.width) / 1080.0f;
        const auto texts = UiTest::DrawnTexts(list, *panel);
        // Without a minimum count, a panel that drew no text would pass the loop below unnoticed.
        EXPECT_GE(texts.size(), 14u);
        for (const UiTest::DrawnText& text : texts) {
            EXPECT_GE(text.tallestAtRest, UiTest::GlyphHeightFor(UiPalette::LabelSize, scale)) << '"' << text.text << '"';
            EXPECT_TRUE(UiTest::Inside(text.bounds, box)) << '"' << text.text << "\" leaves the panel";
            // A text that still contains the key prefix was not found in the language's table.
            EXPECT_EQ(text.text.find("dailyGoals"), std::string::npos) << "a key with no text: " << text.text;
        }
    }
}

}  // namespace
