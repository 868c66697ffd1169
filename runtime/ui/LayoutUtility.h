#pragma once

#include "runtime/scene/RectTransform.h"

namespace Runtime {

class GameObject;
class ILayoutElement;

// What the layout elements of an object (its enabled ILayoutElement components: layout groups, layout
// elements, texts, images) say about its size, as layout groups and size fitters read it. Among the
// elements with an opinion (a value of 0 or more) the highest priority wins, and among those of equal
// priority the largest value. Without an opinion: a minimum of 0, a preferred size of at least the
// minimum, a flexible size of 0. A value that is not a finite number counts as no opinion.
class LayoutUtility {
public:
    struct Sizes {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };

    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    // The three at once, in one pass over the components (what layout groups use).
    static Sizes GetSizes(const RectTransform& rect, Axis axis);

    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Horizontal); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Horizontal); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Vertical); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Vertical); }

    // One property: `read` picks it from an element; `fallback` when no element has an opinion.
    // `source`, when given, receives the element that decided (null for the fallback).
    using Property = float (*)(const ILayoutElement&);
    static float GetLayoutProperty(const RectTransform& rect, Property read, float fallback,
                                   const ILayoutElement** source = nullptr);

    // Whether an enabled layout element on the object asks its layout group to leave it alone.
    static bool IgnoresLayout(const GameObject& object);

private:
    template <class F>
    static void ForEachElement(const GameObject& object, F&& f);
};

}  // namespace Runtime
