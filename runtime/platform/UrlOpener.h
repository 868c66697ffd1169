#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

// Shows a web page (store pages, the privacy policy, support) outside the game.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the URL was refused or could not be handed on (logged).
    virtual bool Open(std::string_view url) = 0;
};

// The stand-in: writes the URL to the platform log and remembers it; nothing is opened. Thread-safe.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(std::string_view url) override;
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
};

// Opens http and https URLs in the desktop's browser through `xdg-open` (or another program taking the
// URL as its only argument). The URL is passed as one argument to the program itself, with no shell in
// between, and the program gets none of the game's open files but its output streams. Anything but a
// well-formed http or https URL of printable ASCII is refused with a logged error; a program that cannot
// be started is logged too. The program is not waited for; a failure it reports afterwards is logged as
// a warning.
class XdgUrlOpener final : public IUrlOpener {
public:
    explicit XdgUrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}
    bool Open(std::string_view url) override;

    // An http or https URL with a host, printable ASCII without spaces, at most 8 KiB.
    static bool IsWebUrl(std::string_view url);

private:
    std::string _program;
};

// The process-wide opener: a RecordingUrlOpener until SetCurrent installs another (the app installs an
// XdgUrlOpener on a desktop). Safe from any thread.
class UrlOpener {
public:
    static std::shared_ptr<IUrlOpener> Current();
    // Null restores a fresh recording stand-in. Returns the previous one.
    static std::shared_ptr<IUrlOpener> SetCurrent(std::shared_ptr<IUrlOpener> opener);
    // Current()->Open(url).
    static bool Open(std::string_view url) { return Current()->Open(url); }
};

}  // namespace Runtime
