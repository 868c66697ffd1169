#include "foundation/platform/TarnwickAppConfig.h"

#include <exception>

#include "foundation/core/JsonExtensions.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"

namespace com::tarnwick::configuration {

namespace {
// Main thread only, like every reader of it.
std::shared_ptr<const TarnwickAppConfig> s_appConfig;
}  // namespace

std::shared_ptr<const TarnwickAppConfig> TarnwickAppConfig::Get() {
    if (!s_appConfig) {
        auto text = Runtime::Resources::TryLoadText("AppConfig");
        if (text) {
            try {
                s_appConfig = std::make_shared<const TarnwickAppConfig>(
                    JsonExtensions::FromJson<TarnwickAppConfig>(text.Value(), Runtime::JsonSource::Authored("AppConfig")));
            } catch (const std::exception& e) {
                Runtime::PlatformLog::Error(std::string("AppConfig cannot be read: ") + e.what());
            }
        }
    }
    if (!s_appConfig) Runtime::PlatformLog::Error("Failed to load Resources/AppConfig.asset");
    return s_appConfig;
}

void TarnwickAppConfig::ResetForTests() {
    s_appConfig.reset();
}

}  // namespace com::tarnwick::configuration
