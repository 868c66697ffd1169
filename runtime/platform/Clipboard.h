#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace Runtime {

// The system copy buffer.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string text) = 0;
};

// Without a window there is no system clipboard to talk to, so the text is kept in memory, where the
// next read finds it. Thread-safe.
class MemoryClipboard final : public IClipboard {
public:
    std::string GetText() const override {
        std::lock_guard lock(_mutex);
        return _text;
    }
    void SetText(std::string text) override {
        std::lock_guard lock(_mutex);
        _text = std::move(text);
    }

private:
    mutable std::mutex _mutex;
    std::string _text;
};

// The process-wide clipboard: a MemoryClipboard until SetCurrent installs another (the window back end,
// or a test). Safe from any thread.
class Clipboard {
public:
    static std::shared_ptr<IClipboard> Current();
    // Null restores a fresh memory clipboard. Returns the previous one.
    static std::shared_ptr<IClipboard> SetCurrent(std::shared_ptr<IClipboard> clipboard);
};

}  // namespace Runtime
