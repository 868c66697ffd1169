#pragma once

#include <cstdint>
#include <memory>

namespace Tarnwick::Spades {

// How much memory the game has allocated, for the performance overlay.
class IAllocatedMemory {
public:
    virtual ~IAllocatedMemory() = default;
    // Bytes in use by the program's allocations (0 when the system does not say).
    virtual std::int64_t TotalAllocatedBytes() = 0;
};

// The C library's count of the bytes handed out by malloc and not yet freed (glibc's mallinfo2): every
// allocation of the game and its libraries goes through it. Thread-safe.
class MallocAllocatedMemory final : public IAllocatedMemory {
public:
    std::int64_t TotalAllocatedBytes() override;
};

// A fixed count, for tests.
class FixedAllocatedMemory final : public IAllocatedMemory {
public:
    explicit FixedAllocatedMemory(std::int64_t amount) : bytes(amount) {}
    std::int64_t TotalAllocatedBytes() override { return bytes; }
    std::int64_t bytes;
};

// The process-wide count: a MallocAllocatedMemory until SetCurrent installs another. Safe from any thread.
class AllocatedMemory {
public:
    static std::shared_ptr<IAllocatedMemory> Current();
    // Null restores the malloc count. Returns the previous one.
    static std::shared_ptr<IAllocatedMemory> SetCurrent(std::shared_ptr<IAllocatedMemory> memory);
};

}  // namespace Tarnwick::Spades
