/*
 * Claims a process-wide slot for the first live component, reads the vibration switch once it is
 * available, and passes allowed requests to the platform. Awake settles who owns the slot, Start
 * polls the switch source until it answers, and PlayVibration tests the flag stored by Start.
 * Debug requests skip that flag but end in the same mapping to a platform impact.
 */
#include "ui/haptics/HapticsManager.h"

#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/Haptics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick {

using Dovrekant::Application::Configuration::RemoteConfigService;

void HapticsManager::Awake() {
    if (HapticsManager* existing = Instance(); existing && existing != this) {
        // Marks this copy so that Start, if it still runs before the object is gone, neither reads
        // the switch nor looks up services.
        _isDuplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<HapticsManager>(this);
    // Only an object without a parent is kept across scene loads here; a parented one shares its
    // parent's fate.
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
}

Runtime::Task<> HapticsManager::Start() {
    if (_isDuplicate) co_return;
    _debug = GameSystems::TryGet<IDebug>();
    RemoteSwitchSource source = _remoteSwitchSource;
    if (!source) {
        auto remote = GameSystems::TryGet<RemoteConfigService>();
        if (!remote) {
            // Without the service the switch can never be read: vibrations stay off rather than
            // guessing at what the remote configuration would have said.
            Runtime::PlatformLog::Error("HapticsManager on '" + GetGameObject().Name() +
                                        "': no RemoteConfigService is registered, vibrations stay off");
            co_return;
        }
        source = [remote]() -> std::optional<bool> {
            if (!remote->IsReady()) return std::nullopt;
            return remote->GetVariable<bool>(RemoteSwitchName, true);
        };
    }
    std::optional<bool> active = source();
    // Tests for presence, not truth: an answer of false ends the wait, and only an empty optional
    // costs another frame.
    while (!active) {
        auto next = Runtime::NextFrame();
        co_await next;
        active = source();
    }
    // Overwrites any value set through SetIsVibrationEnabled while the wait was running.
    SetIsVibrationEnabled(*active);
}

void HapticsManager::OnDestroy() {
    // A duplicate never held the slot, so its destruction must not clear the surviving instance.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

void HapticsManager::PlayVibration(VibrationType targetType) {
    if (!_isVibrationEnabled) return;
    Play(targetType);
}

void HapticsManager::PlayDebugVibration(VibrationType targetType) {
    const std::string line = "Playing Debug Vibration: " + std::string(VibrationTypeName(targetType));
    if (_debug) {
        _debug->Log(line, DebugCategory);
    } else {
        Runtime::PlatformLog::Info(line);
    }
    Play(targetType);
}

void HapticsManager::Play(VibrationType targetType) {
    switch (targetType) {
        case VibrationType::Heavy: Runtime::Haptics::Play(Runtime::HapticImpact::Heavy); break;
        case VibrationType::Medium: Runtime::Haptics::Play(Runtime::HapticImpact::Medium); break;
        default: Runtime::Haptics::Play(Runtime::HapticImpact::Light); break;
    }
}

}  // namespace Tarnwick
