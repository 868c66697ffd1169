#pragma once

#include <array>
#include <functional>

#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

class CardSelectController;
class CarouselBidPopup;
class GameBoardArea;
class GameController;
class SpadesCardFanController;
class TableCardChoreographer;

// The game table's scene objects on a 1080 x 1920 canvas: the card layers, the deck pile, the four
// hands (seat 0 at the bottom, then left, top and right), the trick with a place per seat, the four
// won-trick piles, the touch reader and its play line, the bidding screen, the card choreographer and
// the game controller, wired to one another. The HUD builds its widgets on `hudLayer`.
struct GameTableScene {
    Runtime::GameObject* root = nullptr;
    Runtime::GameObject* hudLayer = nullptr;
    Runtime::GameObject* holder = nullptr;
    SpadesCardFanController* deck = nullptr;
    std::array<SpadesCardFanController*, 4> hands{};
    std::array<SpadesCardFanController*, 4> won{};
    GameBoardArea* trick = nullptr;
    CardSelectController* cardSelect = nullptr;
    CarouselBidPopup* bidPopup = nullptr;
    TableCardChoreographer* choreographer = nullptr;
    GameController* controller = nullptr;

    // The table's root canvas over the whole window, fitted to it by the game's rule, with the felt.
    static Runtime::GameObject& CreateCanvas();
    // Builds the table under `canvasRoot` (a full-screen canvas object). The controller's Awake is
    // held back until everything is wired, so it finds its places. `onGameSceneLoaded` is called once
    // the scene the table is in has loaded.
    static GameTableScene Build(Runtime::GameObject& canvasRoot, std::function<void()> onGameSceneLoaded = {});
};

}  // namespace Tarnwick::Spades
