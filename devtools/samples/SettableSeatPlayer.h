#pragma once

#include <cstdint>

#include "engine/board/ISpadesPlayer.h"

namespace Tarnwick::Sample {

// A seat player of the samples and the older table whose seat and team are plain numbers that its
// driver may set again; how it answers the board is the subclass's.
class SettableSeatPlayer : public Spades::ISpadesPlayer {
public:
    SettableSeatPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}

    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    void SetSeat(std::int32_t value) { _seat = value; }
    void SetTeam(std::int32_t value) { _team = value; }

protected:
    std::int32_t _seat;
    std::int32_t _team;
};

}  // namespace Tarnwick::Sample
