#pragma once

#include <cstdint>

#include "hud/announcements/RepositionObject.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick::Spades {

// Where the nil-bid announcements sit and go: on the seat's avatar icon, the screen's centre, the
// team's score board.
namespace NilBidPlacement {

// Gives `image` the icon's size and scale and puts it on the icon (the player's a little higher, the
// partner's a little lower, clear of their cards); `sparkburst`, when given, takes the same size and
// place. Nothing for a seat without an icon.
void PlaceOnAvatarIcon(std::int32_t seat, Runtime::RectTransform* image, Runtime::RectTransform* sparkburst,
                       float playerIconOffset, float partnerIconOffset);
// Only the player's team (seats 0 and 2) comes to the centre.
void RepositionToCenter(std::int32_t seat, RepositionObject* repositioner);
// Team 0 to the player's board, team 1 to the opponents'; any other team stays.
void RepositionToScoreBoard(std::int32_t team, RepositionObject* repositioner);

}  // namespace NilBidPlacement

}  // namespace Tarnwick::Spades
