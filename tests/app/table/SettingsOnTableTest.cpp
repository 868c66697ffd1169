/*
 * Brings a game to the person's turn to play a card, checks that the settings button overlaps
 * nothing around it, then works the settings popup by taps and watches the hand and a label
 * follow. The steps build on one another: the popup opened by the button is the one whose rows are
 * tapped. Card order and language are each switched and switched back, so the starting state is
 * restored before the popup is closed. Idle frames after each tap give it time to take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hud/tracker/PreviouslyPlayedCardsButton.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/TeamWidget.h"
#include "meta/settings/SettingsButton.h"
#include "meta/settings/SettingsPopup.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/scene/Scene.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/cards/CardController.h"
#include "table/cards/PlayingCard.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;
using Tarnwick::Spades::SettingsButton;
using Tarnwick::Spades::SettingsPopup;

// Walks the tree of each root object in the scene; the result is empty when there is no game
// scene.
template <class T>
std::vector<T*> InScene(LaunchWorld& world) {
    std::vector<T*> found;
    if (auto* scene = world.GameScene())
        for (auto* root : scene->RootGameObjects())
            for (auto* each : root->GetComponentsInChildren<T>(true)) found.push_back(each);
    return found;
}

// A popup that is already closing does not count, so null means that none is open or that it is on
// its way out.
SettingsPopup* OpenSettings() {
    if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (auto* found = dynamic_cast<SettingsPopup*>(popup.Get()); found && !found->IsClosing()) return found;
    return nullptr;
}

// Edges instead of a position and a size, which keeps the overlap test to four comparisons.
struct Box {
    float left, bottom, right, top;
};
// Corner 0 is the lower left and corner 2 the upper right.
Box BoxOf(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// Strict comparisons, so touching is not overlapping: a box ending at x 100 is clear of one
// starting at 100.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The hand's cards from left to right.
std::vector<std::string> HandOrder(LaunchWorld& world) {
    // The first root that holds a PlayerHand is used. Without one the returned order is empty,
    // which the test's count of 13 catches.
    Runtime::GameObject* hand = nullptr;
    for (auto* root : world.GameScene()->RootGameObjects())
        if (!hand) hand = root->FindInChildren("PlayerHand");
    std::vector<std::pair<float, std::string>> cards;
    if (hand)
        for (auto* card : hand->GetComponentsInChildren<Tarnwick::Spades::CardController>())
            cards.emplace_back(BoxOf(card->GetGameObject()).left, card->Card().Identifier());
    // Pairs sort by left edge first; the identifier decides only between equal edges, so the order
    // is repeatable.
    std::sort(cards.begin(), cards.end());
    std::vector<std::string> order;
    for (const auto& card : cards) order.push_back(card.second);
    return order;
}

void Picture(const std::string& name) {
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/" + name + ".png");
}

// Counts 20 frames to the second and drops any fraction: 0.5 gives 10 frames.
void Idle(TablePlayer& person, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 20); ++frame) person.Step(false);
}

// The gear stands clear of the team panels, the seats and the hand; a tap on it opens the settings, the
// card order re-sorts the hand at once and the language changes the table's texts with the popup's.
TEST(SettingsOnTable, TheGearOpensTheSettingsAndTheTableFollowsThem) {
    LaunchWorld world;
    world.Start();
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    const auto bidding = [] {
        auto* controller = GameController::instance();
        auto* screen = controller ? controller->_bidPopupController.Get() : nullptr;
        return screen && screen->IsOpen();
    };
    // Waiting for input is not enough by itself; the bidding screen must also have closed.
    const auto playing = [&] { return HumanPlayer::isAwaitingInput() && !bidding(); };
    // Returning true tells the person that the frame is dealt with, so no card is played once the
    // turn has come and the hand keeps its 13 cards.
    person.intercept = [&](TablePlayer&) { return playing(); };
    for (int frame = 0; frame < 4000 && !playing(); ++frame) person.Step();
    ASSERT_TRUE(playing()) << person.StallReport();
    Idle(person, 0.5);

    const auto gears = InScene<SettingsButton>(world);
    // Exactly one button, as gears[0] stands for it from here on.
    ASSERT_EQ(gears.size(), 1u);
    const Box gear = BoxOf(gears[0]->GetGameObject());
    for (auto* panel : InScene<Tarnwick::Spades::TeamWidget>(world))
        EXPECT_FALSE(Overlap(gear, BoxOf(panel->GetGameObject()))) << panel->GetGameObject().Name();
    for (auto* seat : InScene<Tarnwick::Spades::AvatarWidget>(world))
        EXPECT_FALSE(Overlap(gear, BoxOf(seat->GetGameObject()))) << seat->GetGameObject().Name();
    for (auto* tracker : InScene<Tarnwick::Spades::PreviouslyPlayedCardsButton>(world))
        EXPECT_FALSE(Overlap(gear, BoxOf(tracker->GetGameObject())));
    // Takes in the scene's other card objects as well as those in the hand.
    for (auto* card : InScene<Tarnwick::Spades::CardController>(world))
        EXPECT_FALSE(Overlap(gear, BoxOf(card->GetGameObject()))) << card->Card().Identifier();
    Picture("table-settings-button");

    person.TapObject(gears[0]->GetGameObject());
    Idle(person, 1.0);
    SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    Picture("table-settings-popup");

    const std::vector<std::string> before = HandOrder(world);
    // A full hand also confirms that no card has been played yet.
    ASSERT_EQ(before.size(), 13u);
    auto* sorting = popup->GetGameObject().FindInChildren("CardSortingRow")->FindInChildren("Track");
    person.TapObject(*sorting);
    Idle(person, 1.0);
    const std::vector<std::string> inverted = HandOrder(world);
    // Any change of order satisfies this; the second tap must then bring back exactly the first
    // order.
    EXPECT_NE(inverted, before) << "the hand re-sorts at once";
    person.TapObject(*sorting);
    Idle(person, 1.0);
    EXPECT_EQ(HandOrder(world), before);

    // Looked up once and read again after each language change, so the same label has to be
    // updated in place.
    auto* music = popup->GetGameObject().FindInChildren("MusicRow")->FindInChildren("Label")->GetComponent<Runtime::Text>();
    person.TapObject(*popup->GetGameObject().FindInChildren("LanguageRow")->FindInChildren("Track"));
    Idle(person, 1.0);
    EXPECT_EQ(Tarnwick::Spades::LocalizationManager::Instance()->SelectedLanguage(), "fr");
    EXPECT_EQ(music->GetText(), "Musique");
    Picture("table-settings-popup-fr");
    // A second tap on the same track returns to English.
    person.TapObject(*popup->GetGameObject().FindInChildren("LanguageRow")->FindInChildren("Track"));
    Idle(person, 1.0);
    EXPECT_EQ(music->GetText(), "Music");

    person.TapObject(*popup->GetGameObject().FindInChildren("CloseButton"));
    Idle(person, 1.0);
    EXPECT_EQ(OpenSettings(), nullptr);
    // The button is asked as well as the popup manager, so both must agree that the settings are
    // gone.
    EXPECT_FALSE(gears[0]->IsShowing());
    // Comes last so that errors gathered during the steps above count too; the first one is
    // printed.
    EXPECT_TRUE(world.errors.empty()) << (world.errors.empty() ? "" : world.errors.front());
}

}  // namespace
