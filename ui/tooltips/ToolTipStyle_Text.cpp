/*
 * Puts a text hint at its marker, fills in the words, and ends it in two steps: a flag raised at
 * once, then the object's removal 0.1 seconds later.
 */
#include "ui/tooltips/ToolTipStyle_Text.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void ToolTipStyle_Text::InitializeToolTip(const std::string& toolTipString) {
    PositionMarkers* markers = PositionMarkers::Instance();
    Runtime::RectTransform* marker = markers ? markers->textTooltipsMarker.Get() : nullptr;
    if (!marker)
        Runtime::PlatformLog::Error("ToolTipStyle_Text on '" + GetGameObject().Name() +
                                    "': no text tooltip marker, the hint stays where its template put it");
    if (marker && textToolTip) textToolTip->SetLocalPosition(marker->LocalPosition());
    // The words are set with or without a marker, so a misplaced hint can still be read.
    if (textBox) textBox->SetText(toolTipString);
}

void ToolTipStyle_Text::DestroyToolTip() {
    if (isDestroyed) return;
    // Raised before the removal is scheduled, so a second call returns above and schedules
    // nothing.
    isDestroyed = true;
    Runtime::Tweens::DelayedCall(DestroyDelaySeconds, [this] { Runtime::Destroy(GetGameObject()); }, *this);
}

}  // namespace Tarnwick::Spades
