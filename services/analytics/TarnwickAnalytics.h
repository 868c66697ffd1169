#pragma once

#include <functional>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Analytics {

// The game's one entry into its own analytics stream: adds the universal parameters and hands a copy
// of the event to the cloud analytics service. The operations are static and usable at any moment; the
// one component, made by Initialize, only logs "AppLaunch". Main thread only.
class TarnwickAnalytics : public Runtime::Component {
public:
    // `parameters` may be null. The universal parameters ("sessionId" and the other standard event
    // parameters, "userLevel" when statistics are registered, "gameTime", "realtimeSinceStartup") are
    // written into the caller's own dictionary, overwriting entries of the same keys; the queued event
    // keeps a copy, so later changes by the caller do not reach it.
    static void LogEvent(std::string_view eventName, ContextPtr parameters);
    // Makes the component (once per process: a second call logs an error and changes nothing).
    static void Initialize();
    static bool IsInitialized() { return static_cast<bool>(InstanceSlot()); }
    // Alternating keys and values; an odd count logs an error and gives null.
    template <class... Args>
    static ContextPtr Parameters(Args&&... args) {
        if (sizeof...(Args) % 2 != 0) {
            LogParametersError();
            return nullptr;
        }
        return Notification::Parameters(std::forward<Args>(args)...);
    }
    static void SetAttributionSource(std::string_view source, float cost);

    // The total active play time of all games in seconds; until the table installs its tracker the
    // game time reads 0.
    static void SetGameTimeSource(std::function<float()> source);
    // Routes the lower folders' analytics (start-up, scenes) to LogEvent.
    static void ConnectEventSink();

protected:
    void Awake() override;

private:
    static void InjectTarnwickUniversalParameters(Context& parameters);
    static void LogParametersError();

    // The manager is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "TarnwickAnalytics";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<TarnwickAnalytics> sharedManager;
    };
    static Runtime::Ref<TarnwickAnalytics>& InstanceSlot() { return ProcessState::Of<InstanceState>().sharedManager; }
};

}  // namespace Tarnwick::Analytics
