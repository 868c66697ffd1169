#pragma once

#include <array>

#include "runtime/math/Vector2.h"

namespace Runtime {
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick::Spades {

class AvatarWidget;
class TeamWidget;
struct GameTableScene;

// The table's HUD, built on the table scene's HUD layer and handed to its game controller: the seat
// avatars, the two team panels, where the total score goes, the played-cards tracker, the Super Spade
// and Change Bid offers, the announcements, the tooltips and the markers that point other screens at
// these widgets, each group on its own canvas layer.
//
// The widgets keep to the portrait column (the reference width, the window's whole height, in the
// window's middle): each is anchored to the edge or corner of that column it belongs to, so it follows
// that edge on a tall window and stays with the portrait table on a wide one. A widget's pivot stays
// in its middle, because bid bubbles, tooltips and pointers aim at a widget's centre.
struct TableHud {
    // Where a widget sits: an anchor point on the column (0..1 on each axis) and its centre's offset
    // from that point, in reference units.
    struct Place {
        Runtime::Vector2 anchor;
        Runtime::Vector2 offset;
    };
    static const std::array<Place, 4>& AvatarPlaces();
    static Place TeamWidgetPlace(bool isPlayerWidget);
    static Place TrackerPlace();
    static Place SuperSpadePlace();
    static Place TotalScorePlace();
    static void Put(Runtime::RectTransform& transform, const Place& place);

    Runtime::GameObject* avatarLayer = nullptr;
    Runtime::GameObject* scoreLayer = nullptr;
    Runtime::GameObject* topBarLayer = nullptr;
    Runtime::GameObject* announcementLayer = nullptr;
    Runtime::GameObject* toolTipLayer = nullptr;
    std::array<AvatarWidget*, 4> avatars{};
    TeamWidget* playerTeam = nullptr;
    TeamWidget* opponentTeam = nullptr;
    Runtime::GameObject* totalScoreParent = nullptr;
    Runtime::GameObject* tracker = nullptr;
    Runtime::GameObject* superSpade = nullptr;

    // Builds the HUD over `table` and sets the controller's widget references; the widgets wake once
    // everything is wired.
    static TableHud Build(const GameTableScene& table);
};

}  // namespace Tarnwick::Spades
