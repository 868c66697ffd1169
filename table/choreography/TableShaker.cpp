#include "table/choreography/TableShaker.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

void TableShaker::Awake() {
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        Runtime::Destroy(*this);
        return;
    }
    InstanceSlot() = Runtime::Ref<TableShaker>(*this);
}

Runtime::Task<> TableShaker::Start() {
    // A player the scene forgot to fill would stay silent at the one moment it matters; say so early.
    for (const auto& player : mmPlayers)
        if (player && !player->IsInitialized())
            Runtime::PlatformLog::Error("TableShaker on '" + GetGameObject().Name() + "': the effect player on '" +
                                        player->GetGameObject().Name() + "' has no steps");
    co_return;
}

void TableShaker::ShakeTable() {
    for (const auto& player : mmPlayers)
        if (player && player->IsInitialized()) player->Play();
}

}  // namespace Tarnwick::Spades
