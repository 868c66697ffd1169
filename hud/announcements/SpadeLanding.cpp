/*
 * Scales the spade to zero, then deactivates it rather than destroying it, looking it up again
 * first because it may be gone by the time the tween completes.
 */
#include "hud/announcements/SpadeLanding.h"

#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void ShrinkLandedSpade(const Runtime::Ref<Runtime::GameObject>& spade) {
    Runtime::GameObject* object = spade.Get();
    if (!object) return;
    Runtime::Ref<Runtime::GameObject> handle = spade;
    Runtime::Tweens::Scale(object->GetTransform(), 0.0f, 0.2).OnComplete([handle] {
        if (Runtime::GameObject* landed = handle.Get()) landed->SetActive(false);
    });
}

}  // namespace Tarnwick::Spades
