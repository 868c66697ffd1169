#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/cards/CardController.h"
#include "table/players/HumanPlayer.h"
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

// The game from the launch on, with a person at seat 0 who taps the carousel's place-bid button when
// the bidding screen asks and the first playable card when a card is asked for, and closes the result
// popups. Time runs a twentieth of a second per frame. A test that wants the person to do something else
// first (press a power-up, say) sets `intercept`: it runs before the usual answers and returns true when
// it has acted for this frame.
class TablePlayer {
public:
    explicit TablePlayer(LaunchWorld& world) : _world(world) {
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
        if (auto* bidding = controller->_bidPopupController.Get();
            bidding && bidding->IsOpen() && bidding->normalPlaceBidButton &&
            bidding->normalPlaceBidButton->IsInteractable() &&
            bidding->normalPlaceBidButton->GetGameObject().ActiveInHierarchy()) {
            Tap(CentreOf(bidding->normalPlaceBidButton->GetGameObject()));
            return;
        }
        if (HumanPlayer::isAwaitingInput && _human && !_human->PlayableCards().empty()) {
            if (const auto& view = _human->PlayableCards().front()) {
                Tap(CentreOf(view->GetGameObject()));
                return;
            }
        }
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup) popup->Close().Forget();
    }

    // Presses and releases (next frame) at the centre of `object`.
    void TapObject(const Runtime::GameObject& object) { Tap(CentreOf(object)); }
    // Presses and releases at a point where `object` (or a child of it) is the topmost target, for an
    // object others partly cover, such as a card in the fanned hand. False when none of it shows.
    bool TapVisiblePart(const Runtime::GameObject& object) {
        const auto corners = object.GetTransform().WorldCorners();
        constexpr int steps = 6;
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j) {
                const Runtime::Vector2 at{corners[0].x + (corners[2].x - corners[0].x) * (i + 0.5f) / steps,
                                          corners[0].y + (corners[2].y - corners[0].y) * (j + 0.5f) / steps};
                const auto hits = Runtime::UiSystem::Current().RaycastAll(at);
                if (hits.empty() || !hits.front().gameObject) continue;
                for (const Runtime::RectTransform* t = &hits.front().gameObject->GetTransform(); t; t = t->Parent())
                    if (&t->GetGameObject() == &object) {
                        Tap(at);
                        return true;
                    }
            }
        return false;
    }
    bool Pressing() const { return _pressed.has_value(); }

    std::function<bool(TablePlayer&)> intercept;
    int gamesOver = 0;
    int roundsOver = 0;
    int humanCards = 0;
    std::vector<std::int32_t> humanBids;

private:
    void Tap(Runtime::Vector2 at) {
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        _pressed = at;
    }

    LaunchWorld& _world;
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
    std::shared_ptr<HumanPlayer> _human;
    std::optional<Runtime::Vector2> _pressed;
};

}  // namespace AppTests
