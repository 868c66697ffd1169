#include "table/scene/GameTableScene.h"

#include <string>
#include <utility>

#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/bidding/BiddingTemplates.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/layout/CardShadowManager.h"
#include "table/layout/OutsideScreenPositionsController.h"
#include "table/layout/TableController.h"
#include "ui/gradients/GradientFill.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/screen/ScreenFit.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace Tarnwick::Spades {

namespace {

SpadesCardFanController& MakeFan(Runtime::GameObject& parent, const std::string& name, Runtime::Vector2 at,
                                 Runtime::Vector2 size, float rotation, float scale) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta(size);
    object.GetTransform().SetAnchoredPosition(at);
    object.GetTransform().SetLocalEulerAngles({0, 0, rotation});
    auto& fan = object.AddComponent<SpadesCardFanController>();
    fan.cardScale = scale;
    return fan;
}

}  // namespace

Runtime::GameObject& GameTableScene::CreateCanvas() {
    auto& root = Runtime::GameObject::Create("GameTable");
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetSortingLayerName("Table");
    ScreenFit::AddScaler(root);
    // A deep green felt with a soft darkening towards the edges.
    auto& felt = Runtime::GameObject::Create("Felt", &root);
    felt.GetTransform().StretchToParent();
    auto& gradient = felt.AddComponent<GradientFill>();
    gradient.SetType(GradientFill::GradientType::Radial);
    gradient.SetColor(Runtime::Color::FromRgba8(0x23, 0x7A, 0x4B));     // the lit centre
    gradient.SetEndColor(Runtime::Color::FromRgba8(0x0F, 0x3D, 0x25));  // the darker rim
    gradient.SetRaycastTarget(false);
    // From a texture made at the window's size: one opaque layer of pixels, drawn without blending.
    gradient.SetPrerendered(true);
    // The chosen table top lies on the felt; the felt shows through while it has no picture.
    TableController::BuildTableTop(felt);
    return root;
}

GameTableScene GameTableScene::Build(Runtime::GameObject& canvasRoot, std::function<void()> onGameSceneLoaded) {
    GameTableScene scene;
    Runtime::SceneManager::AwakeDeferral deferral;
    scene.root = &canvasRoot;

    auto& shadows = Runtime::GameObject::Create("Shadows", &canvasRoot);
    shadows.GetTransform().StretchToParent();
    auto& cards = Runtime::GameObject::Create("Cards", &canvasRoot);
    cards.GetTransform().StretchToParent();
    auto& shadowManager = Runtime::GameObject::Create("CardShadowManager", &canvasRoot).AddComponent<CardShadowManager>();
    shadowManager._container = shadows;
    shadowManager._shadowOffset = {8, -10};

    // The pile the cards leave and return to sits just above the top of the window. The holder of the
    // views between places sits on it: a view moved there keeping its place in the pile (a re-deal
    // gathers every view so, and the pile lays out the views it still lists wherever they hang) stays
    // out of sight instead of lying face down in the middle of the table.
    const Runtime::Vector2 deckAt{0, 1120};
    scene.holder = &Runtime::GameObject::Create("VisualCardsHolder", &cards);
    scene.holder->GetTransform().SetAnchoredPosition(deckAt);
    scene.deck = &MakeFan(cards, "DeckPile", deckAt, {150, 210}, 0, 0.6f);
    scene.deck->spacing = 0;
    ScreenFit::PinToEdge(scene.holder->GetTransform(), ScreenFit::Edge::Top);
    ScreenFit::PinToEdge(scene.deck->GetTransform(), ScreenFit::Edge::Top);
    // The player's hand keeps to the bottom of a tall window, on top of the action bar, and the
    // partner's to its top; the opponents' fans and the trick keep to the middle.
    scene.hands[0] = &MakeFan(cards, "PlayerHand", {-25, -770 + ScreenFit::ActionBarHeight}, {1000, 210}, 0, 1);
    scene.hands[0]->_isPlayerHand = true;
    scene.hands[0]->legalSpacing = 1.6f;
    scene.hands[1] = &MakeFan(cards, "LeftHand", {-470, 80}, {420, 130}, 270, 0.55f);
    scene.hands[2] = &MakeFan(cards, "PartnerHand", {0, 720}, {420, 130}, 180, 0.55f);
    scene.hands[3] = &MakeFan(cards, "RightHand", {470, 80}, {420, 130}, 90, 0.55f);
    for (int seat = 1; seat < 4; ++seat) scene.hands[static_cast<std::size_t>(seat)]->spacing = 18;
    ScreenFit::PinToEdge(scene.hands[0]->GetTransform(), ScreenFit::Edge::Bottom);
    ScreenFit::PinToEdge(scene.hands[2]->GetTransform(), ScreenFit::Edge::Top);

    auto& trickObject = Runtime::GameObject::Create("TrickArea", &cards);
    trickObject.GetTransform().SetSizeDelta({520, 520});
    trickObject.GetTransform().SetAnchoredPosition({0, 60});
    scene.trick = &trickObject.AddComponent<GameBoardArea>();
    scene.trick->cardScale = 0.87f;
    const std::array<Runtime::Vector2, 4> slots{{{0, -130}, {-150, 0}, {0, 130}, {150, 0}}};
    const std::array<float, 4> tilts{0, 8, 0, 352};
    for (std::size_t seat = 0; seat < 4; ++seat) {
        auto& slot = Runtime::GameObject::Create("Seat" + std::to_string(seat), &trickObject);
        slot.GetTransform().SetLocalPosition({slots[seat].x, slots[seat].y, 0});
        slot.GetTransform().SetLocalEulerAngles({0, 0, tilts[seat]});
        scene.trick->_playerCardPositions[seat] = slot;
    }
    // The partner's pile sits left of the partner's hand: the partner's avatar takes the right.
    const std::array<Runtime::Vector2, 4> piles{{{330, -560 + ScreenFit::ActionBarHeight}, {-440, -380}, {-390, 700}, {440, -380}}};
    for (std::size_t seat = 0; seat < 4; ++seat)
        scene.won[seat] = &MakeFan(cards, "TricksWon" + std::to_string(seat), piles[seat], {150, 210}, 0, 0.4f);
    ScreenFit::PinToEdge(scene.won[0]->GetTransform(), ScreenFit::Edge::Bottom);
    ScreenFit::PinToEdge(scene.won[2]->GetTransform(), ScreenFit::Edge::Top);

    // The touch reader: a card dragged above the play line, or thrown, lands on the play point.
    auto& playPoint = Runtime::GameObject::Create("PlayPoint", &cards);
    playPoint.GetTransform().SetAnchoredPosition({0, -70});
    auto& playLine = Runtime::GameObject::Create("PlayLine", &cards);
    playLine.GetTransform().SetSizeDelta({1080, 20});
    playLine.GetTransform().SetAnchoredPosition({0, -430 + ScreenFit::ActionBarHeight});
    scene.cardSelect = &Runtime::GameObject::Create("CardSelectController", &canvasRoot).AddComponent<CardSelectController>();
    scene.cardSelect->selectedCardTargetPosition = playPoint;
    scene.cardSelect->slowDragPositionMarker = playLine;

    // Just outside the four edges: where sliding widgets go when they leave the screen.
    auto& outside = Runtime::GameObject::Create("OutsideScreenPositions", &canvasRoot);
    outside.GetTransform().StretchToParent();
    auto& positions = outside.AddComponent<OutsideScreenPositionsController>();
    positions.paddingToScreenEdge = 40;
    for (auto [name, field] : {std::pair{"Top", &positions.topMarker}, std::pair{"Bottom", &positions.bottomMarker},
                               std::pair{"Left", &positions.leftMarker}, std::pair{"Right", &positions.rightMarker},
                               std::pair{"Center", &positions.centerMarker}})
        *field = &Runtime::GameObject::Create(name, &outside).GetTransform();

    scene.hudLayer = &Runtime::GameObject::Create("Hud", &canvasRoot);
    scene.hudLayer->GetTransform().StretchToParent();

    auto& bidObject = Runtime::GameObject::Create("BiddingScreen", &canvasRoot);
    bidObject.GetTransform().StretchToParent();
    scene.bidPopup = &BiddingTemplates::BuildCarouselBidPopup(bidObject);

    // A window wider than the portrait table shows the table in its middle, the felt's rim colour on
    // either side, over every layer of the table and under the popups.
    ScreenFit::BuildSideBars(canvasRoot, Runtime::Color::FromRgba8(0x0F, 0x3D, 0x25), "VFX", 1000);

    // The popup layers of the table: windows, the stacked popups and the one-at-a-time ones.
    auto& popups = Runtime::GameObject::Create("Popups", &canvasRoot);
    popups.GetTransform().StretchToParent();
    PopupCanvasTemplates::BuildPopupCanvases(popups);

    auto& controllerObject = Runtime::GameObject::Create("GameController", &canvasRoot);
    scene.choreographer = &controllerObject.AddComponent<TableCardChoreographer>();
    scene.choreographer->deckCardController = *scene.deck;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        scene.choreographer->handControllerBySeat[seat] = *scene.hands[seat];
        scene.choreographer->tricksWonControllerBySeat[seat] = *scene.won[seat];
    }
    scene.choreographer->trickCardController = *scene.trick;
    scene.choreographer->visualCardsHolder = *scene.holder;

    scene.controller = &controllerObject.AddComponent<GameController>();
    scene.controller->choreographer = *scene.choreographer;
    scene.controller->cardSelectController = *scene.cardSelect;
    scene.controller->_bidPopupController = *scene.bidPopup;
    scene.controller->gameOverIdentifier = ThemeSystem::ThemeIdentifierSO::Named(ThemeSystem::ThemeIdentifiers::AnnouncementGameOver);
    scene.controller->onGameSceneLoaded = std::move(onGameSceneLoaded);
    return scene;
}

}  // namespace Tarnwick::Spades
