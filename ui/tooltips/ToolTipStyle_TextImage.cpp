/*
 * Puts a hint with an icon at its marker, fills in words and picture, and ends it as a flag first
 * and a delayed removal second. The queue that shows these hints polls the flag, so the next one
 * can start while this object still exists.
 */
#include "ui/tooltips/ToolTipStyle_TextImage.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"
#include "ui/markers/PositionMarkers.h"

namespace Tarnwick::Spades {

void ToolTipStyle_TextImage::InitializeToolTip(const std::string& toolTipString,
                                               std::shared_ptr<const Runtime::Sprite> iconSprite) {
    PositionMarkers* markers = PositionMarkers::Instance();
    Runtime::RectTransform* marker = markers ? markers->textImageTooltipsMarker.Get() : nullptr;
    if (!marker)
        Runtime::PlatformLog::Error("ToolTipStyle_TextImage on '" + GetGameObject().Name() +
                                    "': no text-with-icon tooltip marker, the hint stays where its template put it");
    if (marker && textImageToolTip) textImageToolTip->SetLocalPosition(marker->LocalPosition());
    if (textBox) textBox->SetText(toolTipString);
    if (tooltipIcon) {
        // No icon shows no plain square either.
        tooltipIcon->SetEnabled(iconSprite != nullptr);
        // The pointer is given away here, so the null test above has to come first.
        tooltipIcon->SetSprite(std::move(iconSprite));
    }
}

void ToolTipStyle_TextImage::DestroyToolTip() {
    if (isDestroyed) return;
    // Set before the delayed call, so repeated calls schedule one removal.
    isDestroyed = true;
    Runtime::Tweens::DelayedCall(DestroyDelaySeconds, [this] { Runtime::Destroy(GetGameObject()); }, *this);
}

}  // namespace Tarnwick::Spades
