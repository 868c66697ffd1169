#include "ui/audio/AudioRemoteSettings.h"

#include <memory>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

AudioRemoteSettings::Reader& AudioRemoteSettings::CurrentReader() {
    static Reader reader;
    return reader;
}

void AudioRemoteSettings::SetReader(Reader reader) { CurrentReader() = std::move(reader); }

bool AudioRemoteSettings::Read(const std::string& name) {
    constexpr bool defaultValue = false;
    if (const Reader& reader = CurrentReader()) return reader(name, defaultValue);
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote) {
        Runtime::PlatformLog::Error("[AudioSystem] no RemoteConfigService is registered; \"" + name +
                                    "\" is taken as off");
        return defaultValue;
    }
    if (!remote->IsReady() && !remote->UninitializedFetchesAllowed()) {
        Runtime::PlatformLog::Error("[AudioSystem] the remote configuration is not ready; \"" + name +
                                    "\" is taken as off");
        return defaultValue;
    }
    return remote->GetVariable<bool>(name, defaultValue);
}

}  // namespace Tarnwick::Spades
