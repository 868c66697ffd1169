#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/tween/TweenRecord.h"

namespace Runtime {

class TweenManager;

namespace Detail {

// The records of one tween manager, shared with the handles so that a handle that outlives the
// manager still finds out that its tween is gone.
class TweenPool {
public:
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

    TweenManager* manager = nullptr;

    TweenRecord& At(std::uint32_t index) { return _chunks[index >> ChunkBits][index & (ChunkSize - 1)]; }
    // The record a handle refers to while that tween is in use; null otherwise.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation) {
        if (index >= _count) return nullptr;
        TweenRecord& r = At(index);
        return r.inUse && r.generation == generation ? &r : nullptr;
    }
    std::uint32_t Count() const { return _count; }

    TweenRecord& Allocate();
    // Back to the pool: the value, callbacks and links let go, the generation moves on.
    void Free(TweenRecord& record);
    // Frees every record in use, without callbacks.
    void FreeAll();

private:
    std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
    std::vector<std::uint32_t> _free;
    std::uint32_t _count = 0;
};

}  // namespace Detail
}  // namespace Runtime
