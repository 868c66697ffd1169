#pragma once

namespace Runtime {

class RectTransform;

// Layout runs only where something changed: layout groups, layout elements, content size fitters and
// anything that changes their input mark their rectangle here, and the layout phase of the frame
// rebuilds what was marked (each layout root once, widths before heights, parents' sizes before their
// children's placement).
class LayoutRebuilder {
public:
    // Marks the outermost enabled layout controller above `rect` (or `rect` itself) for this frame's
    // layout phase.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out `rect`'s subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The layout phase: rebuilds what was marked; true when anything was.
    static bool RebuildPending();
};

}  // namespace Runtime
