/*
 * Hands web addresses to a program outside the game, or merely records them, depending on the
 * opener in the process-wide slot. XdgUrlOpener checks the URL with IsWebUrl, spawns its program
 * and leaves a detached thread to collect the exit status. True from its Open therefore means that
 * the program was started, not that a page was shown.
 */
#include "runtime/platform/UrlOpener.h"

#include "runtime/platform/PlatformSlot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "runtime/platform/PlatformLog.h"

// POSIX leaves this declaration to the program. It is passed to the child, which so gets the
// game's own environment.
extern char** environ;

namespace Runtime {

namespace {

constexpr std::size_t MaxUrlLength = 8192;

PlatformSlot<IUrlOpener>& Slot() {
    static PlatformSlot<IUrlOpener> slot(&MakeStandIn<IUrlOpener, RecordingUrlOpener>);
    return slot;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A URL is logged as given only when it is printable; anything else would garble the log line.
std::string Printable(std::string_view url) {
    std::string out;
    for (const char c : url.substr(0, 200)) {
        // A plain char may be signed, and a byte such as 0xC3 would then compare as negative.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            out += fmt::format("\\x{:02x}", u);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

bool RecordingUrlOpener::Open(std::string_view url) {
    PlatformLog::Info(fmt::format("Open URL: {}", Printable(url)));
    // Taken after logging, so the lock is held for the list alone.
    std::lock_guard lock(_mutex);
    _opened.emplace_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

bool XdgUrlOpener::IsWebUrl(std::string_view url) {
    if (url.size() > MaxUrlLength) return false;
    std::size_t rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Shuts out spaces, control characters, DEL and all non-ASCII bytes, so an international
        // address has to arrive already encoded.
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    // A host: something before the path, query or fragment begins.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool XdgUrlOpener::Open(std::string_view url) {
    if (!IsWebUrl(url)) {
        PlatformLog::Error(fmt::format("Refused to open \"{}\": only http and https URLs are opened", Printable(url)));
        return false;
    }
    // The spawn call needs a null-terminated string, which a string_view does not promise.
    const std::string argument(url);
    char* argv[] = {const_cast<char*>(_program.c_str()), const_cast<char*>(argument.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser may outlive the game: it must not hold the game's files (the data folder's lock).
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Closes descriptors from 3 upwards: input is /dev/null by then, and 1 and 2 stay shared with
    // the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, _program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn call returns the error number instead of setting errno. POSIX also allows a failed
    // start to show as exit status 127, which the thread below would log.
    if (failed != 0) {
        PlatformLog::Error(fmt::format("Cannot open \"{}\": '{}' did not start: {}", Printable(url), _program,
                                       std::strerror(failed)));
        return false;
    }
    PlatformLog::Info(fmt::format("Opening \"{}\" with {}", Printable(url), _program));
    // Reaped out of the way: a desktop's opener may wait for the browser it starts.
    std::thread([child, program = _program, shown = Printable(url)] {
        // The thread works on copies, so the opener may be destroyed while it still waits.
        int status = 0;
        // A signal can interrupt the wait before the child has ended; it is then simply resumed.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        // A program ended by a signal has no exit status and is logged with -1.
        PlatformLog::Warning(fmt::format("'{}' could not open \"{}\" (exit status {})", program, shown,
                                         WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    }).detach();
    return true;
}

std::shared_ptr<IUrlOpener> UrlOpener::Current() {
    return Slot().Current();
}

std::shared_ptr<IUrlOpener> UrlOpener::SetCurrent(std::shared_ptr<IUrlOpener> opener) {
    return Slot().Set(std::move(opener));
}

}  // namespace Runtime
