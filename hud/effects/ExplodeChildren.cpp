/*
 * Activates each child and tweens it along its own random direction, all at the same time, over
 * explosionDuration seconds. The distance is 1.5 times the longer canvas side, such as 2880 for
 * 1920 by 1080; with no canvas it is 0 and the children stay in place.
 */
#include "hud/effects/ExplodeChildren.h"

#include <algorithm>
#include <cmath>

#include "runtime/math/Vector2.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Canvas.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

namespace {

Runtime::Vector2 Normalised(Runtime::Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.00001f) return {0, 0};
    return {v.x / length, v.y / length};
}

}  // namespace

void ExplodeChildren::Explode() {
    Runtime::Random& random = Runtime::Random::Shared();
    float largest = 0;
    if (auto* canvas = GetGameObject().GetComponentInParent<Runtime::Canvas>(true)) {
        const Runtime::Rect rect = canvas->GetTransform().GetRect();
        largest = std::max(rect.width, rect.height);
    }
    const float distance = 1.5f * largest;
    for (Runtime::GameObject* child : GetGameObject().Children()) {
        child->SetActive(true);
        // A random point inside the unit circle.
        Runtime::Vector2 point;
        // Draws again outside the circle, as with (0.9, 0.9) at 1.62, so that directions do not
        // favour the square's corners.
        do {
            point = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        } while (point.x * point.x + point.y * point.y > 1.0f);
        Runtime::Vector2 direction = Normalised(point);
        direction.x += random.Range(-randomNoise, randomNoise);
        direction.y += random.Range(-randomNoise, randomNoise);
        // The noise changes the length, so it is scaled back to 1 to keep the distance the same.
        direction = Normalised(direction);
        auto& transform = child->GetTransform();
        const Runtime::Vector2 from = transform.AnchoredPosition();
        Runtime::Tweens::AnchorPos(transform, {from.x + direction.x * distance, from.y + direction.y * distance},
                                   explosionDuration);
    }
}

}  // namespace Tarnwick::Spades
