#pragma once

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::SceneManagement {

// Fades a canvas group's alpha from where it stands to `to` over `duration` seconds of real time (a
// loading screen must not stall when the game clock is slowed). Ends early, leaving the alpha where it
// is, when the token is cancelled or the group is destroyed; a duration of 0 or less sets it at once.
class CanvasGroupFade {
public:
    static Runtime::Task<> FadeTo(Runtime::Ref<Runtime::CanvasGroup> group, float to, float duration,
                                  Runtime::CancellationToken token = {});
};

}  // namespace Tarnwick::SceneManagement
