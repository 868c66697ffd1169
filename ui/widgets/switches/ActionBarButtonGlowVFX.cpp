#include "ui/widgets/switches/ActionBarButtonGlowVFX.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/Object.h"

namespace Tarnwick::Spades {

void ActionBarButtonGlowVFX::OnGlowStarted() {
    if (Runtime::ParticleSystem* particles = sphereParticles.Get()) particles->Play();
}

void ActionBarButtonGlowVFX::OnGlowFaded() {
    // The ring's fade-out (still 0.1 s to go) belongs to this object and ends with it.
    Runtime::Destroy(GetGameObject());
}

}  // namespace Tarnwick::Spades
