#pragma once

#include <vector>

#include "runtime/core/Task.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

// Shakes the whole table when the Super Spade lands. One per table scene: a second one removes itself
// and leaves the first in charge. The shake itself is whatever the scene's effect players do.
class TableShaker : public Runtime::Component {
public:
    std::vector<Runtime::Ref<Runtime::EffectSequence>> mmPlayers;

    // Null while no table scene holds one.
    static TableShaker* Instance() { return _instance.Get(); }

    // Plays every effect player, in list order.
    void ShakeTable();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    static inline Runtime::Ref<TableShaker> _instance;
};

}  // namespace Tarnwick::Spades
