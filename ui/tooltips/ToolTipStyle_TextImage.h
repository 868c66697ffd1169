#pragma once

#include <memory>
#include <string>

#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A hint text with an icon, at the table's text-with-icon tooltip marker; it ends as the text hint does
// (see ToolTipStyle_Text).
class ToolTipStyle_TextImage : public Runtime::Component {
public:
    static constexpr double DestroyDelaySeconds = 0.1;

    RectRef textImageToolTip;
    Runtime::Ref<Runtime::Image> tooltipBackground;
    Runtime::Ref<Runtime::Image> tooltipIcon;
    Runtime::Ref<Runtime::Text> textBox;
    bool isDestroyed = false;

    void InitializeToolTip(const std::string& toolTipString, std::shared_ptr<const Runtime::Sprite> iconSprite);
    // Later calls do nothing.
    void DestroyToolTip();
};

}  // namespace Tarnwick::Spades
