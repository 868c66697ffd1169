#pragma once

#include "runtime/scene/Component.h"
#include "runtime/ui/ILayoutElement.h"

namespace Runtime {

// Sizes set by hand for the layout group above (or a size fitter on the same object): each of the six
// is -1 for "no opinion" or a size of 0 or more. With a higher priority than the other elements by
// default, so what is set here overrides what a text or an image would ask for. `IgnoreLayout` takes
// the object out of its group's layout altogether (the group neither places nor counts it).
//
// A size that is neither -1 nor a finite number of 0 or more is refused with a logged error naming the
// object, and the previous value is kept.
class LayoutElement : public Component, public ILayoutElement {
public:
    static constexpr float Unset = -1;

    float MinWidth() const override { return _minWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredWidth() const override { return _preferredWidth; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

    void SetMinWidth(float value) { Set(_minWidth, value, "minimum width"); }
    void SetMinHeight(float value) { Set(_minHeight, value, "minimum height"); }
    void SetPreferredWidth(float value) { Set(_preferredWidth, value, "preferred width"); }
    void SetPreferredHeight(float value) { Set(_preferredHeight, value, "preferred height"); }
    void SetFlexibleWidth(float value) { Set(_flexibleWidth, value, "flexible width"); }
    void SetFlexibleHeight(float value) { Set(_flexibleHeight, value, "flexible height"); }
    // Both preferred sizes at once.
    void SetPreferredSize(float width, float height) {
        SetPreferredWidth(width);
        SetPreferredHeight(height);
    }
    void SetLayoutPriority(int priority);

    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(float& field, float value, const char* what);
    void SetDirty();

    float _minWidth = Unset;
    float _minHeight = Unset;
    float _preferredWidth = Unset;
    float _preferredHeight = Unset;
    float _flexibleWidth = Unset;
    float _flexibleHeight = Unset;
    int _layoutPriority = 1;
    bool _ignoreLayout = false;
};

}  // namespace Runtime
