#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/RectTransform.h"

namespace Runtime {

// A component that sets rectangles at the layout phase: a layout group places and sizes its children, a
// content size fitter sizes its own rectangle. LayoutRebuilder calls them top-down, all widths of a
// layout root before all its heights; controllers that drive their own rectangle run before the others
// on the same object, so that a group lays out in the size it was just given.
//
// Layout runs only where something changed. An enabled controller marks itself when it is enabled and
// when its settings change (SetDirty), and the layout phase checks each enabled controller against what
// it last laid out: its own size, and whatever else the subclass watches (a group: its children). A
// disabled controller does nothing at all, and enabling it again marks it.
//
// Subclasses that override OnAttached, OnEnable or OnDisable call this class's version.
class LayoutController : public Component {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // True when this controller sizes its own rectangle rather than its children (a size fitter).
    virtual bool DrivesOwnRect() const { return false; }

protected:
    LayoutController() = default;

    // Marks this controller's layout for the next layout phase; nothing while it is disabled.
    void SetDirty();
    // Sets `field` and marks the layout when the value differs.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether what this controller lays out against changed since it last did: the base checks its
    // own size. Called for every enabled controller at every layout phase, so it must stay cheap.
    virtual bool InputsChanged();
    // Right after this controller set `axis` at the layout phase: remembers what it laid out against.
    virtual void RecordLayout(Axis axis);

private:
    friend class LayoutRebuilder;

    Vector2 _laidOutSize;
};

}  // namespace Runtime
