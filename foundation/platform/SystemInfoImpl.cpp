/*
 * Provides the behaviour the platform providers share and collects recent error lines. Start logs
 * a device summary and then puts a forwarding sink into the platform console; errors passing
 * through it are added to the memory of each live provider, the same bounded list that HandleLog
 * fills and LoggedStatements copies out. Because lines may arrive on any thread, the listener
 * list, each memory and the link to the next sink have their own mutexes. Reachability reports
 * come in separately, by name.
 */
#include "foundation/platform/SystemInfoImpl.h"

#include <cstdio>
#include <stdexcept>
#include <functional>
#include <string>

#include "foundation/core/ProcessState.h"
#include "foundation/core/Value.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick {

namespace {

void Remember(SystemInfoImpl::ErrorMemory& memory, std::string_view message, std::string_view stackTrace) {
    std::string line = "<color=red>ERROR: ";
    line.append(message).append("\n").append(stackTrace).append("</color>");
    // The line is built before locking, so other threads wait only for the append and the trim. An
    // eleventh line pushes out the oldest.
    std::lock_guard lock(memory.mutex);
    memory.lines.push_back(std::move(line));
    while (memory.lines.size() > SystemInfoImpl::MaxLoggedStatements) memory.lines.pop_front();
}

// The platform console has one sink. The providers listen by putting a forwarding sink on top of
// whatever is there, once: a later sink (a test capturing lines) may replace and restore it, and a
// listener that is gone is simply skipped.
// The forwarding sink stays in the console once put there, so its listeners are kept with it.
struct LogListeners {
    static constexpr std::string_view Name = "SystemInfoImpl.LogListeners";
    static constexpr StateLifetime Lifetime = StateLifetime::Program;
    std::mutex mutex;
    // Weak, so that this program-long list does not keep the memory of a destroyed provider alive.
    std::vector<std::weak_ptr<SystemInfoImpl::ErrorMemory>> memories;
};
LogListeners& Listeners() { return ProcessState::Of<LogListeners>(); }

// Set while one forwarding sink hands a line to the listeners, so that a second one further down
// the chain (under a capturing sink) does not hand it over again.
thread_local bool deliveringLine = false;

struct ForwardingSink {
    struct Next {
        std::mutex mutex;
        Runtime::PlatformLog::Sink sink;
    };
    // Shared by all copies of the sink, so the link that ListenToPlatformLog fills in after
    // installation also reaches the installed copy.
    std::shared_ptr<Next> next;

    void operator()(Runtime::LogLevel level, std::string_view text) const {
        const bool outermost = !deliveringLine;
        if (outermost && level == Runtime::LogLevel::Error) {
            // Strong references are collected under the list's lock and used after its release. No
            // memory can vanish while it is written to, and the list's lock is never held together
            // with a memory's lock.
            std::vector<std::shared_ptr<SystemInfoImpl::ErrorMemory>> live;
            {
                auto& listeners = Listeners();
                std::lock_guard lock(listeners.mutex);
                std::erase_if(listeners.memories, [](const auto& weak) { return weak.expired(); });
                for (const auto& weak : listeners.memories)
                    if (auto memory = weak.lock()) live.push_back(std::move(memory));
            }
            for (const auto& memory : live) Remember(*memory, text, {});
        }
        // Clears the flag even if the next sink throws. Only the outermost sink clears it: with a
        // capturing sink between two forwarding ones, the lower one finds it set, skips the
        // listeners and just forwards.
        struct Delivering {
            bool outermost;
            explicit Delivering(bool o) : outermost(o) { deliveringLine = true; }
            ~Delivering() {
                if (outermost) deliveringLine = false;
            }
        } delivering(outermost);
        Runtime::PlatformLog::Sink forward;
        {
            std::lock_guard lock(next->mutex);
            // Copied so that the sink is called without the lock; one that logs again would
            // otherwise come back here and block on the same mutex.
            forward = next->sink;
        }
        if (forward) {
            forward(level, text);
        } else {
            // What the console does without a sink.
            const char* prefix = level == Runtime::LogLevel::Error ? "E " : level == Runtime::LogLevel::Warning ? "W " : "I ";
            std::string line(prefix);
            line.append(text).push_back('\n');
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    }
};

void ListenToPlatformLog(const std::shared_ptr<SystemInfoImpl::ErrorMemory>& memory) {
    {
        auto& listeners = Listeners();
        std::lock_guard lock(listeners.mutex);
        // Added before looking at the console, since a forwarding sink already there serves every
        // provider through this list.
        listeners.memories.push_back(memory);
    }
    ForwardingSink sink{std::make_shared<ForwardingSink::Next>()};
    auto next = sink.next;
    // The previous sink is known only from this return value, so the new one is linked to it
    // afterwards.
    Runtime::PlatformLog::Sink previous = Runtime::PlatformLog::SetSink(std::move(sink));
    // Only the top sink is examined. Putting the old one back keeps the chain from growing with
    // each provider; one hidden under another sink is not found, and deliveringLine then prevents
    // double entries.
    if (previous && previous.target<ForwardingSink>() != nullptr) {
        // Already listening on top: keep the one that was there.
        Runtime::PlatformLog::SetSink(std::move(previous));
        return;
    }
    std::lock_guard lock(next->mutex);
    next->sink = std::move(previous);
}

}  // namespace

std::optional<std::string> SystemInfoImpl::ClipboardContents() { return Runtime::Clipboard::Current()->GetText(); }

void SystemInfoImpl::SetClipboardContents(std::string text) { Runtime::Clipboard::Current()->SetText(std::move(text)); }

void SystemInfoImpl::onReachabilityUpdated(std::string_view value) {
    LoggerFallback::Log("onReachabilityUpdated: " + std::string(value));
    std::optional<SystemInfoManager::Reachability> parsed;
    for (const auto& member : Runtime::EnumMembers<SystemInfoManager::Reachability>())
        if (member.name == value) parsed = member.value;
    if (!parsed) throw std::invalid_argument("'" + std::string(value) + "' is not a Reachability");
    if (*parsed == lastReachabilty) return;
    LoggerFallback::Log("updating reachability: " + Runtime::EnumToString(*parsed));
    // Stored before the announcement, so callbacks read the new value and it stays even if one of
    // them throws.
    lastReachabilty = *parsed;
    SystemInfoManager::OnReachabilityChanged().Invoke();
}

void SystemInfoImpl::HandleLog(std::string_view message, std::string_view stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
    if (!m_loggedStatements) m_loggedStatements = std::make_shared<ErrorMemory>();
    Remember(*m_loggedStatements, message, stackTrace);
}

std::vector<std::string> SystemInfoImpl::LoggedStatements() const {
    if (!m_loggedStatements) return {};
    std::lock_guard lock(m_loggedStatements->mutex);
    // A copy made under the lock, which later log lines do not change.
    return {m_loggedStatements->lines.begin(), m_loggedStatements->lines.end()};
}

const BuildInfo* SystemInfoImpl::GetBuildInfo() {
    if (!_buildInfo) _buildInfo = BuildInfo::Load();
    // Points into this provider's own field, so the result must not be used after the provider is
    // destroyed.
    return _buildInfo ? &*_buildInfo : nullptr;
}

void SystemInfoImpl::Awake() {
    auto& object = GetGameObject();
    if (object.Parent() == nullptr) Runtime::DontDestroyOnLoad(object);
}

Runtime::Task<> SystemInfoImpl::Start() {
    const auto facts = Runtime::SystemInformation::Facts();
    std::string summary = "*********";
    for (const std::string& line :
         {facts.deviceModel, Runtime::EnumToString(deviceType()), facts.deviceName,
          std::string(Runtime::DeviceClassName(Runtime::Screen::GetDeviceClass())), std::to_string(facts.maxTextureSize),
          SystemInfoManager::Platform(), "ApiLevel: " + FormatGeneral(ApiLevel())})
        summary.append("\n").append(line);
    LoggerFallback::Log(summary);

    // HandleLog may have created the memory before the start; a new one would lose its lines.
    if (!m_loggedStatements) m_loggedStatements = std::make_shared<ErrorMemory>();
    ListenToPlatformLog(m_loggedStatements);
    return {};
}

}  // namespace Tarnwick
