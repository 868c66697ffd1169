#pragma once

#include <memory>
#include <string>

#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// The partner's speech bubble during the first games: the avatar pops in, then the speech grows out of
// it. The next bid or card play ("BidMade", "CardPlayed") dismisses it.
class ToolTipStyle_FTUESpeechBubble : public Runtime::Component {
public:
    static constexpr const char* BidMadeNotification = "BidMade";
    static constexpr const char* CardPlayedNotification = "CardPlayed";

    Runtime::Ref<Runtime::Text> textBox;
    Runtime::Ref<Runtime::Image> avatarImage;
    Runtime::Ref<Runtime::Canvas> tooltipCanvas;
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;
    RectRef textContainerRT;
    RectRef avatarImageRT;
    std::shared_ptr<const Runtime::Sprite> defaultAvatar;
    float avatarScaleDuration = 0.4f;
    float speechScaleDuration = 0.4f;
    float dismissFadeOutDuration = 0.3f;
    std::shared_ptr<const Runtime::AnimationCurve> animationCurve;

    // A zero `yOffset` keeps the template's place; a zero `sortingOrder` keeps the canvas's sorting.
    void InitializeToolTip(const std::string& toolTipString, std::shared_ptr<const Runtime::Sprite> targetAvatar,
                           float yOffset, const std::string& sortingLayer, int sortingOrder);
    // Fades out, then destroys the bubble. Later calls do nothing.
    void Dismiss();

    bool IsDismissing() const { return _dismissing; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The bubble sorts on its own canvas, above whatever the tooltip container draws in.
    void ApplySorting(const std::string& sortingLayer, int sortingOrder);

    bool _dismissing = false;
    Runtime::Tween _avatarScale;
    Runtime::Tween _speechScale;
};

}  // namespace Tarnwick::Spades
