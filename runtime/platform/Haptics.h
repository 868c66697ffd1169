#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Runtime {

enum class HapticImpact { Light, Medium, Heavy };

// The device's vibration motor: short taps of three strengths.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticImpact impact) = 0;
};

// A desktop has no motor to drive, so the taps are only remembered, for tests and the debug overlay to
// look at. Thread-safe.
class RecordingHaptics final : public IHaptics {
public:
    void Play(HapticImpact impact) override {
        std::lock_guard lock(_mutex);
        _played.push_back(impact);
    }
    std::vector<HapticImpact> Played() const {
        std::lock_guard lock(_mutex);
        return _played;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _played.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<HapticImpact> _played;
};

// The process-wide haptics: a RecordingHaptics until SetCurrent installs another. Safe from any thread.
class Haptics {
public:
    static std::shared_ptr<IHaptics> Current();
    // Null restores a fresh recording stand-in. Returns the previous one.
    static std::shared_ptr<IHaptics> SetCurrent(std::shared_ptr<IHaptics> haptics);
    // Current()->Play(impact).
    static void Play(HapticImpact impact) { Current()->Play(impact); }
};

}  // namespace Runtime
