#pragma once

#include <memory>

#include "runtime/scene/Component.h"
#include "ui/markers/MarkerSO.h"

namespace Tarnwick {

// The seat an avatar marker stands for.
enum class PlayerType { player = 0, partner = 1, leftOpponent = 2, rightOpponent = 3 };

// Small components placed on anchored objects: at start each writes its own rectangle into the live
// PositionMarkers (an error is logged when there is none).

class SetAvatarPositionMarker : public Runtime::Component {
public:
    PlayerType playerType = PlayerType::player;

protected:
    Runtime::Task<> Start() override;
};

class SetPlayerCardsMarker : public Runtime::Component {
protected:
    Runtime::Task<> Start() override;
};

class SetTextToolTipsMarker : public Runtime::Component {
protected:
    Runtime::Task<> Start() override;
};

class SetTextToolTImageipsMarker : public Runtime::Component {
protected:
    Runtime::Task<> Start() override;
};

// Measures its own object into a MarkerSO half a second after start, once layouts have settled: its
// screen position brought into the root canvas's rectangle, and its local scale.
class SetPositionMarker : public Runtime::Component {
public:
    static constexpr int SettleMilliseconds = 500;

    std::shared_ptr<MarkerSO> positionMarker;

    // The measurement itself, also for a caller that knows the layout has settled. False (with an
    // error logged) when there is no asset, no root canvas or the point cannot be placed on it.
    bool Measure();

protected:
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick
