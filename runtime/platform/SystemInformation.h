#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// Where the game is running.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

std::string_view RuntimePlatformName(RuntimePlatform value);

// The facts about the device and the installed application that the engine knows.
struct SystemFacts {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string deviceModel;
    std::string deviceName;
    std::string operatingSystem;
    // The largest texture the graphics device takes; 0 while there is no graphics device.
    int maxTextureSize = 0;
    // Stable for this device; empty when the system offers nothing to derive it from.
    std::string deviceUniqueIdentifier;
    // The application's identifier and version, from the shipped build information.
    std::string applicationIdentifier;
    std::string applicationVersion;
};

class ISystemInformation {
public:
    virtual ~ISystemInformation() = default;
    virtual SystemFacts Facts() const = 0;
};

// Answers from the operating system: the platform the binary was built for, the machine's product
// name, host name and system release, an identifier derived from the machine id, and the application
// identifier ("bundleIdentifier") and version ("longVersion") of the shipped "BuildInfo" resource.
// The facts are gathered on first use and kept; tests replace them with Set. Thread-safe.
class LocalSystemInformation final : public ISystemInformation {
public:
    LocalSystemInformation() = default;
    explicit LocalSystemInformation(SystemFacts facts) : _facts(std::move(facts)), _buildInformationRead(true) {}

    SystemFacts Facts() const override;
    void Set(SystemFacts facts);

    // The facts as this machine gives them (reads the system and the resource every call).
    static SystemFacts FromOperatingSystem();

private:
    mutable std::mutex _mutex;
    mutable std::optional<SystemFacts> _facts;
    mutable bool _buildInformationRead = false;
};

// The process-wide source of system facts: a LocalSystemInformation until SetCurrent installs another.
// Safe from any thread.
class SystemInformation {
public:
    static std::shared_ptr<ISystemInformation> Current();
    // Null restores a fresh LocalSystemInformation. Returns the previous one.
    static std::shared_ptr<ISystemInformation> SetCurrent(std::shared_ptr<ISystemInformation> information);
    // Shorthand for Current()->Facts().
    static SystemFacts Facts() { return Current()->Facts(); }
};

}  // namespace Runtime
