/*
 * Steps a canvas group's alpha towards a target once per frame, using unscaled time.
 */
#include "foundation/scenes/CanvasGroupFade.h"

#include <algorithm>

#include "runtime/core/Awaitables.h"
#include "runtime/core/Time.h"

namespace Tarnwick::SceneManagement {

Runtime::Task<> CanvasGroupFade::FadeTo(Runtime::Ref<Runtime::CanvasGroup> group, float to, float duration,
                                        Runtime::CancellationToken token) {
    if (!group || token.IsCancellationRequested()) co_return;
    const float from = group->Alpha();
    float elapsed = 0;
    while (elapsed < duration) {
        // From 0 to 1 over 0.5 seconds, an elapsed 0.25 gives 0.5.
        group->SetAlpha(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await Runtime::NextFrame();
        // Checked again because the group may be destroyed during the suspension.
        if (!group || token.IsCancellationRequested()) co_return;
        elapsed += Runtime::Time::Current().UnscaledDeltaTime();
    }
    // Lands exactly on the target, whatever the last step was.
    group->SetAlpha(to);
}

}  // namespace Tarnwick::SceneManagement
