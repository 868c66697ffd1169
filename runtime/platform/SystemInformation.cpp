/*
 * Gathers facts about the machine and the installed application and keeps them behind a mutex.
 * FromOperatingSystem fills one SystemFacts from small readers of system files and calls; a reader
 * that finds nothing gives a fallback or an empty string, so one missing source does not spoil the
 * rest. The application's identifier and version come from a shipped resource that may become
 * reachable later, so Facts can fill them in on a later call.
 */
#include "runtime/platform/SystemInformation.h"

#include "runtime/platform/PlatformSlot.h"

#include <fstream>
#include <sstream>

#include "runtime/io/DataFolders.h"
#include "runtime/io/Resources.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/util/Md5.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace Runtime {

namespace {

// Android needs its own test ahead of the last branch, which would otherwise report it as Linux.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // Some character is not white space, so this search succeeds too: " PC\r" has first 1 and last
    // 2, which gives the length 2.
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A file that cannot be opened gives an empty string, just as a blank first line does, so callers
// need one test for both.
std::string FirstLineOf(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trim(line);
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=". The quotes the format allows around the value go
        // next, so PRETTY_NAME="Some Linux" gives Some Linux.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        return Trim(value);
    }
    return {};
}

std::string OperatingSystem() {
    std::string kernel;
#if defined(__unix__) || defined(__APPLE__)
    utsname names{};
    if (uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
#endif
    const std::string release = OsReleaseName();
    // Either part can be missing: the kernel's description stands alone without a release name,
    // the release name alone without a kernel, and "Unknown" is left when there is neither.
    if (release.empty()) return kernel.empty() ? "Unknown" : kernel;
    return kernel.empty() ? release : release + " (" + kernel + ")";
}

std::string HostName() {
#if defined(__unix__) || defined(__APPLE__)
    char buffer[256] = {};
    // One byte less than the buffer is offered. The buffer starts zeroed, so its last byte ends
    // the string even when a long name is cut off without a terminator.
    if (gethostname(buffer, sizeof buffer - 1) == 0 && buffer[0] != '\0') return buffer;
#endif
    return "localhost";
}

std::string DeviceModel() {
    std::string model = FirstLineOf("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? "PC" : model;
}

// The machine id is meant to stay on the machine, so the game hands out a digest of it that is
// stable for the device but useless for matching it across other applications.
std::string DeviceIdentifier() {
    std::string machineId = FirstLineOf("/etc/machine-id");
    if (machineId.empty()) machineId = FirstLineOf("/var/lib/dbus/machine-id");
    // Without an id the result stays empty; a digest of the bare prefix would be the same on all
    // such machines.
    if (machineId.empty()) return {};
    // The prefix is part of the digested text, so changing it changes the identifier of every
    // device that has a machine id.
    return Md5::ToHex(Md5::Compute("spades-device:" + machineId));
}

// Touches the two application fields alone. Without a data folder, the resource or a JSON object
// they keep their values; once there is an object, a member that is missing or not a string
// empties its field.
void ReadBuildInformation(SystemFacts& facts) {
    if (!DataFolders::HasCurrent()) return;
    auto text = Resources::TryLoadText("BuildInfo");
    if (!text) return;
    const auto json = JsonSerializer::TryParse(text.Value());
    if (!json || !json->is_object()) return;
    auto member = [&](const char* name) -> std::string {
        const auto it = json->find(name);
        return it != json->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    facts.applicationIdentifier = member("bundleIdentifier");
    facts.applicationVersion = member("longVersion");
}

PlatformSlot<ISystemInformation>& Slot() {
    static PlatformSlot<ISystemInformation> slot(&MakeStandIn<ISystemInformation, LocalSystemInformation>);
    return slot;
}

}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform value) {
    switch (value) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    }
    return "Unknown";
}

// maxTextureSize keeps its default of 0, as no graphics device is asked here.
SystemFacts LocalSystemInformation::FromOperatingSystem() {
    SystemFacts facts;
    facts.platform = BuildPlatform();
    facts.deviceModel = DeviceModel();
    facts.deviceName = HostName();
    facts.operatingSystem = OperatingSystem();
    facts.deviceUniqueIdentifier = DeviceIdentifier();
    ReadBuildInformation(facts);
    return facts;
}

SystemFacts LocalSystemInformation::Facts() const {
    // Held while the facts are gathered, so callers arriving together on first use share one
    // reading. They get copies, which a later Set does not alter.
    std::lock_guard lock(_mutex);
    if (!_facts) {
        _facts = FromOperatingSystem();
        // Records that there was a folder to look in, not that the resource was found: a missing
        // or malformed BuildInfo is not tried again.
        _buildInformationRead = DataFolders::HasCurrent();
    } else if (!_buildInformationRead && DataFolders::HasCurrent()) {
        // Asked before start-up had said where the shipped files are: look again now that it has.
        ReadBuildInformation(*_facts);
        _buildInformationRead = true;
    }
    return *_facts;
}

void LocalSystemInformation::Set(SystemFacts facts) {
    std::lock_guard lock(_mutex);
    _facts = std::move(facts);
    // Facts given from outside count as complete; otherwise a later call to Facts would overwrite
    // their application fields from the resource.
    _buildInformationRead = true;
}

std::shared_ptr<ISystemInformation> SystemInformation::Current() {
    return Slot().Current();
}

std::shared_ptr<ISystemInformation> SystemInformation::SetCurrent(std::shared_ptr<ISystemInformation> information) {
    return Slot().Set(std::move(information));
}

}  // namespace Runtime
