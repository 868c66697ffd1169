#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/haptics/VibrationType.h"

namespace Tarnwick {

// Short vibrations of three strengths, gated by the remote switch "hapticFeedback.active". One per
// process: it lives on a launch-scene object kept across scene loads, and a later copy destroys itself.
class HapticsManager : public Runtime::Component {
public:
    static constexpr std::string_view DebugCategory = "HapticsManager";
    static constexpr const char* RemoteSwitchName = "hapticFeedback.active";

    // Answers the remote switch once the remote configuration is ready, nothing before.
    using RemoteSwitchSource = std::function<std::optional<bool>()>;

    // The live instance, or null.
    static HapticsManager* Instance() { return InstanceSlot().Get(); }

    bool IsVibrationEnabled() const { return _isVibrationEnabled; }
    void SetIsVibrationEnabled(bool enabled) { _isVibrationEnabled = enabled; }

    // Plays only once the remote switch has been read as on.
    void PlayVibration(VibrationType targetType);
    // Plays whatever the switch says, for the debug console.
    void PlayDebugVibration(VibrationType targetType);

    // Replaces the remote configuration service as the switch's source; set before Start runs.
    void SetRemoteSwitchSource(RemoteSwitchSource source) { _remoteSwitchSource = std::move(source); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    static void Play(VibrationType targetType);

    // The vibration switch is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "HapticsManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<HapticsManager> _instance;
    };
    static Runtime::Ref<HapticsManager>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    bool _isVibrationEnabled = false;
    bool _isDuplicate = false;
    std::shared_ptr<IDebug> _debug;
    RemoteSwitchSource _remoteSwitchSource;
};

}  // namespace Tarnwick
