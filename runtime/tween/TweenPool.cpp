/*
 * Hands out tween records and takes them back. Records live in fixed chunks, so a reference stays
 * good while the pool grows, and freed indices are reused last in, first out. Free leaves a record
 * at its defaults, which is why Allocate sets little more than flags.
 */
#include "runtime/tween/TweenPool.h"

namespace Runtime::Detail {

TweenRecord& TweenPool::Allocate() {
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // True at counts 0, 256, 512: the earlier chunks are full and At needs a new one.
        if ((_count & (ChunkSize - 1)) == 0) _chunks.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
        index = _count++;
        At(index).index = index;
    }
    TweenRecord& r = At(index);
    r.allocated = true;
    r.inUse = true;
    return r;
}

void TweenPool::Free(TweenRecord& r) {
    // A second Free must not put the index on the free list twice.
    if (!r.allocated) return;
    r.inUse = false;
    // Whatever the callbacks and the value hold is let go here, and their destructors may call back
    // into the tween engine: the record goes back to the free list only once it is clean.
    r.DestroyValue();
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onStepComplete = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    r.completion.reset();
    if (r.sequence) {
        r.sequence->items.clear();
        r.sequence->duration = 0;
        r.sequence->lastInsert = 0;
        r.sequence->playhead = -1;
    }
    r.targetLife.reset();
    r.ownerLife.reset();
    r.target = nullptr;
    r.owner = nullptr;
    r.stringId.clear();
    r.hasIntId = false;
    r.intId = 0;
    r.ease = EaseSettings{};
    r.parent = TweenRecord::NoParent;
    r.parentGeneration = 0;
    r.kind = TweenKind::Tweener;
    r.playing = true;
    r.started = false;
    r.startFired = false;
    r.complete = false;
    r.autoKill = true;
    r.unscaled = false;
    r.speedBased = false;
    r.relative = false;
    r.fromApplied = false;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.timeScale = 1;
    r.delay = 0;
    r.delayLeft = 0;
    r.duration = 0;
    r.loopsDone = 0;
    r.loopTime = 0;
    ++r.epoch;
    // Generation 0 marks a callback in SequenceItem, so wrapping skips it.
    if (++r.generation == 0) r.generation = 1;
    r.allocated = false;
    _free.push_back(r.index);
}

void TweenPool::FreeAll() {
    // All go out of use first, so a destructor run by the second loop finds no live tween through
    // Find.
    for (std::uint32_t i = 0; i < _count; ++i) At(i).inUse = false;
    for (std::uint32_t i = 0; i < _count; ++i) Free(At(i));
}

}  // namespace Runtime::Detail
