#pragma once

#include "runtime/scene/RectTransform.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

// Seats as the table numbers them: 0 the player, 1 the left opponent, 2 the partner, 3 the right
// opponent (the marker holder orders its avatars differently).
namespace ToolTipSeats {

inline constexpr int Player = 0;
inline constexpr int LeftOpponent = 1;
inline constexpr int Partner = 2;
inline constexpr int RightOpponent = 3;

// The avatar rectangle of the seat; null for another number, without markers, or before the avatar
// registered itself.
inline Runtime::RectTransform* AvatarOf(int seat) {
    PositionMarkers* markers = PositionMarkers::Instance();
    if (!markers) return nullptr;
    switch (seat) {
        case Player: return markers->playerAvatarRectTransform.Get();
        case LeftOpponent: return markers->leftOpponentAvatarRectTransform.Get();
        case Partner: return markers->partnerAvatarRectTransform.Get();
        case RightOpponent: return markers->rightOpponentAvatarRectTransform.Get();
        default: return nullptr;
    }
}

inline bool IsPlayerTeam(int seat) { return seat == Player || seat == Partner; }

}  // namespace ToolTipSeats

}  // namespace Tarnwick::Spades
