#pragma once

#include <optional>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/scene/Component.h"
#include "runtime/ui/IMeshModifier.h"

namespace Runtime {

// What shadows and glows share: a component beside a graphic that adds geometry behind it. It joins its
// object's mesh modifiers when attached and leaves them when destroyed; enabling, disabling or any
// change of its settings rebuilds the graphic's geometry. Its batches keep their own colour (only the
// graphic's alpha applies), so a gold glow stays gold around a blue button.
class MeshEffect : public Component, public IMeshModifier {
public:
    ~MeshEffect() override;

    bool MeshModifierActive() const override { return IsActiveAndEnabled(); }

protected:
    void OnAttached() override;
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }

    void MarkGraphicDirty();
    // Sets a size in canvas units if it is one (not negative, a number); otherwise logs an error naming
    // the object and what was set, and keeps the old value.
    void AssignSize(float& field, float value, const char* what);

    // The bounds of the graphic's own geometry (other effects' batches left out); nothing when empty.
    static std::optional<Rect> GraphicBounds(const UiMesh& mesh);
    // Prepends a rounded rectangle `shape` whose edge fades out over `softness` beyond it.
    static void PrependSoftShape(UiMesh& mesh, const Rect& shape, float cornerRadius, float softness,
                                 const Color& color);

private:
    bool _registered = false;
};

}  // namespace Runtime
