/*
 * Reports how many bytes the program has allocated by asking one process-wide slot for the current
 * counter, which by default reads the C library's own malloc statistics.
 */
#include "devtools/overlays/AllocatedMemory.h"

#include <malloc.h>

#include "runtime/platform/PlatformSlot.h"

namespace Tarnwick::Spades {

namespace {
Runtime::PlatformSlot<IAllocatedMemory>& Slot() {
    static Runtime::PlatformSlot<IAllocatedMemory> slot(&Runtime::MakeStandIn<IAllocatedMemory, MallocAllocatedMemory>);
    return slot;
}
}  // namespace

std::int64_t MallocAllocatedMemory::TotalAllocatedBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // mallinfo2 came with glibc 2.33 and counts in size_t; the older mallinfo counts in int, which
    // cannot hold totals past 2 GiB.
    const struct mallinfo2 info = mallinfo2();
    // Small blocks from the heap, plus the large ones glibc maps on their own.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

std::shared_ptr<IAllocatedMemory> AllocatedMemory::Current() { return Slot().Current(); }

std::shared_ptr<IAllocatedMemory> AllocatedMemory::SetCurrent(std::shared_ptr<IAllocatedMemory> memory) {
    return Slot().Set(std::move(memory));
}

}  // namespace Tarnwick::Spades
