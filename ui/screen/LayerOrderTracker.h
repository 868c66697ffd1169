#pragma once

#include <string_view>

#include "foundation/core/ProcessState.h"

// Hands out increasing draw orders within a layer, for objects that must draw above everything placed
// before them. The counter lives for the process. Main thread only.
class LayerOrderTracker {
public:
    static int& lastOrderInLayer() { return Tarnwick::ProcessState::Of<State>().lastOrderInLayer; }

    // The next order: 101 the first time.
    static int NextOrderInLayer() { return ++lastOrderInLayer(); }

private:
    // An object placed in one scene may still be drawing when the next one places its own.
    struct State {
        static constexpr std::string_view Name = "LayerOrderTracker";
        static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
        int lastOrderInLayer = 100;
    };
};
