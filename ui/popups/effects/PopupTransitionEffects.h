#pragma once

#include <memory>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Ease.h"
#include "ui/popups/effects/BaseTransitionEffect.h"

namespace Tarnwick::Spades {

// Sits on the root of a popup (or a stand-alone panel) and animates it in and out: one effect to show,
// one to hide, both animating this component's own rectangle.
class PopupTransitionEffects : public Runtime::Component {
public:
    Runtime::Ref<BaseTransitionEffect> showEffect;  // may be empty: the show completes at once
    Runtime::Ref<BaseTransitionEffect> hideEffect;  // may be empty: the hide completes at once
    float duration = 0.2f;
    Runtime::Ease showEase = Runtime::Ease::OutCubic;
    Runtime::Ease hideEase = Runtime::Ease::InCubic;

    // Raised after each show, and after each hide (also when this object was destroyed during the hide).
    Runtime::Event<>& OnShow() { return _onShow; }
    Runtime::Event<>& OnHide() { return *_onHide; }

    // Activates this object, plays the show effect, raises OnShow. Exceptions of the effect reach the
    // awaiter. Bound to this component: it is abandoned if the component is destroyed meanwhile. An
    // effect destroyed while it plays counts as played.
    Runtime::Task<> Show();
    // Plays the hide effect, deactivates this object (unless it was destroyed meanwhile, or a show has
    // started since, which the deactivation would make invisible), raises OnHide.
    Runtime::Task<> Hide();

    // Gives `root` a canvas group and one fade that shows and hides it over `seconds`: the transition of
    // most popups.
    static PopupTransitionEffects& AddFading(Runtime::GameObject& root, float seconds = 0.2f);

    // The rectangle the effects animate: this object's own, taken when it was created.
    Runtime::RectTransform* AnimatedRect() const { return _rectTransform; }

protected:
    void Awake() override;

private:
    Runtime::Task<> ExecuteEffect(BaseTransitionEffect* effect, bool isShowing);
    static Runtime::Task<> RunHide(Runtime::Ref<PopupTransitionEffects> self, unsigned transition,
                                   Runtime::Task<> effect, std::shared_ptr<Runtime::Event<>> onHide);

    Runtime::RectTransform* _rectTransform = nullptr;
    // Counts the shows and hides begun, so that a hide knows whether it is still the latest.
    unsigned _transitions = 0;
    Runtime::Event<> _onShow;
    // Shared with a running hide, which raises it even when this component is gone by then.
    std::shared_ptr<Runtime::Event<>> _onHide = std::make_shared<Runtime::Event<>>();
};

}  // namespace Tarnwick::Spades
