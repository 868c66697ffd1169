#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Flings every child outward from where it sits, far enough to leave its canvas (confetti, shards).
class ExplodeChildren : public Runtime::Component {
public:
    // Template values.
    float explosionSpeed = 80;  // kept for the templates that set it; the distance comes from the canvas
    float explosionDuration = 2;
    float randomNoise = 0.5f;

    void Explode();
};

}  // namespace Tarnwick::Spades
