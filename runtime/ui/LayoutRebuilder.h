#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Runtime {

class Component;
class GameObject;
class ILayoutElement;
class LayoutController;
class LayoutElement;
class LayoutGroup;
class RectTransform;
enum class Axis;

// Layout runs only where something changed: layout groups, layout elements, content size fitters and
// anything that changes their input mark their rectangle here, and the layout phase of the frame
// rebuilds what was marked (each layout root once, widths before heights, parents' sizes before their
// children's placement).
//
// A layout element whose sizes change (a text given new words, an image a new sprite) marks its own
// rectangle; so do controllers when their settings change or they are enabled or disabled. What
// nobody marks is found by the layout phase itself, which compares each enabled controller with what
// it last laid out (its own size; a group's children: their number, order, active flags, sizes,
// anchors and pivots). A frame in which nothing changed costs that comparison and nothing more.
//
// A layout root is the outermost object of a chain of enabled layout groups, each the parent of the
// next; its subtree is laid out in one pass: the layout inputs of every width bottom-up, every width
// top-down, then the same for the heights. Roots are rebuilt shallowest first. Main thread only.
class LayoutRebuilder {
public:
    // Marks the outermost enabled layout controller above `rect` (or `rect` itself) for this frame's
    // layout phase; nothing when neither `rect` nor its parent has an enabled layout controller.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out `rect`'s subtree now, `rect` as its root.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The layout phase: finds what changed, rebuilds what was marked; true when anything was.
    static bool RebuildPending();
    // Something is marked for the next RebuildPending (a size-changed listener may have marked it).
    static bool HasPending();
    // How many layout roots the current frame loop has rebuilt (by the layout phase or forced), for
    // tests, benchmarks and the debug overlay.
    static std::uint64_t RebuildCount();

private:
    friend class LayoutController;
    friend class LayoutUtility;

    // The layout components of an object, whether enabled or not (that is read each time, since layout
    // code may switch components during a pass). A layout pass searches each object once.
    struct Parts {
        std::vector<std::pair<Component*, ILayoutElement*>> elements;
        std::vector<LayoutController*> controllers;
        std::vector<LayoutGroup*> groups;
        std::vector<LayoutElement*> layoutElements;
    };
    // Null outside a layout pass.
    static const Parts* PassParts(const GameObject& object);
    struct PassCache;
    class PassScope;
    static PassCache& Cache();
    static void Register(LayoutController& controller);
    static void Unregister(LayoutController& controller);
    static void RebuildRoot(RectTransform& root);
    // The layout inputs of `rect` and, under a layout group, of its subtree: children first.
    static void CalculateInputs(RectTransform& rect, Axis axis);
    // The controllers of `rect` and, under a layout group, of its subtree: parents first.
    static void SetLayouts(RectTransform& rect, Axis axis);
};

}  // namespace Runtime
