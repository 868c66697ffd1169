#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform/BuildInfo.h"
#include "foundation/platform/SystemInfoManager.h"
#include "runtime/scene/Component.h"

namespace Tarnwick {

// The provider behind SystemInfoManager: a component on the scene object "SystemInfoManager" that
// survives scene changes. Besides the device facts it keeps the last ten error lines of the platform
// log, for bug reports. Main thread only (the error lines may arrive from any thread).
class SystemInfoImpl : public Runtime::Component {
public:
    // The kinds of platform log message; only errors, failed assertions and exceptions are kept.
    enum class LogType { Error, Assert, Warning, Log, Exception };

    static constexpr std::size_t MaxLoggedStatements = 10;

    virtual std::optional<std::string> locale() = 0;
    virtual SystemInfoManager::DeviceType deviceType() = 0;
    virtual std::optional<std::string> bundleVersion() = 0;
    virtual std::optional<std::string> bundleIdentifier() = 0;
    virtual std::optional<std::string> advertisingIdentifier() { return std::nullopt; }
    virtual std::optional<std::string> vendorIdentifier() { return std::nullopt; }
    virtual bool IsAmazonStore() { return false; }
    virtual bool IsGoogleStore() { return false; }
    virtual bool IsIPhoneStore() { return false; }
    virtual bool IsBuildWebGL() { return false; }
    virtual bool IsBuildAndroid() { return false; }
    virtual bool IsBuildIOS() { return false; }
    virtual bool CanOpenApp(std::string_view /*appIdentifer*/) { return false; }
    virtual bool IsReachable() { return true; }
    virtual std::string PlatformIdentifer() { return "Editor"; }
    virtual float ApiLevel() { return 0.0f; }
    // The system copy buffer.
    virtual std::optional<std::string> ClipboardContents();
    virtual void SetClipboardContents(std::string text);

    // A reachability report of the device, by member name. A name that is no member throws
    // std::invalid_argument and changes nothing; a repeat of the last value is ignored; a change is
    // kept and announced with SystemInfoManager::OnReachabilityChanged (its callbacks' errors pass
    // through to the reporter).
    void onReachabilityUpdated(std::string_view value);
    SystemInfoManager::Reachability LastReachability() const { return lastReachabilty; }

    // Keeps "<color=red>ERROR: {message}\n{stackTrace}</color>" for errors, assertions and exceptions,
    // dropping the oldest beyond ten. The platform log's errors arrive here once the provider started.
    void HandleLog(std::string_view message, std::string_view stackTrace, LogType type);
    // Oldest first.
    std::vector<std::string> LoggedStatements() const;

    // The shipped build information, read on first use; null when it cannot be read (tried again later).
    const BuildInfo* GetBuildInfo();

    // The error memory, shared with the platform log's listener so that lines from other threads
    // never touch a provider that is gone.
    struct ErrorMemory {
        std::mutex mutex;
        std::deque<std::string> lines;
    };

protected:
    SystemInfoImpl() = default;

    // Keeps the provider across scene changes.
    void Awake() override;
    // Writes the device summary and starts listening to the platform log.
    Runtime::Task<> Start() override;

    SystemInfoManager::Reachability lastReachabilty = SystemInfoManager::Reachability::Unknown;
    std::optional<std::string> _locale;
    std::optional<std::string> _bundleVersion;
    std::optional<std::string> _bundleIdentifier;
    std::optional<std::string> _advertisingIdentifier;
    SystemInfoManager::DeviceType _deviceType = SystemInfoManager::DeviceType::Uninitialized;
    std::optional<BuildInfo> _buildInfo;

private:
    std::shared_ptr<ErrorMemory> m_loggedStatements;
};

}  // namespace Tarnwick
