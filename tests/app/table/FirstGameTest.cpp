// A new player's first game at the shipped configuration, played at the full table as a player would:
// the opt-in accepted, the onboarding round's bid screen played through its button, each scripted card
// tapped where the hand points. With SPADES_SCREENSHOT_DIR set, the bid step and the first scripted card
// step are written out, in English and in French.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/ftue/FtueOnboardingBidScreen.h"
#include "content/ftue/FtueOptInPopup.h"
#include "content/tutorial/pointer/UIPointerManager.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/UiSystem.h"
#include "table/CardSelectController.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/pointer/UIPointerController.h"

namespace {

using AppTests::CentreOf;
using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::UIPointerController;
using Tarnwick::Spades::CardSelectController;
using Tarnwick::Spades::FtueOnboardingBidScreen;
using Tarnwick::Spades::FtueOptInPopup;
using Tarnwick::Spades::HumanPlayer;
using Tarnwick::Spades::PopupManager;
using Tarnwick::Spades::UIPointerManager;

template <class Popup>
Popup* OpenPopup() {
    auto* popups = PopupManager::Resolve();
    if (!popups) return nullptr;
    for (const auto& popup : popups->CurrentOpenPopups())
        if (auto* found = dynamic_cast<Popup*>(popup.Get()); found && !found->IsClosing()) return found;
    return nullptr;
}

// Whether `object` or one of its parents draws on its own canvas on the top layer (lifted over the dim).
bool Lifted(const Runtime::GameObject& object) {
    for (const Runtime::RectTransform* t = &object.GetTransform(); t; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<Runtime::Canvas>();
            canvas && canvas->OverrideSorting() && canvas->SortingLayerName() == UIPointerController::SortingLayer)
            return true;
    return false;
}

// The hand's tip stands within the target's rectangle.
bool PointsAt(UIPointerController& pointer, const Runtime::GameObject& target) {
    const Runtime::RectTransform* hand = pointer.PointerTransform();
    if (!hand) return false;
    const auto at = hand->Position();
    const auto corners = target.GetTransform().WorldCorners();
    return at.x >= corners[0].x && at.x <= corners[2].x && at.y >= corners[0].y && at.y <= corners[2].y;
}

void Shoot(const std::string& name) {
    const char* dir = std::getenv("SPADES_SCREENSHOT_DIR");
    if (!dir) return;
    Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/" + name);
}

struct FirstGame {
    std::set<const void*> optInsSeen;
    int bidScreensPointed = 0;
    int cardStepsPointed = 0;
    std::vector<std::string> faults;
};

void PlayFirstRound(const std::string& language, FirstGame& seen) {
    LaunchWorld world;
    world.KeepTheFirstGameGuide();
    TablePlayer person(world);
    world.Start();
    bool bidShot = false;
    bool cardShot = false;
    const void* lastCardStep = nullptr;
    int waitedFor = -1;
    int waitedFrames = 0;
    person.intercept = [&](TablePlayer& p) {
        if (auto* optIn = OpenPopup<FtueOptInPopup>()) {
            seen.optInsSeen.insert(optIn);
            if (auto* texts = Tarnwick::Spades::LocalizationManager::Instance();
                texts && texts->SelectedLanguage() != language)
                texts->SetLanguage(language);
            if (optIn->acceptButton) p.TapObject(optIn->acceptButton->GetGameObject());
            return true;
        }
        if (auto* bid = OpenPopup<FtueOnboardingBidScreen>()) {
            // The player waits for the hand, then taps where it points.
            UIPointerController* pointer = bid->PlayPointer();
            if (!pointer || !bid->playButton) return true;
            const Runtime::GameObject& button = bid->playButton->GetGameObject();
            if (!Lifted(button)) seen.faults.push_back("the onboarding bid screen's button is under the dim");
            if (!PointsAt(*pointer, button)) seen.faults.push_back("the hand is not on the onboarding play button");
            if (!UIPointerManager::Instance() || !UIPointerManager::Instance()->IsOverlayShown())
                seen.faults.push_back("no dim behind the onboarding bid screen");
            if (!bidShot) {
                for (int frame = 0; frame < 20; ++frame) world.Step(std::chrono::milliseconds(50));
                Shoot("first_bid_" + language + ".png");
                bidShot = true;
            }
            ++seen.bidScreensPointed;
            p.TapObject(button);
            return true;
        }
        auto human = AppTests::SeatZero();
        // A player looks for the hand a moment (a second of game time) before playing on their own.
        if (HumanPlayer::isAwaitingInput() && human && !human->ScriptedPointer()) {
            if (waitedFor != p.humanCards) {
                waitedFor = p.humanCards;
                waitedFrames = 0;
            }
            if (++waitedFrames <= 20) return true;
        }
        if (HumanPlayer::isAwaitingInput() && human && human->ScriptedPointer() && !human->PlayableCards().empty()) {
            const auto& view = human->PlayableCards().front();
            if (!view || view.Get() == lastCardStep) return false;
            lastCardStep = view.Get();
            ++seen.cardStepsPointed;
            if (!Lifted(view->GetGameObject())) seen.faults.push_back("a scripted card's hand is under the dim");
            if (!PointsAt(*human->ScriptedPointer(), view->GetGameObject()))
                seen.faults.push_back("the hand is not on the scripted card");
            if (!UIPointerManager::Instance() || !UIPointerManager::Instance()->IsOverlayShown())
                seen.faults.push_back("no dim behind a scripted card step");
            if (!cardShot) {
                for (int frame = 0; frame < 20; ++frame) world.Step(std::chrono::milliseconds(50));
                Shoot("first_card_" + language + ".png");
                cardShot = true;
            }
        }
        return false;
    };
    for (int frame = 0; frame < 40000 && person.roundsOver < 1 && !person.Stalled(); ++frame) person.Step();
    ASSERT_FALSE(person.Stalled()) << person.StallReport();
    ASSERT_GE(person.roundsOver, 1);
    // The round's results are up: nothing of the guided steps is left.
    for (int frame = 0; frame < 40; ++frame) person.Step(false);
    UIPointerManager* pointers = UIPointerManager::Instance();
    ASSERT_NE(pointers, nullptr);
    EXPECT_EQ(pointers->PointersSpawned(), 0);
    EXPECT_FALSE(pointers->IsOverlayShown());
    EXPECT_EQ(CardSelectController::CanPlayLock()[Tarnwick::Spades::CardSelectControllerLock::ActiveTutorial], 0u);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(FirstGame, TheGuidedFirstRoundPointsAtEachStepAndLeavesNothingBehind) {
    for (const std::string language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        FirstGame seen;
        PlayFirstRound(language, seen);
        EXPECT_EQ(seen.optInsSeen.size(), 1u);
        EXPECT_EQ(seen.bidScreensPointed, 1);
        // The shipped first round scripts the player's first five cards.
        EXPECT_EQ(seen.cardStepsPointed, 5);
        EXPECT_TRUE(seen.faults.empty()) << seen.faults.front();
    }
}

}  // namespace
