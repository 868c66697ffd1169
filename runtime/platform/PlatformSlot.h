#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Runtime {

// One replaceable platform service or clock of the process: the window back end or a test installs
// its own with Set, everyone else asks Current. The slot is never empty: it starts with its stand-in,
// and setting null puts a fresh stand-in back. Safe from any thread; Current hands out a shared
// pointer, so a caller keeps the service it got even while another thread replaces it.
template <class T>
class PlatformSlot {
public:
    using MakeStandIn = std::shared_ptr<T> (*)();

    explicit PlatformSlot(MakeStandIn makeStandIn) : _makeStandIn(makeStandIn), _current(makeStandIn()) {}

    PlatformSlot(const PlatformSlot&) = delete;
    PlatformSlot& operator=(const PlatformSlot&) = delete;

    std::shared_ptr<T> Current() const {
        std::lock_guard lock(_mutex);
        return _current;
    }

    // Returns the service it replaced.
    std::shared_ptr<T> Set(std::shared_ptr<T> service) {
        // The stand-in is made outside the lock: its constructor may ask other slots.
        if (!service) service = _makeStandIn();
        std::lock_guard lock(_mutex);
        return std::exchange(_current, std::move(service));
    }

private:
    mutable std::mutex _mutex;
    MakeStandIn _makeStandIn;
    std::shared_ptr<T> _current;
};

// A slot whose stand-in is a default-constructed `StandIn`.
template <class T, class StandIn>
std::shared_ptr<T> MakeStandIn() {
    return std::make_shared<StandIn>();
}

}  // namespace Runtime
