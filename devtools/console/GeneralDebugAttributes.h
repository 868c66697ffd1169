#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Spades {

// Names a debug action and orders it: the caption of its button (the action's own name when empty)
// and its sort position.
struct GeneralDebugAttributes {
    std::string NameDebugButton;
    std::int32_t Position = 0;

    // Position 999: after every action placed on purpose.
    GeneralDebugAttributes() : Position(999) {}
    explicit GeneralDebugAttributes(std::string name) : NameDebugButton(std::move(name)) {}
};

// One parameterless action of a page, as its button calls it; `marker` is absent for an action that
// is not a debug action.
struct DebugAction {
    std::string name;
    std::string signature;  // the operation as text, for the log
    std::optional<GeneralDebugAttributes> marker;
    std::function<void()> call;

    std::string Caption() const {
        return marker && !marker->NameDebugButton.empty() ? marker->NameDebugButton : name;
    }
};

// Orders two debug actions by their markers' positions; an action without a marker equals any other.
struct GeneralDebugAttributesComparer {
    static int Compare(const DebugAction& x, const DebugAction& y) {
        if (!x.marker || !y.marker) return 0;
        if (x.marker->Position > y.marker->Position) return 1;
        if (x.marker->Position < y.marker->Position) return -1;
        return 0;
    }
};

}  // namespace Tarnwick::Spades
