/*
 * Exercises the panel of cards already played in a round, the button that opens it and the
 * settings switch beside it. Opening the panel marks its cells from the tracker's list, and
 * between openings the CardPlayed and SuperSpadeUsed notifications add marks. TrackerWorld
 * supplies a private key-value store and builds the button from its asset; Open registers a fake
 * tracker before creating and clicking that button. One test runs the real tracker through a save
 * and a restart, and the last ones measure the drawn panel in two window sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/board/SpadesGameBoardFrame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "engine/tracking/SpadesCardTracker.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/PrefsManager.h"
#include "hud/tracker/PreviouslyPlayedCardsButton.h"
#include "hud/tracker/PreviouslyPlayedCardsCardComponent.h"
#include "hud/tracker/PreviouslyPlayedCardsToggle.h"
#include "hud/tracker/PreviouslyPlayedCardsWidget.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/effects/HudEffectsWorld.h"
#include "tests/ui/ReadableText.h"
#include "ui/style/UiPalette.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace HudTrackerTests {
namespace {

using namespace Tarnwick::Spades;
using HudEffectsTests::HudEffectsWorld;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
namespace GameAsset = Tarnwick::GameAsset;

// A tracker whose round the test writes.
class FakeCardTracker final : public ICardTracker {
public:
    // Returns a copy, so a caller keeps the list it asked for even when the test rewrites played
    // afterwards. The panel sees the new list only when it asks again.
    std::vector<Card> GetPlayedCards() const override { return played; }
    std::vector<Card> GetHandBySeat(std::int32_t) const override { return {}; }
    std::vector<Card> GetAllPossibleCards() const override { return {}; }
    std::vector<Card> played;
};

// The HUD world with a store of its own (the tracker and the switch write to it).
class TrackerWorld : public HudEffectsWorld {
public:
    // SetShared hands back the store that was in place, which is kept for the destructor. The
    // member initializers have run by the time this body executes, so store already exists.
    TrackerWorld() { previousStore = Runtime::KeyValueStore::SetShared(store); }
    // Puts the earlier store back before the members and the base class are torn down, so later
    // tests do not write into this world's store.
    ~TrackerWorld() { Runtime::KeyValueStore::SetShared(previousStore); }

    // The table's way: the asset by id under the bottom bar.
    PreviouslyPlayedCardsButton* CreateButton(float x = -440) {
        auto& bar = Runtime::GameObject::Create("BottomBar", canvasObject);
        // The horizontal position decides which side of the table the button is on: the default
        // -440 is to the left of the anchor, and a positive value is to the right.
        bar.GetTransform().SetAnchoredPosition({x, -560});
        auto assets = Tarnwick::GameSystems::Get<GameAsset::IGameAssetData>();
        auto instantiator = Tarnwick::GameSystems::Get<GameAsset::IAssetInstantiator>();
        auto reference =
            assets->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, "Widget.PreviouslyPlayedCards");
        // A missing asset gives null instead of a crash here, so callers check the result before
        // using it.
        return reference ? instantiator->Instantiate<PreviouslyPlayedCardsButton>(reference, &bar) : nullptr;
    }

    // Recovers the cards from the names of the cell objects, matching each against Card::ToString,
    // as in "(Sa)" or "(H10)". The result follows the order of the cells, so lists of several
    // cards go through Sorted before they are compared.
    static std::vector<Card> Marked(const PreviouslyPlayedCardsWidget& panel) {
        std::vector<Card> marked;
        for (const auto& component : panel.cardComponents)
            if (component->IsPlayed()) {
                const std::string& name = component->GetGameObject().Name();
                for (const Card& card : AllCards())
                    if (card.ToString() == name) marked.push_back(card);
            }
        return marked;
    }

    static std::vector<Card> AllCards() {
        std::vector<Card> cards;
        // Four suits of thirteen ranks, 2 to 14 with the ace as 14, make 52 cards. The Super Spade
        // is not among them, as it has no cell.
        for (Suit suit : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade})
            for (std::int32_t rank = 2; rank <= 14; ++rank) cards.emplace_back(rank, suit);
        return cards;
    }

    static std::vector<Card> Sorted(std::vector<Card> cards) {
        // Orders by suit first and by rank within a suit, so two lists with the same cards compare
        // equal whatever order they were played in.
        std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
            return a.suit != b.suit ? a.suit < b.suit : a.rank < b.rank;
        });
        return cards;
    }

    // Frames on the wall clock until the task has ended: the saved games are parsed on a worker.
    bool Await(const Runtime::Task<>& task) {
        // Ten seconds on a steady clock bound the wait, so a task that never ends fails the test
        // instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            loop.RunFrames(1);
            // The short sleep leaves the worker thread time to run; without it the loop would spin
            // through frames at full speed.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Being completed is not enough: a task that ended in any state other than Succeeded also
        // gives false.
        return task.Status() == Runtime::TaskStatus::Succeeded;
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
};

void Played(const Card& card) { NotificationManager::Post(nullptr, "CardPlayed", MakeContext({{"card", card}})); }

// A round followed by the engine's tracker and then resumed from its recovery save: the panel rebuilt
// after the restart marks exactly the cards the panel marked before it, the twenty of five tricks.
TEST(PlayedCardsTracker, APanelRebuiltFromAResumedRoundShowsTheSameCards) {
    TrackerWorld world;
    auto saves = std::make_shared<SpadesVisualizedSaveLoad>();
    ASSERT_TRUE(world.Await(saves->Initialize()));
    auto tracker = std::make_shared<SpadesCardTracker>(saves, "recoverySlot");
    ASSERT_TRUE(world.Await(tracker->Initialize()));
    // The tracker is registered before the button is created, so the panel can find it when it is
    // opened.
    world.services->AddService<ICardTracker>(tracker);

    const std::vector<Card> deck = TrackerWorld::AllCards();
    std::vector<std::vector<Card>> hands(4);
    NotificationManager::Post(nullptr, "RoundStart");
    // Deals round the table by i % 4, thirteen cards to each seat; card 5, for example, goes to
    // seat 1. The hands are kept beside the notifications because the plays and the saved frames
    // below are taken from them.
    for (std::size_t i = 0; i < deck.size(); ++i) {
        const auto seat = static_cast<std::int32_t>(i % 4);
        hands[static_cast<std::size_t>(seat)].push_back(deck[i]);
        NotificationManager::Post(nullptr, "CardDealt", MakeContext({{"seat", seat}, {"card", deck[i]}}));
    }
    std::vector<Card> out;
    // Five rounds of four hands give the 20 cards expected. Each card is copied and announced
    // before pop_back removes it, since back() refers into the hand.
    for (int trick = 0; trick < 5; ++trick)
        for (auto& hand : hands) {
            out.push_back(hand.back());
            Played(hand.back());
            hand.pop_back();
        }
    ASSERT_EQ(out.size(), 20u);

    auto* button = world.CreateButton();
    ASSERT_NE(button, nullptr);
    auto* panel = button->previousCardsWidget.Get();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "the panel starts hidden";
    button->playedCardsButton->Click();
    // A quarter of a second is long enough for the fade to end, so the alpha can be compared with
    // exactly 1.
    world.Run(0.25);
    EXPECT_EQ(TrackerWorld::Sorted(TrackerWorld::Marked(*panel)), TrackerWorld::Sorted(out));
    EXPECT_FLOAT_EQ(panel->canvasGroup->Alpha(), 1);

    // The recovery save of the table, then a restart of the app.
    std::vector<SpadesGameBoardPlayerFrame> frames;
    // The saved hands are what is left after the play, 13 - 5 = 8 cards each. The expression 5 *
    // (seat == 0) gives 5 for seat 0 and 0 for the others, and seat % 2 alternates 0, 1, 0, 1.
    for (std::int32_t seat = 0; seat < 4; ++seat)
        frames.emplace_back(seat, hands[static_cast<std::size_t>(seat)], 0, 3, 5 * (seat == 0), false, 0, seat % 2);
    const SpadesGameBoardConfig rules(300, 10, -10, 100, 100, 10, -100, true, -200, -1, -100);
    // The slot name has to be the one both trackers are built with, or the second tracker would
    // have nothing of this round to resume from.
    saves->Save(SpadesGameBoardFrame(rules, 0, 1, 1, false, frames), {"You", "A", "B", "C"}, "recoverySlot", "guid",
                1.0f, 2.0f, {"A", "B", "C"});
    world.loop.RunFrames(2);
    // Destroys the whole bottom bar, and the button and panel with it. The pointers button and
    // panel must not be used after this.
    Runtime::Destroy(button->GetGameObject().Parent());
    tracker.reset();
    world.loop.RunFrames(1);

    auto resumed = std::make_shared<SpadesCardTracker>(saves, "recoverySlot");
    ASSERT_TRUE(world.Await(resumed->Initialize()));
    auto* rebuilt = world.CreateButton();
    ASSERT_NE(rebuilt, nullptr);
    // The resumed tracker is not registered as a service, so it is handed to the panel directly.
    // This has to happen before ShowWidget, because opening is what rebuilds the marks.
    rebuilt->previousCardsWidget->SetCardTracker(resumed);
    rebuilt->ShowWidget();
    world.Run(0.25);
    EXPECT_EQ(TrackerWorld::Sorted(TrackerWorld::Marked(*rebuilt->previousCardsWidget)), TrackerWorld::Sorted(out));
}

// The two raw pointers do not own anything: the button and panel live in the world's scene and are
// valid only as long as it is. Both stay null when the button could not be created.
struct OpenPanel {
    std::shared_ptr<FakeCardTracker> tracker = std::make_shared<FakeCardTracker>();
    PreviouslyPlayedCardsButton* button = nullptr;
    PreviouslyPlayedCardsWidget* panel = nullptr;
};

// The list is filled and the tracker registered before the button exists, and the click comes
// last, so the first opening already shows the given cards. On a failed creation the panel stays
// null, which the callers assert on before going further.
OpenPanel Open(TrackerWorld& world, std::vector<Card> played, float x = -440) {
    OpenPanel open;
    open.tracker->played = std::move(played);
    world.services->AddService<ICardTracker>(open.tracker);
    open.button = world.CreateButton(x);
    open.panel = open.button ? open.button->previousCardsWidget.Get() : nullptr;
    if (open.button) open.button->playedCardsButton->Click();
    world.Run(0.25);
    return open;
}

// Cards go out by play and by the Super Spade, whether the panel shows or not; a reopening rebuilds the
// marks from the tracker alone.
TEST(PlayedCardsTracker, ThePanelFollowsThePlayOpenOrHiddenAndRebuildsOnOpening) {
    TrackerWorld world;
    OpenPanel open = Open(world, {Card(14, Suit::Spade), Card(10, Suit::Heart)});
    ASSERT_NE(open.panel, nullptr);
    EXPECT_EQ(open.panel->cardComponents.size(), 52u);
    EXPECT_TRUE(open.panel->ComponentOf(Card(14, Suit::Spade))->IsPlayed());
    EXPECT_EQ(open.panel->ComponentOf(Card(14, Suit::Spade))->GetGameObject().Name(), "(Sa)");
    EXPECT_EQ(open.panel->ComponentOf(Card(10, Suit::Heart))->GetGameObject().Name(), "(H10)");

    // No frame runs between the notification and the check, so the mark has to be set while the
    // notification is being delivered.
    Played(Card(3, Suit::Club));
    EXPECT_TRUE(open.panel->ComponentOf(Card(3, Suit::Club))->IsPlayed()) << "marked at once while open";
    NotificationManager::Post(nullptr, "SuperSpadeUsed", MakeContext({{"cardReplaced", Card(2, Suit::Diamond)}}));
    EXPECT_TRUE(open.panel->ComponentOf(Card(2, Suit::Diamond))->IsPlayed()) << "the card the Super Spade replaced";
    Played(Card::SuperSpade());  // it has no cell of its own

    // The second click hides the panel. Its object must stay active during the fade, at 0.1 s, and
    // be inactive only once it has ended, at 0.1 + 0.15 = 0.25 s.
    open.button->playedCardsButton->Click();
    world.Run(0.1);
    EXPECT_TRUE(open.panel->GetGameObject().ActiveSelf()) << "still fading";
    world.Run(0.15);
    EXPECT_FALSE(open.panel->GetGameObject().ActiveSelf());
    Played(Card(7, Suit::Heart));
    EXPECT_TRUE(open.panel->ComponentOf(Card(7, Suit::Heart))->IsPlayed()) << "marked while hidden";

    // The list is replaced without any notification. The five cells marked so far must all lose
    // their marks on the next opening, and only the five of clubs may remain.
    open.tracker->played = {Card(5, Suit::Club)};  // a new round
    open.button->playedCardsButton->Click();
    EXPECT_FLOAT_EQ(open.panel->canvasGroup->Alpha(), 0) << "each opening fades in from nothing";
    world.Run(0.25);
    EXPECT_EQ(TrackerWorld::Marked(*open.panel), std::vector<Card>{Card(5, Suit::Club)});
    EXPECT_FLOAT_EQ(open.panel->canvasGroup->Alpha(), 1);
}

TEST(PlayedCardsTracker, TheRoundOverFadesThePanelOut) {
    TrackerWorld world;
    OpenPanel open = Open(world, {});
    ASSERT_NE(open.panel, nullptr);
    // No click is involved: the notification alone has to close an open panel, leaving it both
    // inactive and fully transparent.
    NotificationManager::Post(nullptr, "RoundOver");
    world.Run(0.25);
    EXPECT_FALSE(open.panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(open.panel->canvasGroup->Alpha(), 0);
}

TEST(PlayedCardsTracker, WithoutATrackerThePanelOpensEmptyAndSaysWhy) {
    TrackerWorld world;
    auto* button = world.CreateButton();
    ASSERT_NE(button, nullptr);
    // No tracker was registered in this world. The panel must still open, with no marks, and
    // report the reason among the errors.
    button->ShowWidget();
    world.Run(0.25);
    EXPECT_TRUE(TrackerWorld::Marked(*button->previousCardsWidget).empty());
    bool logged = false;
    for (const auto& error : world.Errors()) logged |= error.find("no card tracker") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The settings switch: the remote default stands until the player chooses; a choice is stored at once
// and announced.
TEST(PreviouslyPlayedCardsToggle, TheRemoteDefaultStandsUntilThePlayerSwitchesOn) {
    TrackerWorld world;
    // The remote value is set before the toggle is built, so the toggle and the switch start from
    // it.
    world.remote["settingsPopup.previouslyPlayedCards.toggleDefault"] = "false";
    auto& object = Runtime::GameObject::Create("Toggle", world.canvasObject);
    auto& toggle = HudEffectTemplates::BuildPreviouslyPlayedCardsToggle(object);
    auto* switchToggle = object.GetComponent<SwitchToggle>();
    ASSERT_NE(switchToggle, nullptr);
    world.Run(0.05);
    EXPECT_FALSE(toggle.CurrentValue());
    EXPECT_EQ(switchToggle->currentOption, 0);

    std::vector<Tarnwick::ContextPtr> notices;
    NotificationManager::AddObserver("PrefsToggled", [&notices](const Tarnwick::NotificationPtr& notification) {
        notices.push_back(notification->data);
    });
    switchToggle->ToggleSwitch();
    world.Run(0.5);
    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(world.store->GetInt(toggle.prefsKey, -1), 1);
    // Asserted rather than expected because the first notice is read next; without one that access
    // would be out of range.
    ASSERT_EQ(notices.size(), 1u);
    // Starts as the opposite of the expected value, so a notice that lacks the entry does not pass
    // by accident.
    bool active = false;
    std::string key;
    notices[0]->TryGetAs("isActive", active);
    notices[0]->TryGetAs("prefsKey", key);
    EXPECT_TRUE(active);
    EXPECT_EQ(key, toggle.prefsKey);

    switchToggle->ToggleSwitch();
    world.Run(0.5);
    // Switching off stores a 0 and does not remove the key, which is why the changed remote
    // default has no effect afterwards.
    EXPECT_EQ(world.store->GetInt(toggle.prefsKey, -1), 0);
    world.remote["settingsPopup.previouslyPlayedCards.toggleDefault"] = "true";
    EXPECT_FALSE(toggle.CurrentValue()) << "the stored choice wins over the default";
}

// The panel open over a table in mid-round, as the player sees it: four suit rows of thirteen, the cards
// already out greyed, the rest in their suit's colour, the button beneath.
TEST(PlayedCardsTrackerScreenshot, ThePanelOpenMidRound) {
    TrackerWorld world;
    auto& felt = Runtime::GameObject::Create("Felt", world.canvasObject);
    felt.GetTransform().StretchToParent();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20));
    OpenPanel open = Open(world, {Card(14, Suit::Spade), Card(13, Suit::Spade), Card(2, Suit::Heart),
                                  Card(10, Suit::Heart), Card(11, Suit::Club), Card(7, Suit::Diamond)});
    ASSERT_NE(open.panel, nullptr);
    world.Run(0.1);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    HudEffectsWorld::Write(list, "played-cards-tracker-open.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    const auto corners = open.panel->GetTransform().WorldCorners();
    EXPECT_GE(corners[0].x, 0);
    EXPECT_LE(corners[2].x, static_cast<float>(image->Width())) << "the panel fits the screen";
    const Runtime::Color inside =
        Runtime::Screenshot::PixelAt(*image, static_cast<int>(corners[0].x + 20), static_cast<int>(corners[0].y + 20));
    // The three channels add up to 3 at most, so 2.6 asks for a nearly white pixel. The felt
    // behind adds up to (27 + 94 + 32) / 255 = 0.6, so a panel that failed to draw would be
    // noticed.
    EXPECT_GT(inside.r + inside.g + inside.b, 2.6f) << "a light panel";
    EXPECT_EQ(open.panel->ComponentOf(Card(14, Suit::Spade))->cardTextBox->GetColor(),
              open.panel->ComponentOf(Card(14, Suit::Spade))->playedColor);
    // Exactly one draw command may carry the ace's name, so its cell is neither missing nor drawn
    // twice.
    EXPECT_EQ(list.CommandsOf("(Sa)").size(), 1u);

    Runtime::Screen::SetSize(540, 960);
    world.Run(0.05);
    HudEffectsWorld::Write(Runtime::UiSystem::Current().GetDrawList(), "played-cards-tracker-open-540.png");
    // The corners are read again after the resize and a short run, since the earlier ones belong
    // to the former window size.
    const auto small = open.panel->GetTransform().WorldCorners();
    EXPECT_GE(small[0].x, 0);
    EXPECT_LE(small[2].x, 540) << "the panel fits the window's default size too";
}

// In a 540 x 960 window, with the button at either side of the table: the panel opens towards the
// middle, inside the window, all 52 cards inside it and filling it, their figures label-sized.
TEST(PlayedCardsTrackerScreenshot, AllFiftyTwoCardsShowInsideThePanelFromEitherSide) {
    for (const float x : {-440.0f, 440.0f}) {
        // Adds the button's position to each failure message, which is otherwise the same for both
        // sides.
        SCOPED_TRACE(x);
        TrackerWorld world;
        Runtime::Screen::SetSize(540, 960);
        OpenPanel open = Open(world, {Card(14, Suit::Spade), Card(2, Suit::Heart)}, x);
        ASSERT_NE(open.panel, nullptr);
        world.Run(0.1);
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        HudEffectsWorld::Write(list, x > 0 ? "played-cards-tracker-right-540.png" : "played-cards-tracker-left-540.png");
        const auto c = open.panel->GetTransform().WorldCorners();
        const Runtime::Rect panel(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
        EXPECT_TRUE(UiTest::Inside(panel, {0, 0, 540, 960})) << panel.x << " .. " << panel.XMax();
        ASSERT_EQ(open.panel->cardComponents.size(), 52u);
        // The limits start far beyond any screen position, so the first cell replaces all four and
        // the rest only widen the box around the grid.
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (const auto& component : open.panel->cardComponents) {
            const auto cell = component->GetTransform().WorldCorners();
            left = std::min(left, cell[0].x);
            bottom = std::min(bottom, cell[0].y);
            right = std::max(right, cell[2].x);
            top = std::max(top, cell[2].y);
        }
        EXPECT_TRUE(UiTest::Inside({left, bottom, right - left, top - bottom}, panel));
        // Fitting inside alone would also hold for a tiny grid, so the box around the cells must
        // cover at least 60 percent of the panel's area.
        EXPECT_GE((right - left) * (top - bottom), 0.6f * panel.width * panel.height) << "the grid fills the panel";
        const auto texts = UiTest::DrawnTexts(list, open.panel->GetGameObject());
        // One drawn text for each card: a missing figure or an extra text in the panel changes the
        // count.
        EXPECT_EQ(texts.size(), 52u);
        for (const UiTest::DrawnText& text : texts) {
            // Measures the tallest glyph as drawn and not the nominal font size, so text that was
            // scaled down to fit its cell is caught.
            EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(Tarnwick::Spades::UiPalette::LabelSize, 0.5f)) << text.text;
            EXPECT_TRUE(UiTest::Inside(text.bounds, panel)) << text.text;
        }
    }
}

}  // namespace
}  // namespace HudTrackerTests
