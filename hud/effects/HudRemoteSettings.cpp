/*
 * Answers one named setting at a time from the first source that applies: a reader installed
 * through SetReader, otherwise the registered remote configuration service. ReadyService guards
 * the second path and returns null after its warning, which both read methods turn into the
 * caller's default. The reader is held in process-wide state, so one that is set serves every
 * later read until SetReader replaces it.
 */
#include "hud/effects/HudRemoteSettings.h"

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

std::shared_ptr<RemoteConfigService> ReadyService(const std::string& name) {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote) {
        Runtime::PlatformLog::Warning("[HUD] no RemoteConfigService is registered; \"" + name +
                                      "\" takes its default");
        return nullptr;
    }
    // A service that is not ready is still used when it allows uninitialized fetches; the default
    // is taken when both tests fail.
    if (!remote->IsReady() && !remote->UninitializedFetchesAllowed()) {
        Runtime::PlatformLog::Warning("[HUD] the remote configuration is not ready; \"" + name +
                                      "\" takes its default");
        return nullptr;
    }
    return remote;
}

}  // namespace

namespace {
// Where the settings are read from is the process's configuration, not a scene's.
struct ReaderState {
    static constexpr std::string_view Name = "HudRemoteSettings";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    HudRemoteSettings::Reader reader;
};
}  // namespace

HudRemoteSettings::Reader& HudRemoteSettings::CurrentReader() { return ProcessState::Of<ReaderState>().reader; }

void HudRemoteSettings::SetReader(Reader reader) { CurrentReader() = std::move(reader); }

bool HudRemoteSettings::ReadBool(const std::string& name, bool defaultValue) {
    // Every path in this branch returns, so while a reader is set the service is not asked, even
    // for a variable the reader lacks.
    if (const Reader& reader = CurrentReader()) {
        const std::optional<std::string> text = reader(name);
        if (!text) return defaultValue;
        // The match is exact and case-sensitive: "True" falls through to the error below and
        // yields the default.
        if (*text == "true" || *text == "1") return true;
        if (*text == "false" || *text == "0") return false;
        Runtime::PlatformLog::Error("[HUD] \"" + name + "\" holds '" + *text + "', not a switch; it takes its default");
        return defaultValue;
    }
    auto remote = ReadyService(name);
    return remote ? remote->GetVariable<bool>(name, defaultValue) : defaultValue;
}

std::string HudRemoteSettings::ReadString(const std::string& name, const std::string& defaultValue) {
    // Only an absent value falls back here; an empty text the reader does hold is returned as it
    // is.
    if (const Reader& reader = CurrentReader()) return reader(name).value_or(defaultValue);
    auto remote = ReadyService(name);
    return remote ? remote->GetVariable<std::string>(name, defaultValue) : defaultValue;
}

}  // namespace Tarnwick::Spades
