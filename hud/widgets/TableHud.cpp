#include "hud/widgets/TableHud.h"

#include <cstddef>
#include <cstdint>

#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/XPLevelUp.h"
#include "hud/effects/HudEffectTemplates.h"
#include "hud/powerups/ChangeBidTemplates.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "hud/widgets/TeamWidget.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "table/GameController.h"
#include "table/scene/GameTableScene.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/screen/ScreenFit.h"
#include "ui/tooltips/ToolTipSystem.h"
#include "ui/transitions/UITransitionSlide.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::GameObject;

constexpr Runtime::Vector2 BottomLeft{0, 0};
constexpr Runtime::Vector2 LeftMiddle{0, 0.5f};
constexpr Runtime::Vector2 TopMiddle{0.5f, 1};
constexpr Runtime::Vector2 Middle{0.5f, 0.5f};
constexpr Runtime::Vector2 RightMiddle{1, 0.5f};
constexpr Runtime::Vector2 BottomRight{1, 0};
constexpr Runtime::Vector2 TopRight{1, 1};

// A full-window canvas of its own sorting layer under the table's HUD layer.
GameObject& Layer(GameObject& hud, const char* name, const char* sortingLayer) {
    auto& object = GameObject::Create(name, &hud);
    object.GetTransform().StretchToParent();
    auto& canvas = object.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(sortingLayer);
    return object;
}

// The portrait column inside a layer: the reference width in the window's middle, the window's height.
// On a window wider than the table, what stands at the column's edges stays with the table instead of
// going to the window's edges.
GameObject& Column(GameObject& layer) {
    auto& column = GameObject::Create("Column", &layer);
    auto& transform = column.GetTransform();
    transform.SetAnchors({0.5f, 0}, {0.5f, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetSizeDelta({ScreenFit::ReferenceResolution.x, 0});
    transform.SetAnchoredPosition({0, 0});
    return column;
}

}  // namespace

const std::array<TableHud::Place, 4>& TableHud::AvatarPlaces() {
    // Each seat's avatar beside its hand: the player's left of the hand at the bottom, the side
    // opponents' above their fans, the partner's right of the partner's fan at the top.
    static constexpr std::array<Place, 4> places{{
        {BottomLeft, {110, 360 + ScreenFit::ActionBarHeight}},
        {LeftMiddle, {90, 460}},
        {TopRight, {-150, -230}},
        {RightMiddle, {-90, 460}},
    }};
    return places;
}

TableHud::Place TableHud::TeamWidgetPlace(bool isPlayerWidget) {
    // The two panels side by side under the top edge, either side of its middle: the player's team on
    // the left. The opponents' panel is also where a won nil's icon flies, measured from its anchor.
    return {TopMiddle, {isPlayerWidget ? -275.0f : 275.0f, -90}};
}

TableHud::Place TableHud::TrackerPlace() {
    // In the bottom-right corner, right of the player's hand.
    return {BottomRight, {-100, 360 + ScreenFit::ActionBarHeight}};
}

TableHud::Place TableHud::SuperSpadePlace() {
    // Right of the table, between the right opponent's hand and tricks, so with the table's middle. The
    // button's template measures its off-screen slide from this offset along x.
    return {Middle, {420, -235}};
}

TableHud::Place TableHud::TotalScorePlace() {
    // Under the team panels.
    return {TopMiddle, {0, -200}};
}

void TableHud::Put(Runtime::RectTransform& transform, const Place& place) {
    transform.SetAnchors(place.anchor, place.anchor);
    transform.SetPivot({0.5f, 0.5f});
    transform.SetAnchoredPosition(place.offset);
}

TableHud TableHud::Build(const GameTableScene& table) {
    Runtime::SceneManager::AwakeDeferral deferral;
    TableHud hud;
    GameObject& root = *table.hudLayer;
    GameController& controller = *table.controller;

    hud.avatarLayer = &Layer(root, "AvatarWidgets", "AvatarWidgets");
    hud.scoreLayer = &Layer(root, "ScoreWidgets", "ScoreWidgets");
    hud.topBarLayer = &Layer(root, "TableTopBar", "TableTopBar");
    auto& avatars = Column(*hud.avatarLayer);
    auto& scores = Column(*hud.scoreLayer);
    auto& topBar = Column(*hud.topBarLayer);

    // The played-cards tracker, drawn over the cards.
    hud.tracker = &GameObject::Create(HudEffectTemplates::PreviouslyPlayedCardsId, &topBar);
    Put(hud.tracker->GetTransform(), TrackerPlace());
    HudEffectTemplates::BuildPreviouslyPlayedCards(*hud.tracker);
    // The Super Spade button waits off the right edge until the data rows show it.
    hud.superSpade = &GameObject::Create(PowerUpTemplates::SuperSpadeButtonId, &topBar);
    Put(hud.superSpade->GetTransform(), SuperSpadePlace());
    PowerUpTemplates::BuildSuperSpadeButton(*hud.superSpade);
    // The Change Bid offer places itself, off screen over the cards until the last trick starts.
    auto& changeBid = GameObject::Create(ChangeBidTemplates::WidgetId, hud.topBarLayer);
    ChangeBidTemplates::BuildWidget(changeBid);
    // Where the total-score widget goes when the remote settings ask for it.
    hud.totalScoreParent = &GameObject::Create("TotalScoreWidgetParent", &scores);
    Put(hud.totalScoreParent->GetTransform(), TotalScorePlace());
    controller.totalScoreWidgetParent = *hud.totalScoreParent;

    hud.announcementLayer = &Layer(root, "Announcements", "VFX");
    auto& manager = hud.announcementLayer->AddComponent<AnnouncementManager>();
    manager.SetAnnouncementParent(hud.announcementLayer);
    manager.SetAnnouncementCanvas(hud.announcementLayer->GetComponent<Runtime::Canvas>());
    PositionMarkers::SetAnnouncementCanvasProvider([] {
        auto* current = AnnouncementManager::Instance();
        return current ? current->AnnouncementCanvas() : nullptr;
    });
    XPLevelUp::SetScoreBoardSlider([](bool slideIn) {
        if (auto* current = GameController::instance()) current->SlideScoreBoards(slideIn);
    });
    // Bid bubbles, emotes and hints, over the seats and the panels.
    hud.toolTipLayer = &Layer(root, "ToolTips", "EmojiToolTips");
    hud.toolTipLayer->AddComponent<ToolTipSystem>().toolTipsContainer = Runtime::Ref<GameObject>(hud.toolTipLayer);
    auto& markers = GameObject::Create("PositionMarkers", &root).AddComponent<PositionMarkers>();

    for (std::size_t seat = 0; seat < hud.avatars.size(); ++seat) {
        auto& object = GameObject::Create(HudWidgetTemplates::Seats()[seat].templateId, &avatars);
        Put(object.GetTransform(), AvatarPlaces()[seat]);
        auto& avatar = HudWidgetTemplates::BuildAvatarWidget(object, static_cast<std::int32_t>(seat));
        hud.avatars[seat] = &avatar;
        controller.avatarWidgetBySeat[seat] = avatar;
    }
    markers.playerAvatarRectTransform = &hud.avatars[0]->GetTransform();
    markers.leftOpponentAvatarRectTransform = &hud.avatars[1]->GetTransform();
    markers.partnerAvatarRectTransform = &hud.avatars[2]->GetTransform();
    markers.rightOpponentAvatarRectTransform = &hud.avatars[3]->GetTransform();

    for (const bool player : {true, false}) {
        auto& object = GameObject::Create(
            player ? HudWidgetTemplates::PlayerTeamWidgetId : HudWidgetTemplates::OpponentTeamWidgetId, &scores);
        Put(object.GetTransform(), TeamWidgetPlace(player));
        auto& widget = HudWidgetTemplates::BuildTeamWidget(object, player);
        // Between rounds the panels leave by the top of the screen.
        object.AddComponent<UITransitionSlide>().slideDirection = UITransitionSlide::SlideDirection::Up;
        (player ? hud.playerTeam : hud.opponentTeam) = &widget;
        (player ? controller.blueTeamScoreWidget : controller.redTeamScoreWidget) = widget;
        (player ? markers.playerTeamScoreRectTransform : markers.opponentTeamScoreRectTransform) = &widget.GetTransform();
    }
    return hud;
}

}  // namespace Tarnwick::Spades
