/*
 * Loads the application's configuration from the "AppConfig" resource and shares one immutable
 * copy through process state. Only a successful parse is kept, so a failed call leaves the pointer
 * null and the next one reads the resource again.
 */
#include "foundation/platform/TarnwickAppConfig.h"

#include <exception>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ProcessState.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"

namespace com::tarnwick::configuration {

namespace {
// The shipped configuration does not change while the game runs. Main thread only, like every reader.
struct AppConfigState {
    static constexpr std::string_view Name = "TarnwickAppConfig";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    std::shared_ptr<const TarnwickAppConfig> appConfig;
};
}  // namespace

std::shared_ptr<const TarnwickAppConfig> TarnwickAppConfig::Get() {
    auto& s_appConfig = Tarnwick::ProcessState::Of<AppConfigState>().appConfig;
    if (!s_appConfig) {
        auto text = Runtime::Resources::TryLoadText("AppConfig");
        if (text) {
            try {
                // Assigned only after parsing has succeeded; an exception leaves the kept pointer
                // null.
                s_appConfig = std::make_shared<const TarnwickAppConfig>(
                    JsonExtensions::FromJson<TarnwickAppConfig>(text.Value(), Runtime::JsonSource::Authored("AppConfig")));
            } catch (const std::exception& e) {
                Runtime::PlatformLog::Error(std::string("AppConfig cannot be read: ") + e.what());
            }
        }
    }
    // A parse failure therefore logs two errors, the reason and then this one, while a missing
    // resource logs only this one.
    if (!s_appConfig) Runtime::PlatformLog::Error("Failed to load Resources/AppConfig.asset");
    return s_appConfig;
}

}  // namespace com::tarnwick::configuration
