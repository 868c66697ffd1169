#pragma once

#include "runtime/scene/Component.h"

namespace Runtime {

// Settings over a whole subtree: its alpha multiplies everything drawn below it; a group that is not
// interactable makes the controls below it not interactable; one that does not block raycasts lets
// taps through to what is behind. Groups above combine unless this one ignores them.
class CanvasGroup : public Component {
public:
    ~CanvasGroup() override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Whether the controls on `object` may be used: every enabled group from it up to the root (or to
    // one that ignores its parents) is interactable.
    static bool AllowsInteraction(const GameObject& object);

protected:
    void OnAttached() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    bool _registered = false;
};

}  // namespace Runtime
