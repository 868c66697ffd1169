#pragma once

// Hands out increasing draw orders within a layer, for objects that must draw above everything placed
// before them. The counter lives for the process. Main thread only.
class LayerOrderTracker {
public:
    static inline int lastOrderInLayer = 100;

    // The next order: 101 the first time.
    static int NextOrderInLayer() { return ++lastOrderInLayer; }
};
