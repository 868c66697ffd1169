#pragma once

#include <functional>
#include <string>

#include "foundation/assets/IPoolObject.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick::Spades {

// A computer player's emote in a box beside (player, partner) or above (opponents) the seat's avatar,
// with an arrow towards it. Several can show at once; each comes from the tooltip system's pool and goes
// back to it once its authored effect has called DestroyToolTip.
class ToolTipStyle_Emoji : public Runtime::Component, public Dovrekant::Framework::IPoolObject {
public:
    static constexpr double ReleaseDelaySeconds = 0.1;
    // The arrow's offset out of the box's side, for the seats it is turned for.
    static constexpr float ArrowSideOffset = 27;

    Runtime::Ref<Runtime::Text> emojiTextBox;
    RectRef emojiBox;
    Runtime::Ref<Runtime::Image> emojiBoxBackground;
    RectRef emojiArrow;
    float emojiBoxYOffset = 185;
    float emojiBoxXOffset = 215;
    std::function<void()> onComplete;
    bool isDestroyed = false;
    // The emote's effect: its steps are laid into the player each time the tooltip is enabled.
    Runtime::Ref<Runtime::EffectSequence> feedbackPlayer;
    Runtime::EffectSequenceBuilder feedbackSteps;

    // Seats 0 to 3 (see ToolTipSeats); another seat shows the text where the template left the box.
    void InitializeToolTip(const std::string& toolTipString, int targetPlayer, std::function<void()> onCompleteAction);
    // Runs the completion action once and returns the tooltip to its pool shortly after. Later calls
    // do nothing until the tooltip is shown again.
    void DestroyToolTip();
    void ResetState() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void PlaceArrow(int seat);
    void PlaceBox(int seat, const Runtime::RectTransform& target);

    Runtime::Ref<Runtime::CanvasGroup> _canvasGroup;
    Runtime::Vector3 _defaultRotation{};
    Runtime::Vector3 _defaultPosition{};
    Runtime::Vector2 _defaultAnchorMin{0.5f, 0.5f};
    Runtime::Vector2 _defaultAnchorMax{0.5f, 0.5f};
};

}  // namespace Tarnwick::Spades
