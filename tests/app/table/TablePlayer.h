#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/tutorial/pages/TutorialPopup.h"
#include "content/tutorial/pointer/UIPointerManager.h"
#include "content/tutorial/powerups/SuperSpadesTutorial.h"
#include "dailydeal/table/DailyDealPopup.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "table/cards/CardController.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "table/players/HumanPlayer.h"
#include "tests/app/AppTapSupport.h"
#include "tests/app/launch/LaunchWorld.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace AppTests {

using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::CarouselBidPopup;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;

inline Runtime::Vector2 CentreOf(const Runtime::GameObject& object) {
    const auto corners = object.GetTransform().WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

inline std::shared_ptr<HumanPlayer> SeatZero() {
    GameController* controller = GameController::instance();
    if (!controller || !controller->currentGameBoard) return nullptr;
    return std::dynamic_pointer_cast<HumanPlayer>(controller->currentGameBoard->PlayersBySeat().front());
}

// The first `T` in the game scene's objects, if any.
template <class T>
T* FindInGame(LaunchWorld& world) {
    if (Runtime::Scene* scene = world.GameScene())
        for (Runtime::GameObject* root : scene->RootGameObjects())
            if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

// The daily deal's bid screen of the running table, when it has one.
inline Tarnwick::Spades::DailyDealPopup* DailyDealBidScreen() {
    GameController* controller = GameController::instance();
    if (!controller) return nullptr;
    auto link = std::dynamic_pointer_cast<Tarnwick::Spades::DailyDealPopup::Link>(controller->_dailyDealPopupController);
    return link ? link->Screen() : nullptr;
}

// Puts the window back to the default shape when a test that resized it ends.
struct ScreenSizeRestored {
    ~ScreenSizeRestored() { Runtime::Screen::ResetForTests(); }
};

// The game from the launch on, with a person at seat 0 who taps the carousel's place-bid button (or the
// daily deal's) when the bidding screen asks and the first playable card when a card is asked for, and
// closes the result popups. Time runs a twentieth of a second per frame. A test that wants the person to
// do something else first (press a power-up, say) sets `intercept`: it runs before the usual answers and
// returns true when it has acted for this frame.
class TablePlayer {
public:
    explicit TablePlayer(LaunchWorld& world) : _world(world) {
        for (const char* event : {"BidMade", "CardPlayed", "RoundOver", "PostGameOver"})
            NotificationManager::AddObserver(event, _anchor, [this](const NotificationPtr&) { _quietFrames = 0; });
        NotificationManager::AddObserver("PostGameOver", _anchor, [this](const NotificationPtr&) { ++gamesOver; });
        NotificationManager::AddObserver("RoundOver", _anchor, [this](const NotificationPtr&) { ++roundsOver; });
        NotificationManager::AddObserver("BidMade", _anchor, [this](const NotificationPtr& n) {
            std::int32_t bid = 0;
            std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
            if (n->data && n->data->TryGetAs("player", player) && player && player->seat() == 0 &&
                n->data->TryGetAs("bid", bid))
                humanBids.push_back(bid);
        });
        NotificationManager::AddObserver("CardPlayed", _anchor, [this](const NotificationPtr& n) {
            std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
            if (n->data && n->data->TryGetAs("player", player) && player && player->seat() == 0) ++humanCards;
        });
    }

    // One frame of time, and one answer when the table waits for the person.
    // `answer` false lets time run without the person doing anything.
    void Step(bool answer = true) {
        _world.Step(std::chrono::milliseconds(50));
        ++_quietFrames;
        if (_pressed) {
            Runtime::Input::Queue(Runtime::InputEvent::Up(*_pressed));
            _pressed.reset();
            return;
        }
        if (!answer) return;
        GameController* controller = GameController::instance();
        if (!controller) return;
        if (auto human = SeatZero()) _human = human;
        if (intercept && intercept(*this)) return;
        // A help page that a tap opened (the bid screen's "?") is closed first, as a player would: it
        // covers the screen the person answers on.
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (auto* help = dynamic_cast<Tarnwick::Spades::TutorialPopup*>(popup.Get()); help && !help->IsClosing()) {
                    help->CloseAsVoid();
                    return;
                }
        // The Super Spade's tutorial holds card play back until the Super Spade is used: the person taps
        // the button the hand points at.
        if (Tarnwick::Spades::SuperSpadeButton* spade = PointedAtSuperSpade(); spade && spade->_button) {
            Tap(CentreOf(spade->_button->GetGameObject()));
            return;
        }
        // A nil placed on the carousel asks to be confirmed first: the person goes on with it.
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (auto* nil = dynamic_cast<Tarnwick::Spades::NilBidConfirmationPopup*>(popup.Get());
                    nil && nil->_continueButton && nil->_continueButton->IsInteractable()) {
                    Tap(CentreOf(nil->_continueButton->GetGameObject()));
                    return;
                }
        // A daily deal's bid screen has one button, which places the deal's bid.
        if (auto* deal = DailyDealBidScreen(); deal && deal->IsOpen() && deal->_ctaButton &&
                                               deal->_ctaButton->IsInteractable() &&
                                               deal->_ctaButton->GetGameObject().ActiveInHierarchy()) {
            Tap(CentreOf(deal->_ctaButton->GetGameObject()));
            return;
        }
        if (auto* bidding = controller->_bidPopupController.Get();
            bidding && bidding->IsOpen() && bidding->normalPlaceBidButton &&
            bidding->normalPlaceBidButton->IsInteractable() &&
            bidding->normalPlaceBidButton->GetGameObject().ActiveInHierarchy()) {
            Tap(CentreOf(bidding->normalPlaceBidButton->GetGameObject()));
            return;
        }
        if (HumanPlayer::isAwaitingInput() && _human && !_human->PlayableCards().empty()) {
            if (const auto& view = _human->PlayableCards().front()) {
                Tap(CentreOf(view->GetGameObject()));
                return;
            }
        }
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup) popup->Close().Forget();
    }

    // The Super Spade button a tutorial is pointing at, if one is.
    Tarnwick::Spades::SuperSpadeButton* PointedAtSuperSpade() const {
        Runtime::Scene* scene = _world.GameScene();
        if (!scene) return nullptr;
        for (Runtime::GameObject* root : scene->RootGameObjects())
            if (auto* tutorial = root->GetComponentInChildren<Tarnwick::Spades::SuperSpadesTutorial>())
                if (tutorial->HoldsCardPlay()) return tutorial->Button();
        return nullptr;
    }

    // Presses and releases (next frame) at the centre of `object`.
    void TapObject(const Runtime::GameObject& object) { Tap(CentreOf(object)); }
    // Presses and releases at a point where `object` (or a child of it) is the topmost target, for an
    // object others partly cover, such as a card in the fanned hand. False when none of it shows.
    bool TapVisiblePart(const Runtime::GameObject& object) {
        const auto at = VisiblePointOf(object, 6, ColumnOrder::LeftToRight);
        if (at) Tap(*at);
        return at.has_value();
    }
    bool Pressing() const { return _pressed.has_value(); }

    // Lets time run, the person idle, until the bidding screen is open and has settled (at most 200 s
    // of game time); true when it is open.
    bool WaitForBidding() {
        const auto open = [] {
            auto* controller = GameController::instance();
            auto* bidding = controller ? controller->_bidPopupController.Get() : nullptr;
            return bidding && bidding->IsOpen();
        };
        for (int frame = 0; frame < 4000 && !open(); ++frame) Step(false);
        for (int frame = 0; frame < 30; ++frame) Step(false);
        return open();
    }

    // True once two minutes of game time have passed with no bid, card, round or game event: the
    // table is stuck, and a test fails with `StallReport()` instead of running out its frames.
    bool Stalled() const { return _quietFrames > 2400; }
    std::string StallReport() const {
        std::string report = "no bid, card or round for " + std::to_string(_quietFrames / 20) + " s of game time";
        report += "; awaiting input " + std::to_string(HumanPlayer::isAwaitingInput());
        if (_human) report += ", playable cards " + std::to_string(_human->PlayableCards().size());
        if (_lastTap) {
            report += "; last tap at " + std::to_string(_lastTap->x) + "," + std::to_string(_lastTap->y) + " hit";
            for (const auto& hit : Runtime::UiSystem::Current().RaycastAll(*_lastTap))
                if (hit.gameObject) report += " " + hit.gameObject->Name();
        }
        if (auto* controller = GameController::instance())
            if (auto* bidding = controller->_bidPopupController.Get())
                report += std::string("; bidding open ") + (bidding->IsOpen() ? "yes" : "no");
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup) report += "; popup " + popup->GetGameObject().Name();
        if (auto* pointers = Tarnwick::Spades::UIPointerManager::Instance())
            report += "; pointers " + std::to_string(pointers->PointersSpawned()) +
                      (pointers->IsOverlayShown() ? ", dimmed" : ", no dim");
        // What of the onboarding is on screen: tutorials, pointers and hands.
        const std::function<void(const Runtime::RectTransform&)> walk = [&](const Runtime::RectTransform& t) {
            const Runtime::GameObject& object = t.GetGameObject();
            if (!object.ActiveInHierarchy()) return;
            const std::string& name = object.Name();
            if (name.find("Tutorial") != std::string::npos || name.find("Pointer") != std::string::npos ||
                name.find("Hand") != std::string::npos)
                report += "; shown " + name;
            for (std::size_t i = 0; i < t.ChildCount(); ++i) walk(t.GetChild(i));
        };
        auto scenes = Runtime::SceneManager::Current().LoadedScenes();
        scenes.push_back(&Runtime::SceneManager::Current().DontDestroyOnLoadScene());
        for (Runtime::Scene* scene : scenes)
            for (Runtime::GameObject* root : scene->RootGameObjects()) walk(root->GetTransform());
        return report;
    }

    std::function<bool(TablePlayer&)> intercept;
    int gamesOver = 0;
    int roundsOver = 0;
    int humanCards = 0;
    std::vector<std::int32_t> humanBids;

private:
    void Tap(Runtime::Vector2 at) {
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        _pressed = at;
        _lastTap = at;
    }

    LaunchWorld& _world;
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
    std::shared_ptr<HumanPlayer> _human;
    std::optional<Runtime::Vector2> _pressed;
    std::optional<Runtime::Vector2> _lastTap;
    int _quietFrames = 0;
};

}  // namespace AppTests
