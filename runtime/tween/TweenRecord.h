#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/Object.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime {

class TweenManager;

namespace Detail {

// The part of a tween that knows its value: how to read it, where it goes and how to write it.
class TweenValue {
public:
    TweenValue() = default;
    TweenValue(const TweenValue&) = delete;
    TweenValue& operator=(const TweenValue&) = delete;
    virtual ~TweenValue() = default;

    // Reads the start value (and makes the end relative to it when asked); once, as the tween starts.
    virtual void Capture(bool relative) = 0;
    // The given value becomes the start (or the current value plus it), the current one the end, and
    // the start is written at once.
    virtual bool MakeFrom(bool relative) = 0;
    // Writes the value at `eased` (0 at the start, 1 at the end) of loop `loopOffset` counted from the
    // start (non-zero only for incremental loops).
    virtual void Apply(float eased, std::int64_t loopOffset) = 0;
    // How far the value goes, for durations given as a speed.
    virtual double Distance() const = 0;
};

// Nothing to write: delayed calls.
class NoTweenValue final : public TweenValue {
public:
    void Capture(bool) override {}
    bool MakeFrom(bool) override { return false; }
    void Apply(float, std::int64_t) override {}
    double Distance() const override { return 0; }
};

enum class TweenKind : std::uint8_t { Tweener, Sequence };

// One step of a sequence: a nested tween (by its record) or a callback, at a moment of the sequence.
struct SequenceItem {
    double position = 0;
    // A nested tween's delay plus all its loops.
    double slot = 0;
    std::uint32_t index = 0;
    // 0 for a callback.
    std::uint32_t generation = 0;
    std::function<void()> callback;

    bool IsCallback() const { return generation == 0; }
};

struct SequenceData {
    std::vector<SequenceItem> items;
    double duration = 0;
    // Where the last tween was appended or inserted: Join puts the next one there.
    double lastInsert = 0;
    // The sequence's own time as last rendered (after its ease); below zero before it first rendered.
    double playhead = -1;
};

// A pooled tween or sequence. Handles refer to it by index and generation; the generation changes when
// it is freed, so stale handles find nothing.
struct TweenRecord {
    static constexpr std::size_t ValueStorage = 200;
    static constexpr std::uint32_t NoParent = 0xFFFFFFFFu;

    TweenRecord() = default;
    TweenRecord(const TweenRecord&) = delete;
    TweenRecord& operator=(const TweenRecord&) = delete;
    ~TweenRecord() { DestroyValue(); }

    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    std::uint32_t parent = NoParent;
    std::uint32_t parentGeneration = 0;
    // Changes whenever the tween is sent elsewhere (restart, goto, complete), so that an update in
    // progress notices that a callback moved it and stops.
    std::uint32_t epoch = 0;
    TweenKind kind = TweenKind::Tweener;
    // Out of the free list (a killed record stays out until it is freed).
    bool allocated = false;
    // From creation until killed.
    bool inUse = false;
    bool playing = true;
    // Its start values are captured.
    bool started = false;
    bool startFired = false;
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool speedBased = false;
    bool relative = false;
    bool fromApplied = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float timeScale = 1;
    double delay = 0;
    double delayLeft = 0;
    // Of one loop (the speed, for a speed-based tween until it starts).
    double duration = 0;
    std::int64_t loopsDone = 0;
    double loopTime = 0;
    EaseSettings ease;

    const Object* target = nullptr;
    std::shared_ptr<const ObjectLife> targetLife;
    const Object* owner = nullptr;
    std::shared_ptr<const ObjectLife> ownerLife;
    bool hasIntId = false;
    std::int64_t intId = 0;
    std::string stringId;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    // Made when something first waits for the tween.
    std::optional<TaskCompletionSource<TweenEnd>> completion;
    std::unique_ptr<SequenceData> sequence;

    TweenValue* value = nullptr;
    alignas(std::max_align_t) std::byte storage[ValueStorage];

    bool IsNested() const { return parent != NoParent; }
    // Neither its target nor its owner has been destroyed.
    bool LinksAlive() const { return (!targetLife || targetLife->alive) && (!ownerLife || ownerLife->alive); }
    bool InfiniteLoops() const { return loops < 0; }
    std::int64_t FiniteLoops() const { return loops < 0 ? 1 : loops; }
    void DestroyValue() {
        if (value) value->~TweenValue();
        value = nullptr;
    }
};

// "The tween 'id'", "A sequence of 'object'": how log lines name a tween.
std::string DescribeTween(const TweenRecord& r);

}  // namespace Detail
}  // namespace Runtime
