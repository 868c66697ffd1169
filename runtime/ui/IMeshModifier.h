#pragma once

#include "runtime/math/Rect.h"
#include "runtime/ui/UiMesh.h"

namespace Runtime {

// A mesh effect: a component beside a graphic that changes its geometry after the graphic built it
// (drop shadows, glows, gradients). Modifiers run in the order they were added. One that changes its
// own settings calls SetVerticesDirty on the graphic.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UiMesh& mesh, const Rect& rect) = 0;
    // Off while its component is disabled or destroyed.
    virtual bool MeshModifierActive() const = 0;
};

}  // namespace Runtime
