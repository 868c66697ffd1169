#pragma once

#include "runtime/math/Color.h"

namespace Runtime {

// The tints a control's target graphic takes in each of its states (see Selectable). The graphic's own
// colour is multiplied by the state's colour times the multiplier, so a coloured control keeps its
// colour and only darkens or fades; changes fade over `fadeDuration` seconds of unscaled time.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
};

}  // namespace Runtime
