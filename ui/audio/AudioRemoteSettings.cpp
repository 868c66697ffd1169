/*
 * Answers on/off settings by name. An injected reader comes first, then the registered remote
 * configuration service; when that service is absent or cannot answer yet, the setting counts as
 * off and an error is logged.
 */
#include "ui/audio/AudioRemoteSettings.h"

#include <memory>
#include <string_view>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/ProcessState.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {
// Where the switches are read from is the process's configuration, not a scene's.
struct ReaderState {
    static constexpr std::string_view Name = "AudioRemoteSettings";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    AudioRemoteSettings::Reader reader;
};
}  // namespace

// Hands out the stored slot itself, so SetReader assigns straight into what Read consults.
AudioRemoteSettings::Reader& AudioRemoteSettings::CurrentReader() { return ProcessState::Of<ReaderState>().reader; }

void AudioRemoteSettings::SetReader(Reader reader) { CurrentReader() = std::move(reader); }

bool AudioRemoteSettings::Read(const std::string& name) {
    constexpr bool defaultValue = false;
    // An empty function tests false, which is how a null reader falls through to the service.
    if (const Reader& reader = CurrentReader()) return reader(name, defaultValue);
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote) {
        Runtime::PlatformLog::Error("[AudioSystem] no RemoteConfigService is registered; \"" + name +
                                    "\" is taken as off");
        return defaultValue;
    }
    // Either condition is enough to go on: a service that is not ready is still asked if it allows
    // uninitialized fetches.
    if (!remote->IsReady() && !remote->UninitializedFetchesAllowed()) {
        Runtime::PlatformLog::Error("[AudioSystem] the remote configuration is not ready; \"" + name +
                                    "\" is taken as off");
        return defaultValue;
    }
    return remote->GetVariable<bool>(name, defaultValue);
}

}  // namespace Tarnwick::Spades
