#pragma once

#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A hint text at the table's text-tooltip marker. Its template decides how long it shows: the authored
// sequence calls DestroyToolTip, which flags the end at once (the tooltip queue moves on) and removes
// the object a moment later, after the last frame of its fade.
class ToolTipStyle_Text : public Runtime::Component {
public:
    static constexpr double DestroyDelaySeconds = 0.1;

    RectRef textToolTip;
    Runtime::Ref<Runtime::Text> textBox;
    bool isDestroyed = false;

    // Moves the tooltip to the marker (an error is logged and it stays put when there is none).
    void InitializeToolTip(const std::string& toolTipString);
    // Later calls do nothing.
    void DestroyToolTip();
};

}  // namespace Tarnwick::Spades
