#pragma once

#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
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
    static TableShaker* Instance() { return InstanceSlot().Get(); }

    // Plays every effect player, in list order.
    void ShakeTable();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    // The shaker moves the table of the running scene.
    struct InstanceState {
        static constexpr std::string_view Name = "TableShaker";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<TableShaker> _instance;
    };
    static Runtime::Ref<TableShaker>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
};

}  // namespace Tarnwick::Spades
