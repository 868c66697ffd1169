#pragma once

#include <cstdint>

namespace Runtime {

// What a tween does when a loop ends and another follows: start over, play back the way it came, or
// go on from where it ended by the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

// How a wait for a tween ended.
enum class TweenEnd { Completed, Killed };

// What cancelling the token of a wait does: kill the tween as well, or only stop waiting for it.
enum class WaitCancel { KillTween, StopWaiting };

// A punch swings out towards the punch and back, `vibrato` half swings over its duration, each smaller
// than the one before; `elasticity` (0..1) is how far the swings back go past the start.
struct PunchOptions {
    int vibrato = 10;
    float elasticity = 1;
};

// A shake moves to `vibrato` random points a second around the start, `randomness` (degrees, 0..180)
// away from straight back-and-forth, growing smaller towards the end when it fades out. The same
// seed shakes the same way; seed 0 takes the next of the tween engine's own sequence, which starts the
// same way in every run.
struct ShakeOptions {
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::uint64_t seed = 0;
};

}  // namespace Runtime
