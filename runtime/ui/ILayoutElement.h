#pragma once

namespace Runtime {

// What a component tells layout groups and size fitters about the size it wants. -1 means "no
// opinion" (another element on the object, or the default, decides). Widths are asked for before
// heights, so a text can wrap to the width it was given before it says how tall it is.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called before the widths (and, respectively, the heights) are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Among several elements on one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace Runtime
